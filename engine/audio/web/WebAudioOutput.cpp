// WebAudioOutput.cpp — the page's sound card: a Web Audio script processor on the main thread
// pulls 16-bit stereo frames from the mixer and hands them to the browser as floats. Browsers start
// an audio context suspended until the first touch or key, so the page resumes it then.
#include "engine/audio/DeviceAudioOutput.h"

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

#include <emscripten.h>

#include <vector>

namespace engine {
namespace {

constexpr int kBlockFrames = 2048;  // about 46 ms at the mixing rate: no gaps on a busy frame

class WebAudioOutput : public AudioOutput {
public:
    explicit WebAudioOutput(AudioMixer& mixer) : _mixer(mixer), _block(kBlockFrames * kMixChannels) {}
    ~WebAudioOutput() override;
    bool open();

    // Called by the page's processor for each block it plays.
    static void fill(WebAudioOutput* self, float* left, float* right, int frames);

private:
    AudioMixer& _mixer;
    std::vector<int16_t> _block;
};

EM_JS(int, velorine_open_web_audio, (void* output, int rate, int frames), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context = new Context({sampleRate: rate});
    var node = context.createScriptProcessor(frames, 0, 2);
    var left = Module._malloc(frames * 4), right = Module._malloc(frames * 4);
    node.onaudioprocess = function(event) {
        var out = event.outputBuffer;
        Module._velorine_fill_web_audio(output, left, right, out.length);
        out.getChannelData(0).set(HEAPF32.subarray(left >> 2, (left >> 2) + out.length));
        out.getChannelData(1).set(HEAPF32.subarray(right >> 2, (right >> 2) + out.length));
    };
    node.connect(context.destination);
    var resume = function() { if (context.state !== 'running') context.resume(); };
    ['pointerdown', 'touchstart', 'keydown'].forEach(function(name) {
        window.addEventListener(name, resume, {capture: true});
    });
    Module.velorineAudio = {context: context, node: node, left: left, right: right, resume: resume};
    return 1;
});

EM_JS(void, velorine_close_web_audio, (), {
    var audio = Module.velorineAudio;
    if (!audio) return;
    audio.node.onaudioprocess = null;
    audio.node.disconnect();
    audio.context.close();
    ['pointerdown', 'touchstart', 'keydown'].forEach(function(name) {
        window.removeEventListener(name, audio.resume, {capture: true});
    });
    Module._free(audio.left);
    Module._free(audio.right);
    Module.velorineAudio = null;
});

bool WebAudioOutput::open() { return velorine_open_web_audio(this, kMixRate, kBlockFrames) != 0; }

WebAudioOutput::~WebAudioOutput() { velorine_close_web_audio(); }

void WebAudioOutput::fill(WebAudioOutput* self, float* left, float* right, int frames) {
    if (frames > kBlockFrames) frames = kBlockFrames;
    self->_mixer.render(self->_block.data(), static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        left[i] = static_cast<float>(self->_block[size_t(i) * kMixChannels]) / 32768.f;
        right[i] = static_cast<float>(self->_block[size_t(i) * kMixChannels + 1]) / 32768.f;
    }
}

}  // namespace

std::unique_ptr<AudioOutput> openDeviceAudioOutput(AudioMixer& mixer) {
    auto output = std::make_unique<WebAudioOutput>(mixer);
    if (output->open()) return output;
    log("AudioEngine", "this page has no Web Audio; sound is silent");
    return nullptr;
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void velorine_fill_web_audio(void* output, float* left, float* right, int frames) {
    engine::WebAudioOutput::fill(static_cast<engine::WebAudioOutput*>(output), left, right, frames);
}
