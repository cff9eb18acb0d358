// ParticleSystemConfig.h — what an emitter does, as a particle property-list file describes it:
// counts and timing, motion (gravity or radius mode), looks with their variances, blend function
// and where the picture comes from. ParticleSystem reads one from a file; the simulation reads it
// at every emission.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/renderer/BlendFunc.h"

#include <optional>
#include <string>

namespace engine {

class PlistValue;

enum class ParticleEmitterMode { Gravity, Radius };

// Free: particles stay where they were born in the world when the emitter moves. Relative: they
// stay where they were born in the emitter's parent (they follow the parent, not the emitter).
// Grouped: they move with the emitter.
enum class ParticlePositionType { Free, Relative, Grouped };

struct ParticleSystemConfig {
    // Duration of an emitter that never stops.
    static constexpr float kDurationInfinity = -1;
    // End size (or end radius) equal to the start one.
    static constexpr float kSameAsStart = -1;
    // The quads of one system go into one draw call with 16-bit indices: 4 vertices a particle.
    static constexpr int kMaxParticlesLimit = 16383;

    struct GravityMode {
        Vec2 gravity;                               // points/s²
        float speed = 0, speedVar = 0;              // points/s
        float radialAccel = 0, radialAccelVar = 0;  // points/s², positive pushes away from the origin
        float tangentialAccel = 0, tangentialAccelVar = 0;
    };
    struct RadiusMode {
        float startRadius = 0, startRadiusVar = 0;          // points from the origin at birth
        float endRadius = 0, endRadiusVar = 0;              // at death; kSameAsStart keeps the start radius
        float rotatePerSecond = 0, rotatePerSecondVar = 0;  // degrees/s, counter-clockwise
    };

    ParticleEmitterMode mode = ParticleEmitterMode::Gravity;
    int maxParticles = 0;
    float duration = kDurationInfinity;  // seconds of emission; negative: forever
    float emissionRate = 0;              // particles per second
    float life = 0, lifeVar = 0;         // seconds
    float angle = 0, angleVar = 0;       // degrees of the emission direction: 0 right, 90 up
    Vec2 sourcePositionVar;              // ± half-extent of the spawn area, points
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;  // square edge, points
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees, clockwise
    ParticlePositionType positionType = ParticlePositionType::Free;
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    GravityMode gravityMode;
    RadiusMode radiusMode;

    // The picture: a file beside the property list, or base64 of a gzip-compressed image.
    std::string textureFileName;
    std::string textureImageData;

    // Reads an emitter dictionary. Numbers missing from it are 0; numbers that are not finite are
    // taken as 0 and counts beyond kMaxParticlesLimit are clamped (logged). Null (logged, naming
    // `origin`) when it is not an emitter: not a dictionary, no particle count, a negative count.
    static std::optional<ParticleSystemConfig> fromPropertyList(const PlistValue& root,
                                                                const std::string& origin);
};

}  // namespace engine
