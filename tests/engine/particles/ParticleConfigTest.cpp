// ParticleConfigTest.cpp — reading emitter files (defaults, clamps, refusals, the y-axis flag)
// and the simulation on its own: rate, duration, stop and reset, gravity, radius orbits, seeds.
#include "tests/engine/particles/MediaFiles.h"
#include "tests/engine/particles/ParticleFiles.h"

#include "engine/io/PropertyList.h"
#include "engine/nodes/ParticleSystemConfig.h"
#include "engine/nodes/ParticleSystemSimulation.h"
#include "engine/nodes/ParticleSystemTexture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Turns a short list of emitter keys into a config, and a config into a simulation that runs
// without a scene or a renderer. Each test names just the keys it cares about; emitterPlist
// supplies the others, which come to 100 particles living 10 s. run advances in frames of 1/60 s,
// while tests that need one exact particle call update directly with larger steps. Expected values
// follow from the emission rate, which is the particle count divided by the lifespan.
std::optional<ParticleSystemConfig> configOf(const test::EmitterKeys& keys) {
    return ParticleSystemConfig::fromPropertyList(parsePropertyList(test::emitterPlist(keys)), "test.plist");
}

ParticleSystemSimulation simulationOf(const test::EmitterKeys& keys) {
    ParticleSystemSimulation simulation;
    // Reads the optional without a check, so the keys passed in must describe an emitter that is
    // accepted.
    simulation.setConfig(*configOf(keys));
    return simulation;
}

void run(ParticleSystemSimulation& simulation, float seconds, Vec2 origin = {}) {
    // Rounded and not truncated, so a product just under a whole number does not lose a frame: 1.1
    // s runs 66 frames.
    for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 60)); ++frame)
        simulation.update(1.f / 60, origin);
}

TEST(ParticleConfig, ReadsTheFileKeysAndDerivesTheRate) {
    std::optional<ParticleSystemConfig> config = configOf({{"emitterType", "<integer>1</integer>"},
                                                           {"maxRadius", "80"},
                                                           {"minRadius", "5"},
                                                           {"minRadiusVariance", "2"},
                                                           {"rotatePerSecond", "45"},
                                                           {"radialAccelVariance", "3"},
                                                           {"gravityy", "-50"},
                                                           {"sourcePositionVariancex", "7"},
                                                           {"positionType", "2"},
                                                           {"blendFuncDestination", "1"},
                                                           {"finishColorAlpha", "2"}});
    ASSERT_TRUE(config);
    EXPECT_EQ(config->mode, ParticleEmitterMode::Radius);
    EXPECT_EQ(config->maxParticles, 100);
    // Not a key of the file but derived: 100 particles over a 10 s life is 10 a second, which
    // keeps a full system replacing the ones that die.
    EXPECT_FLOAT_EQ(config->emissionRate, 10);
    // Particles travel from the larger key to the smaller one: maxRadius is where they start and
    // minRadius where they end.
    EXPECT_FLOAT_EQ(config->radiusMode.startRadius, 80);
    EXPECT_FLOAT_EQ(config->radiusMode.endRadius, 5);
    EXPECT_FLOAT_EQ(config->radiusMode.endRadiusVar, 2);
    EXPECT_FLOAT_EQ(config->radiusMode.rotatePerSecond, 45);
    // The gravity settings are filled in even though the emitter is in radius mode, so changing
    // the mode later would find them present.
    EXPECT_FLOAT_EQ(config->gravityMode.radialAccelVar, 3);
    EXPECT_FLOAT_EQ(config->gravityMode.gravity.y, -50);
    EXPECT_FLOAT_EQ(config->sourcePositionVar.x, 7);
    EXPECT_EQ(config->positionType, ParticlePositionType::Grouped);
    EXPECT_EQ(config->blend, BlendFunc::ADDITIVE);
    EXPECT_EQ(config->textureFileName, "dot.png");
    EXPECT_FLOAT_EQ(config->endSize, ParticleSystemConfig::kSameAsStart);
}

