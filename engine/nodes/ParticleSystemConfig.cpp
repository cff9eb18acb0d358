// ParticleSystemConfig.cpp — the emitter keys of a particle property list, with their defaults,
// blend-factor checks and the y-axis policy.
#include "engine/nodes/ParticleSystemConfig.h"

#include "engine/io/PropertyList.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Translates a particle property list into a ParticleSystemConfig. Reader wraps the dictionary and
// turns missing or out-of-range numbers into 0, so fromPropertyList can copy key after key without
// checking each one. Only a root that is no dictionary or a missing or negative particle count
// refuses the file; other bad values fall back to a default. The y-axis flip and the emission rate
// come late because they are worked out from fields read earlier.
constexpr const char* kTag = "ParticleSystem";

class Reader {
public:
    // Keeps references, not copies, so both arguments must outlive the reader; fromPropertyList
    // uses it only as a local.
    Reader(const PlistValue& root, const std::string& origin) : _root(root), _origin(origin) {}

    // Every numeric key may be <real> or <integer>; anything else (or nothing) is 0.
    float number(const char* key) const {
        double value = _root[key].asReal(0);
        // Checked as a double, before narrowing. The limit also lies below the largest 32-bit int,
        // so callers may cast the result to int without overflow.
        if (!std::isfinite(value) || std::fabs(value) > kLargest) {
            log(kTag, "%s: %s is out of range, taken as 0", _origin.c_str(), key);
            return 0;
        }
        return static_cast<float>(value);
    }
    Color4F color(const char* red, const char* green, const char* blue, const char* alpha) const {
        return {number(red), number(green), number(blue), number(alpha)};
    }
    // A factor the file names by its GL number; null for numbers GL does not define.
    std::optional<GLenum> blendFactor(const char* key) const {
        // GL factor numbers are small enough for a float to hold exactly. 770 gives GL_SRC_ALPHA,
        // 770.5 fails the floor test, and 500 passes the range test but ends in the default case.
        // A missing key reads as 0, which is GL_ZERO and accepted.
        float value = number(key);
        if (value < 0 || value > GL_SRC_ALPHA_SATURATE || value != std::floor(value)) return std::nullopt;
        auto factor = static_cast<GLenum>(value);
        switch (factor) {
            case GL_ZERO:
            case GL_ONE:
            case GL_SRC_COLOR:
            case GL_ONE_MINUS_SRC_COLOR:
            case GL_SRC_ALPHA:
            case GL_ONE_MINUS_SRC_ALPHA:
            case GL_DST_ALPHA:
            case GL_ONE_MINUS_DST_ALPHA:
            case GL_DST_COLOR:
            case GL_ONE_MINUS_DST_COLOR:
            case GL_SRC_ALPHA_SATURATE:
                return factor;
            default:
                return std::nullopt;
        }
    }
    std::string text(const char* key) const { return _root[key].asString(""); }

private:
    // Beyond this a value is a typo or an attack, and float arithmetic on it stops being finite.
    static constexpr double kLargest = 1e9;
    const PlistValue& _root;
    const std::string& _origin;
};

}  // namespace

