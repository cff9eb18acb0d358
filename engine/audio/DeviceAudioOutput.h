// DeviceAudioOutput.h — the platform's sound device: SDL2 on the desktop, Web Audio in a page.
#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"

#include <memory>

namespace engine {

// Null (and logged) when the platform has no device to open; the engine then stays silent.
std::unique_ptr<AudioOutput> openDeviceAudioOutput(AudioMixer& mixer);

}  // namespace engine