TEST(ParticleConfig, AYDownFileHasItsPullAndDirectionTurnedUp) {
    // A flag of -1 negates both the vertical pull and the angle, so -50 and 30 become 50 and -30.
    // An empty flag gives the same result as 1. The two must turn together, or particles would set
    // off one way and be pulled as if the axis were the other.
    for (auto [flag, gravityY, angle] :
         {std::tuple{"1", -50.f, 30.f}, {"-1", 50.f, -30.f}, {"", -50.f, 30.f}}) {
        std::optional<ParticleSystemConfig> config =
            configOf({{"yCoordFlipped", flag}, {"gravityy", "-50"}, {"angle", "30"}});
        ASSERT_TRUE(config);
        EXPECT_FLOAT_EQ(config->gravityMode.gravity.y, gravityY) << flag;
        EXPECT_FLOAT_EQ(config->angle, angle) << flag;
    }
}

TEST(ParticleConfig, AbsurdValuesAreClampedOrRefused) {
    // Collects the log lines that the refusals below produce, for the check at the end.
    test::LogLines log;
    struct Case {
        const char* what;
        test::EmitterKeys keys;
        bool accepted;
        // This and the blend are compared only for accepted cases; in refused ones they are
        // placeholders.
        int maxParticles;
        BlendFunc blend;
    };
    // A count that is missing, negative or not a number refuses the whole file, since there is
    // nothing to emit. Other bad values are replaced: an excessive count drops to the limit and an
    // unusable blend factor falls back to the non-premultiplied blend.
    const Case cases[] = {
        {"huge count",
         {{"maxParticles", "1e12"}},
         true,
         ParticleSystemConfig::kMaxParticlesLimit,
         BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {"negative count", {{"maxParticles", "-5"}}, false, 0, {}},
        {"no count", {{"maxParticles", ""}}, false, 0, {}},
        {"count as text", {{"maxParticles", "<string>many</string>"}}, false, 0, {}},
        {"unknown blend factor",
         {{"blendFuncSource", "12345"}},
         true,
         100,
         BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {"fractional blend factor",
         {{"blendFuncDestination", "770.5"}},
         true,
         100,
         BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {"negative blend factor", {{"blendFuncSource", "-1"}}, true, 100, BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {"overflowing size", {{"startParticleSize", "1e400"}}, true, 100, BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {"zero lifespan", {{"particleLifespan", "0"}}, true, 100, BlendFunc::ALPHA_NON_PREMULTIPLIED},
    };
    for (const Case& c : cases) {
        std::optional<ParticleSystemConfig> config = configOf(c.keys);
        // An assertion, so a wrong refusal ends the test here and the config is never read while
        // empty.
        ASSERT_EQ(config.has_value(), c.accepted) << c.what;
        if (!config) continue;
        EXPECT_EQ(config->maxParticles, c.maxParticles) << c.what;
        EXPECT_EQ(config->blend, c.blend) << c.what;
        // 1e400 is beyond the range of a double, and a zero lifespan would divide by zero in the
        // rate. Either could put an infinity into the config and from there into every particle.
        EXPECT_TRUE(std::isfinite(config->startSize) && std::isfinite(config->emissionRate)) << c.what;
    }
    // With no lifespan to divide by, the rate becomes 0 and not infinity.
    EXPECT_FLOAT_EQ(configOf({{"particleLifespan", "0"}})->emissionRate, 0);
    // The root has to be a dictionary; an array is refused and the log names the file.
    EXPECT_FALSE(ParticleSystemConfig::fromPropertyList(PlistValue::array(), "array.plist"));
    EXPECT_TRUE(log.contains("array.plist"));
}

TEST(ParticleSimulation, CountFollowsTheRateUntilTheSystemIsFull) {
    struct Case {
        // Kept as text because it goes straight into the property list.
        const char* maxParticles;
        const char* life;
        float seconds;
        std::size_t expected;
    };
    // 100 in 10 s lives: 10 a second; 20 in 10 s lives: 2 a second.
    for (Case c : {Case{"100", "10", 1, 10}, Case{"100", "10", 2.5f, 25}, Case{"20", "10", 3, 6}}) {
        ParticleSystemSimulation simulation =
            simulationOf({{"maxParticles", c.maxParticles}, {"particleLifespan", c.life}});
        // No run reaches the 10 s lifespan, so nothing has died and the count is rate times time:
        // 10 * 2.5 = 25, or 2 * 3 = 6.
        run(simulation, c.seconds);
        EXPECT_EQ(simulation.count(), c.expected)
            << c.maxParticles << " / " << c.life << " after " << c.seconds;
    }
    ParticleSystemSimulation full = simulationOf({{"maxParticles", "10"}});
    // Raised directly, past what the file would give. In one second this asks for 1000 particles,
    // and the limit of 10 has to hold.
    full.config().emissionRate = 1000;
    run(full, 1);
    EXPECT_EQ(full.count(), 10u);
}

TEST(ParticleSimulation, AFiniteDurationStopsEmissionAndTheLivingFinish) {
    // 20 particles over a 1 s life is 20 a second, so half a second of emission makes 10.
    ParticleSystemSimulation simulation =
        simulationOf({{"duration", "0.5"}, {"particleLifespan", "1"}, {"maxParticles", "20"}});
    run(simulation, 0.5f);
    EXPECT_FALSE(simulation.isActive());
    EXPECT_EQ(simulation.count(), 10u);
    // Now at 0.75 s, when the oldest particle, born at about 0.05 s, is still short of its 1 s
    // life.
    run(simulation, 0.25f);
    EXPECT_EQ(simulation.count(), 10u) << "no new particles, none has died yet";
    // At 1.5 s even one born in the last moment of emission, at 0.5 s, has lived its full second.
    run(simulation, 0.75f);
    EXPECT_EQ(simulation.count(), 0u);

    // Starts emission over, including the spent duration: 0.2 s at 20 a second makes 4 new
    // particles.
    simulation.reset();
    EXPECT_TRUE(simulation.isActive());
    run(simulation, 0.2f);
    EXPECT_EQ(simulation.count(), 4u);
    // Stopping ends emission only. The four living particles stay and go on with their lives.
    simulation.stop();
    run(simulation, 0.2f);
    EXPECT_EQ(simulation.count(), 4u);
}

TEST(ParticleSimulation, GravityPullsParticlesDownFromTheirOrigin) {
    // Zero speed leaves gravity as the only thing that moves a particle, so the fall can be
    // checked against half g t squared.
    ParticleSystemSimulation simulation = simulationOf({{"gravityy", "-100"}, {"speed", "0"}});
    run(simulation, 1);
    ASSERT_GT(simulation.count(), 0u);
    const Particle& oldest = simulation.particles()[0];  // born at 0.1 s, falling for 0.9 s
    // Comes to -40.5. The tolerance covers the difference between moving in frames and the smooth
    // curve.
    EXPECT_NEAR(oldest.pos.y, -0.5f * 100 * 0.9f * 0.9f, 1.5f);
    for (const Particle& p : simulation.particles()) {
        EXPECT_LE(p.pos.y, 0);
        // Nothing acts sideways, so x must stay exactly at the origin's.
        EXPECT_FLOAT_EQ(p.pos.x, 0);
    }
}

TEST(ParticleSimulation, SpeedAndAngleSetTheDirectionAndRadialAccelerationPushesOut) {
    ParticleSystemSimulation simulation = simulationOf({{"speed", "100"}, {"angle", "90"}});
    // At 10 a second the first particle appears at 0.1 s and is 1 s old here, so at speed 100 it
    // has climbed about 100. One frame is worth 1.7 units, which the tolerance of 2 allows for.
    run(simulation, 1.1f);
    EXPECT_NEAR(simulation.particles()[0].pos.x, 0, 1e-3);
    EXPECT_NEAR(simulation.particles()[0].pos.y, 100, 2);

    // Some speed is needed as well: a particle sitting right on the origin has no outward
    // direction to be pushed in.
    ParticleSystemSimulation outward =
        simulationOf({{"speed", "10"}, {"angle", "0"}, {"radialAcceleration", "100"}});
    run(outward, 1.1f);
    // A push of 100 for one second adds about 50 to the 10 from speed, near 60 in all; the bound
    // of 50 leaves room for frame stepping.
    EXPECT_GT(outward.particles()[0].pos.x, 10 + 40) << "speed alone would give 10";
}

TEST(ParticleSimulation, RadiusModeOrbitsTheOriginAndMovesToTheEndRadius) {
    // An end radius of -1 keeps the particle at its start radius, so only the angle changes here.
    ParticleSystemSimulation simulation = simulationOf(
        {{"emitterType", "1"}, {"maxRadius", "50"}, {"minRadius", "-1"}, {"rotatePerSecond", "90"}});
    // At 10 a second, a single step of 0.1 s emits exactly one particle, whose age is then easy to
    // follow.
    simulation.update(0.1f, {});
    ASSERT_EQ(simulation.count(), 1u);
    EXPECT_NEAR(simulation.particles()[0].pos.x, 50, 1e-3);
    // One second at 90 degrees a second is a quarter turn, taking the particle from (50, 0) to (0,
    // 50).
    simulation.update(1, {});
    Vec2 p = simulation.particles()[0].pos;
    EXPECT_NEAR(p.x, 0, 1e-2);
    EXPECT_NEAR(p.y, 50, 1e-2);

    ParticleSystemSimulation inward = simulationOf(
        {{"emitterType", "1"}, {"maxRadius", "50"}, {"minRadius", "0"}, {"rotatePerSecond", "90"}});
    inward.update(0.1f, {});
    inward.update(5, {});  // half of the 10 s life
    // Half-way from 50 to 0 is 25. The length is checked, not x and y, because the particle has
    // also been turning.
    EXPECT_NEAR(inward.particles()[0].pos.length(), 25, 1e-2);
}

TEST(ParticleSimulation, ColourSizeAndSpinMoveFromStartToEndOverALife) {
    // 20 particles over 2 s is again 10 a second, so the first short step yields one particle to
    // follow.
    ParticleSystemSimulation simulation = simulationOf({{"finishColorRed", "0"},
                                                        {"finishParticleSize", "30"},
                                                        {"rotationEnd", "100"},
                                                        {"particleLifespan", "2"},
                                                        {"maxParticles", "20"}});
    simulation.update(0.1f, {});
    // One second is half of the 2 s life, so every property should be half-way: red from 1 to 0
    // gives 0.5, the size ends at 30 and passes 20, and the spin from 0 to 100 gives 50.
    simulation.update(1, {});
    const Particle& p = simulation.particles()[0];
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3);
    EXPECT_NEAR(p.size, 20, 1e-3);
    EXPECT_NEAR(p.rotation, 50, 1e-3);
}

TEST(ParticleSimulation, TheSameSeedRepeatsARunAndAnotherSeedDoesNot) {
    // Without variance there would be nothing random to see, and two different seeds would give
    // the same positions.
    test::EmitterKeys keys = {{"speed", "50"}, {"speedVariance", "40"}, {"angleVariance", "180"}};
    // Builds a fresh simulation per call and seeds it before the first update, so a run depends on
    // the seed alone. The result lists x and y in turn for each particle.
    auto positions = [&](uint64_t seed) {
        ParticleSystemSimulation simulation = simulationOf(keys);
        simulation.setSeed(seed);
        run(simulation, 1);
        std::vector<float> out;
        for (const Particle& p : simulation.particles()) out.insert(out.end(), {p.pos.x, p.pos.y});
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    // Both runs emit the same number of particles, so the difference has to come from the
    // positions.
    EXPECT_NE(positions(7), positions(8));
}

TEST(ParticleSimulation, SourceVarianceSpreadsBirthPlacesWithinItsHalfExtent) {
    ParticleSystemSimulation simulation =
        simulationOf({{"sourcePositionVariancex", "20"}, {"sourcePositionVariancey", "5"}});
    // Five seconds at 10 a second gives about 50 birth places to judge the spread by.
    run(simulation, 5);
    float widest = 0;
    for (const Particle& p : simulation.particles()) {
        // The variance reaches to either side of the centre: 20 allows x from -20 to 20, a span of
        // 40.
        EXPECT_LE(std::fabs(p.pos.x), 20);
        EXPECT_LE(std::fabs(p.pos.y), 5);
        widest = std::max(widest, std::fabs(p.pos.x));
    }
    // Guards the other way: particles all born near the centre would pass the limits above without
    // any real spread.
    EXPECT_GT(widest, 10);
}

TEST(ParticleTexture, AnEmbeddedPictureDecodesAndBadOnesAreRefused) {
    test::LogLines log;
    // Two red columns followed by two blue ones. Both rows are alike, so the checks below do not
    // depend on row order.
    std::vector<uint8_t> pixels = test::TempFolder::picturePixels(
        4, 2, [](int x, int) { return x < 2 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255); });
    RefPtr<Image> source(new Image());
    source->release();
    source->initWithRawData(pixels.data(), 4, 2, false);
    std::vector<uint8_t> png = source->encodePNG();

    Image decoded;
    // Picture, PNG, gzip, base64: the decoder has to undo the three packings in reverse order.
    ASSERT_TRUE(decodeEmbeddedParticleImage(test::base64(test::compress(png, true)), decoded, "embedded"));
    EXPECT_EQ(decoded.getWidth(), 4);
    EXPECT_EQ(decoded.getHeight(), 2);
    EXPECT_EQ(decoded.getData()[0], 255);
    // Four bytes per pixel, so this is the blue byte of the fourth pixel in the row, while index 0
    // is the red byte of the first.
    EXPECT_EQ(decoded.getData()[3 * 4 + 2], 255);

    std::vector<uint8_t> gzipped = test::compress(png, true);
    // Half of a valid stream: it opens correctly and then runs out, so decoding must notice that
    // the end is missing.
    std::vector<uint8_t> truncated(gzipped.begin(), gzipped.begin() + static_cast<long>(gzipped.size() / 2));
    // 64 MiB of zeros shrink to a tiny fraction of that, so the size of the text says nothing
    // about how much memory unpacking would take.
    std::vector<uint8_t> bomb = test::compress(std::vector<uint8_t>(64u << 20, 0), true);
    struct Case {
        const char* what;
        std::string text;
    };
    // Each case breaks a different stage: the base64 text, an empty input, a cut stream, a picture
    // that was never compressed, bytes that unpack but are no picture, and a result that is far
    // too large.
    for (const Case& c :
         {Case{"not base64", "***"}, Case{"empty", ""}, Case{"truncated", test::base64(truncated)},
          Case{"not compressed", test::base64(png)},
          Case{"not a picture", test::base64(test::compress({1, 2, 3, 4, 5}, true))},
          Case{"inflate bomb", test::base64(bomb)}}) {
        // A new image per case, so nothing left over from one attempt can affect the next.
        Image image;
        EXPECT_FALSE(decodeEmbeddedParticleImage(c.text, image, c.what)) << c.what;
    }
    EXPECT_TRUE(log.contains("more than"));
}

}  // namespace
}  // namespace engine
