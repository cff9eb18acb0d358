// NullAudioOutput.h — plays nothing but moves the voices on as engine::Clock advances, so headless
// runs and tests finish sounds on time (under the virtual clock, exactly on the frame).
#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"

#include <cstdint>

namespace engine {

class NullAudioOutput : public AudioOutput {
public:
    explicit NullAudioOutput(AudioMixer& mixer);
    void catchUp() override;

private:
    AudioMixer& _mixer;  // owned by the audio engine, outlives the output
    double _startTime;   // clock seconds at which frame 0 was due
    int64_t _framesDone = 0;
};

}  // namespace engine
