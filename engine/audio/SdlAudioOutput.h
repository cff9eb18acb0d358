// SdlAudioOutput.h — a sound card through SDL2: SDL's audio thread pulls mixed frames from the
// mixer. Opens SDL's audio subsystem itself and closes it again.
#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"

#include <SDL.h>

#include <memory>

namespace engine {

class SdlAudioOutput : public AudioOutput {
public:
    // Null (and logged) when SDL has no audio device to open.
    static std::unique_ptr<SdlAudioOutput> open(AudioMixer& mixer);
    ~SdlAudioOutput() override;

    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

private:
    explicit SdlAudioOutput(SDL_AudioDeviceID device) : _device(device) {}
    static void SDLCALL fill(void* mixer, Uint8* stream, int length);

    SDL_AudioDeviceID _device;
};

}  // namespace engine
