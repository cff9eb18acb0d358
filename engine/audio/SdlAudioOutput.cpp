// SdlAudioOutput.cpp — asks for 16-bit stereo at the mixing rate and lets SDL convert to whatever
// the device really takes, so clips never need a second resampling.
#include "engine/audio/SdlAudioOutput.h"

#include "engine/audio/DeviceAudioOutput.h"

#include "engine/platform/Log.h"

namespace engine {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(AudioMixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine", "SDL audio is unavailable (%s); sound is silent", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kMixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kMixChannels;
    wanted.samples = 1024;  // about 23 ms: low enough for taps, high enough not to starve
    wanted.callback = fill;
    wanted.userdata = &mixer;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        log("AudioEngine", "no audio device (%s); sound is silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device));
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(_device);  // waits for the callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlAudioOutput::fill(void* mixer, Uint8* stream, int length) {
    static_cast<AudioMixer*>(mixer)->render(reinterpret_cast<int16_t*>(stream),
                                            static_cast<size_t>(length) / (sizeof(int16_t) * kMixChannels));
}

std::unique_ptr<AudioOutput> openDeviceAudioOutput(AudioMixer& mixer) { return SdlAudioOutput::open(mixer); }

}  // namespace engine
