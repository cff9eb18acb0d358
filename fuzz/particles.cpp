// particles.cpp — fuzzes the particle loader with arbitrary bytes: the property list, the emitter
// keys, the embedded picture and a short simulation of whatever was accepted must log and refuse
// bad input, never crash, hang or claim unbounded memory. No GL: the picture is decoded, not uploaded.
#include "engine/io/PropertyList.h"
#include "engine/nodes/ParticleSystemConfig.h"
#include "engine/nodes/ParticleSystemSimulation.h"
#include "engine/nodes/ParticleSystemTexture.h"
#include "engine/platform/Log.h"
#include "engine/textures/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    engine::PlistValue root =
        engine::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    std::optional<engine::ParticleSystemConfig> config =
        engine::ParticleSystemConfig::fromPropertyList(root, "fuzz");
    if (!config) return 0;
    if (config->maxParticles < 0 || config->maxParticles > engine::ParticleSystemConfig::kMaxParticlesLimit)
        std::abort();
    if (!config->textureImageData.empty()) {
        engine::Image image;
        engine::decodeEmbeddedParticleImage(config->textureImageData, image, "fuzz");
    }
    engine::ParticleSystemSimulation simulation(size);
    simulation.setConfig(*config);
    for (int step = 0; step < 20; ++step) simulation.update(0.25f, {1, 2});
    if (simulation.count() > static_cast<std::size_t>(config->maxParticles)) std::abort();
    return 0;
}
