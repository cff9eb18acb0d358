// NullAudioOutput.cpp — counts frames from the clock. Frames due are rounded from the time since
// start rather than summed per call, so 72 steps of 1/60 s are exactly 1.2 s of sound.
#include "engine/audio/NullAudioOutput.h"

#include "engine/platform/Clock.h"

#include <cmath>

namespace engine {

NullAudioOutput::NullAudioOutput(AudioMixer& mixer) : _mixer(mixer), _startTime(Clock::now()) {}

void NullAudioOutput::catchUp() {
    double now = Clock::now();
    if (now < _startTime) {
        // The virtual clock was restarted: count again from here, without replaying anything.
        _startTime = now;
        _framesDone = 0;
        return;
    }
    int64_t due = std::llround((now - _startTime) * kMixRate);
    if (due <= _framesDone) return;
    _mixer.advance(static_cast<size_t>(due - _framesDone));
    _framesDone = due;
}

}  // namespace engine
