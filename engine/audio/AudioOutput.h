// AudioOutput.h — where mixed sound goes. The audio engine owns one output at a time and the mixer
// it pulls from; the output only moves voices on. Implementations: SdlAudioOutput (a sound card)
// or WebAudioOutput (a sound card) and NullAudioOutput (silence that keeps time with the engine
// clock).
#pragma once

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Called on the main thread before voices are read or changed, so that they are where the
    // present moment puts them. A device that pulls on its own thread has nothing to do.
    virtual void catchUp() {}
};

}  // namespace engine