std::optional<ParticleSystemConfig> ParticleSystemConfig::fromPropertyList(const PlistValue& root,
                                                                           const std::string& origin) {
    if (!root.isDict() || !root["maxParticles"].isNumber()) {
        log(kTag, "%s: not a particle emitter (no maxParticles)", origin.c_str());
        return std::nullopt;
    }
    Reader read(root, origin);
    ParticleSystemConfig config;

    // Read apart from the other numbers: a huge count is clamped, not zeroed.
    double count = root["maxParticles"].asReal(0);
    // NaN needs its own test because NaN < 0 is false, and it would otherwise reach the cast to
    // int. Infinity passes here and is clamped below.
    if (std::isnan(count) || count < 0) {
        log(kTag, "%s: maxParticles %g is negative; refused", origin.c_str(), count);
        return std::nullopt;
    }
    if (count > kMaxParticlesLimit)
        log(kTag, "%s: maxParticles %g clamped to %d", origin.c_str(), count, kMaxParticlesLimit);
    // The minimum is taken in double, before the cast, so a count of 1e12 becomes 16383 instead of
    // overflowing an int. Fractions are cut off: 250.9 gives 250.
    config.maxParticles = static_cast<int>(std::min(count, static_cast<double>(kMaxParticlesLimit)));

    // The cast truncates, so 1.7 counts as 1 and selects radius mode.
    int type = static_cast<int>(read.number("emitterType"));
    if (type != 0 && type != 1)
        log(kTag, "%s: emitterType %d unknown, gravity mode used", origin.c_str(), type);
    config.mode = type == 1 ? ParticleEmitterMode::Radius : ParticleEmitterMode::Gravity;

    // These reads overwrite the struct's defaults even when the key is absent: a file without a
    // duration gets 0, not kDurationInfinity. Negative values pass through unchanged.
    config.duration = read.number("duration");
    config.life = read.number("particleLifespan");
    config.lifeVar = read.number("particleLifespanVariance");
    config.angle = read.number("angle");
    config.angleVar = read.number("angleVariance");
    config.sourcePositionVar = {read.number("sourcePositionVariancex"),
                                read.number("sourcePositionVariancey")};
    config.startSize = read.number("startParticleSize");
    config.startSizeVar = read.number("startParticleSizeVariance");
    config.endSize = read.number("finishParticleSize");
    config.endSizeVar = read.number("finishParticleSizeVariance");
    config.startSpin = read.number("rotationStart");
    config.startSpinVar = read.number("rotationStartVariance");
    config.endSpin = read.number("rotationEnd");
    config.endSpinVar = read.number("rotationEndVariance");
    // Components are stored as read, even outside 0 to 1; ParticleSystem::draw clamps the
    // resulting particle colour when it builds the quads.
    config.startColor = read.color("startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha");
    config.startColorVar = read.color("startColorVarianceRed", "startColorVarianceGreen",
                                      "startColorVarianceBlue", "startColorVarianceAlpha");
    config.endColor = read.color("finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha");
    config.endColorVar = read.color("finishColorVarianceRed", "finishColorVarianceGreen",
                                    "finishColorVarianceBlue", "finishColorVarianceAlpha");

    // Unlike emitterType, an unknown value is not logged: anything but 1 or 2, including a missing
    // key, means Free.
    int positionType = static_cast<int>(read.number("positionType"));
    config.positionType = positionType == 1   ? ParticlePositionType::Relative
                          : positionType == 2 ? ParticlePositionType::Grouped
                                              : ParticlePositionType::Free;

    std::optional<GLenum> src = read.blendFactor("blendFuncSource"),
                          dst = read.blendFactor("blendFuncDestination");
    // The factors are taken as a pair. One unknown factor drops the other as well, so a file's
    // factor is not mixed with a default one.
    if (src && dst) {
        config.blend = {*src, *dst};
    } else {
        log(kTag, "%s: unknown blend factors, straight alpha blending used", origin.c_str());
        config.blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }

    // Both mode blocks are filled whatever emitterType says; config.mode records which one was
    // asked for.
    GravityMode& gravity = config.gravityMode;
    gravity.gravity = {read.number("gravityx"), read.number("gravityy")};
    gravity.speed = read.number("speed");
    gravity.speedVar = read.number("speedVariance");
    gravity.radialAccel = read.number("radialAcceleration");
    gravity.radialAccelVar = read.number("radialAccelVariance");
    gravity.tangentialAccel = read.number("tangentialAcceleration");
    gravity.tangentialAccelVar = read.number("tangentialAccelVariance");

    RadiusMode& radius = config.radiusMode;
    // The file's maximum is the radius at birth and its minimum the radius at death: maxRadius 100
    // with minRadius 0 draws particles in towards the origin.
    radius.startRadius = read.number("maxRadius");
    radius.startRadiusVar = read.number("maxRadiusVariance");
    radius.endRadius = read.number("minRadius");
    radius.endRadiusVar = read.number("minRadiusVariance");
    radius.rotatePerSecond = read.number("rotatePerSecond");
    radius.rotatePerSecondVar = read.number("rotatePerSecondVariance");

    // -1 marks a file made for a y-down stage: turn its downward pulls and directions into ours.
    if (read.number("yCoordFlipped") == -1) {
        // Must follow the reads of gravity and angle. A y-down file with gravityy 300 and angle 90
        // pulls and emits downwards; here that becomes -300 and -90. The source variance is a
        // symmetric extent and needs no flip.
        gravity.gravity.y = -gravity.gravity.y;
        config.angle = -config.angle;
    }

    // The files carry no rate: a full set of particles is born over one lifespan.
    if (config.life > 0) {
        // 200 particles with a lifespan of 2 seconds give 100 a second. The lifespan variance
        // plays no part, and the guard keeps a zero lifespan from dividing; the rate then stays 0.
        config.emissionRate = static_cast<float>(config.maxParticles) / config.life;
    } else if (config.maxParticles > 0) {
        log(kTag, "%s: particleLifespan %g is not positive; nothing will be emitted", origin.c_str(),
            config.life);
    }

    // Only the texts are stored here; ParticleSystem::init hands the config to
    // loadParticleTexture, which finds the picture.
    config.textureFileName = read.text("textureFileName");
    config.textureImageData = read.text("textureImageData");
    return config;
}

}  // namespace engine
