// ParticleSystemTest.cpp — the particle node in a running scene: files with a picture beside them
// or embedded, rate and auto-removal under the frame loop, what lands on the frame buffer for
// gravity and each position type, and malformed files as a table.
#include "tests/engine/particles/MediaFiles.h"
#include "tests/engine/particles/ParticleFiles.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/Texture2D.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Emitter lists and pictures are written to a temporary folder, systems are built from them and
// added to a running scene, and the scene is stepped frame by frame, 60 frames making one second.
// Particle counts then follow from the rate, the life and the frame count, while drawing is
// checked by reading single pixels back and comparing them with the colours below. Systems made
// through the fixture get a fixed random seed. Two cases differ: one feeds in files that must be
// rejected, the other configures a system without any file.
const Color4B kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255};

class Particles : public test::GLTest {
protected:
    Particles() : files("particles_test") {
        // emitterPlist names dot.png by default, so a case that leaves textureFileName alone finds
        // its picture here.
        files.writePicture("dot.png", 8, 8, [](int, int) { return kWhite; });
    }
    // The system of an emitter file written with `keys`, seeded for repeatable runs.
    ParticleSystem* systemOf(const test::EmitterKeys& keys, const std::string& name = "emitter.plist") {
        // A rejected file gives null, which is passed on for the caller to check; the seed is set
        // only on a real system. Calls that leave out the name all write to emitter.plist.
        ParticleSystem* system = ParticleSystem::create(files.write(name, test::emitterPlist(keys)));
        if (system) system->setRandomSeed(1);
        return system;
    }
    test::TempFolder files;
};

TEST_F(Particles, ARunningSystemEmitsAtItsRateAndPicksItsPictureBesideTheFile) {
    Scene* scene = gl.runScene();
    ParticleSystem* system = systemOf({{"textureFileName", "<string>sub/dot.png</string>"}});
    ASSERT_EQ(system, nullptr) << "sub/dot.png does not exist and nothing is embedded";
    // This picture is 4 pixels wide and the fixture's dot.png is 8, so the width checked below
    // tells which of the two was loaded.
    files.writePicture("sub/dot.png", 4, 4, [](int, int) { return kWhite; });
    // The reference keeps the system alive through the 60 frames it spends without a parent.
    RefPtr<ParticleSystem> held = systemOf({{"textureFileName", "<string>sub/dot.png</string>"}});
    system = held.get();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(system->getFileName(), files.path("emitter.plist"));

    gl.step(60);
    EXPECT_EQ(system->getParticleCount(), 0u) << "not in the scene: no time passes for it";
    scene->addChild(system);
    gl.step(60);
    // 100 particles over a 10 s life make 10 births a second, so 60 frames give 10 and the next 90
    // give 15 more. None has lived long enough to die.
    EXPECT_EQ(system->getParticleCount(), 10u);
    gl.step(90);
    EXPECT_EQ(system->getParticleCount(), 25u);
}

TEST_F(Particles, AFinishedSystemRemovesItselfOnlyWhenAskedTo) {
    Scene* scene = gl.runScene();
    // References are held because a system that removes itself loses the scene's hold on it, and
    // the checks below still read it.
    RefPtr<ParticleSystem> removing = systemOf({{"duration", "0.5"}, {"particleLifespan", "0.25"}});
    RefPtr<ParticleSystem> staying = systemOf({{"duration", "0.5"}, {"particleLifespan", "0.25"}});
    ASSERT_TRUE(removing && staying);
    removing->setAutoRemoveOnFinish(true);
    scene->addChild(removing.get());
    scene->addChild(staying.get());
    // Emission ends after 0.5 s, which is 30 frames, but the last particles live another 0.25 s,
    // or 15 frames. The first check therefore sees an inactive system with living particles, and
    // the second 30 frames outlast them all.
    gl.step(30);
    EXPECT_FALSE(removing->isActive());
    EXPECT_GT(removing->getParticleCount(), 0u);
    EXPECT_EQ(removing->getParent(), scene) << "still has living particles";
    gl.step(30);
    EXPECT_EQ(removing->getParticleCount(), 0u);
    EXPECT_EQ(removing->getParent(), nullptr);
    EXPECT_EQ(staying->getParent(), scene);

    staying->resetSystem();
    EXPECT_TRUE(staying->isActive());
    gl.step(6);
    EXPECT_GT(staying->getParticleCount(), 0u);
}

TEST_F(Particles, GravityDrawsAStreakBelowTheEmitter) {
    Scene* scene = gl.runScene();
    // 600 particles over 10 s is one birth a frame. At 100 points a second after one second of
    // falling, neighbours are under 2 points apart, so the 10-point squares overlap into an
    // unbroken streak.
    ParticleSystem* system = systemOf({{"gravityy", "-100"}, {"maxParticles", "600"}});  // 60 a second
    ASSERT_NE(system, nullptr);
    system->setPosition(200, 600);
    scene->addChild(system);
    gl.step(60);  // the oldest has fallen about 50 points
    // The streak runs from y 600 down to about 550 and from x 195 to 205. The first point lies
    // inside it, the second above the emitter and the third 10 points to the right of its edge.
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 575}), kWhite));
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 625}), kBlack));
    EXPECT_TRUE(test::colorNear(gl.readPixel({215, 575}), kBlack));
}

TEST_F(Particles, PositionTypesDecideWhetherParticlesFollowTheEmitterOrItsParent) {
    // A particle is born with the emitter at (100, 100); then the emitter, or its parent, moves
    // 200 points right. Is the particle still drawn where it was born, or where it moved?
    struct Case {
        ParticlePositionType type;
        bool moveParent;
        bool staysWhereBorn;
    };
    // Free particles stay put whichever node moves, Relative ones follow the parent but not the
    // emitter, and Grouped ones follow both.
    const Case cases[] = {
        {ParticlePositionType::Free, false, true},     {ParticlePositionType::Free, true, true},
        {ParticlePositionType::Relative, false, true}, {ParticlePositionType::Relative, true, false},
        {ParticlePositionType::Grouped, false, false}, {ParticlePositionType::Grouped, true, false},
    };
    for (Case c : cases) {
        // Each row gets a new scene, so the previous row's particle cannot show up in the pixels
        // read here.
        Scene* scene = gl.runScene(Scene::create());
        Node* parent = Node::create();
        scene->addChild(parent);
        ParticleSystem* system = systemOf({{"maxParticles", "1"}});
        ASSERT_NE(system, nullptr);
        system->setPositionType(c.type);
        // One particle over a 10 s life would give only 0.1 births a second. At 100 a second two
        // frames are enough, and the limit of one particle keeps a second from being born after
        // the move.
        system->setEmissionRate(100);
        system->setPosition(100, 100);
        parent->addChild(system);
        gl.step(2);
        ASSERT_EQ(system->getParticleCount(), 1u);
        // Both branches bring the emitter to (300, 100) in the scene: 200 + 100 through the
        // parent, or 300 directly.
        if (c.moveParent)
            parent->setPosition(200, 0);
        else
            system->setPosition(300, 100);
        gl.step();
        std::string what =
            std::to_string(static_cast<int>(c.type)) + (c.moveParent ? " parent moved" : " emitter moved");
        EXPECT_EQ(test::colorNear(gl.readPixel({100, 100}), kWhite), c.staysWhereBorn) << what;
        // Checking the other point as well makes a row fail when the particle is drawn at neither
        // place or at both.
        EXPECT_EQ(test::colorNear(gl.readPixel({300, 100}), kWhite), !c.staysWhereBorn) << what;
    }
}

TEST_F(Particles, AnEmbeddedPictureIsUsedWhenTheNamedFileIsMissing) {
    std::vector<uint8_t> pixels = test::TempFolder::picturePixels(8, 8, [](int, int) { return kRed; });
    RefPtr<Image> image(new Image());
    // The RefPtr holds its own reference, so the one from new is given up here and the image goes
    // when the RefPtr does.
    image->release();
    image->initWithRawData(pixels.data(), 8, 8, false);
    // The pixels are encoded as PNG, compressed and then written as base64 text. They are red
    // while dot.png is white, so the colour shows which picture was drawn.
    std::string embedded = "<string>" + test::base64(test::compress(image->encodePNG(), true)) + "</string>";

    Scene* scene = gl.runScene();
    ParticleSystem* system = systemOf({{"textureFileName", "<string>gone.png</string>"},
                                       {"textureImageData", embedded},
                                       {"startParticleSize", "20"}});
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
    system->setPosition(100, 100);
    scene->addChild(system);
    // 12 frames are 0.2 s, time for two births at 10 a second.
    gl.step(12);
    // A 20-point square centred on (100, 100) covers 90 to 110 on each axis, so this point is
    // inside it.
    EXPECT_TRUE(test::colorNear(gl.readPixel({105, 105}), kRed)) << "a straight source factor over a "
                                                                    "premultiplied picture stays full red";
    ParticleSystem* second =
        systemOf({{"textureFileName", "<string>gone.png</string>"}, {"textureImageData", embedded}});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTexture(), system->getTexture()) << "one texture per file";
}

TEST_F(Particles, MalformedFilesGiveNullAndALogLine) {
    test::LogLines log;
    struct Case {
        const char* what;
        std::string contents;
    };
    // The first three rows fail as property lists. The others are well-formed lists with a key
    // missing, since an empty value removes it, or with a value that must be refused.
    const Case cases[] = {
        {"empty file", ""},
        {"not XML", "<plist><dict><key>maxParticles"},
        {"not a dictionary", "<plist version=\"1.0\"><array/></plist>"},
        {"no particle count", test::emitterPlist({{"maxParticles", ""}})},
        {"negative count", test::emitterPlist({{"maxParticles", "-1"}})},
        {"picture outside the folder",
         test::emitterPlist({{"textureFileName", "<string>../dot.png</string>"}})},
        {"absolute picture", test::emitterPlist({{"textureFileName", "<string>/etc/passwd</string>"}})},
        {"bad embedded picture", test::emitterPlist({{"textureFileName", "<string>gone.png</string>"},
                                                     {"textureImageData", "<string>AAAA</string>"}})},
    };
    for (const Case& c : cases) {
        // The count is taken anew for each row, so every rejected file has to add a log line of
        // its own.
        std::size_t before = log.lines.size();
        EXPECT_EQ(ParticleSystem::create(files.write("bad.plist", c.contents)), nullptr) << c.what;
        EXPECT_GT(log.lines.size(), before) << c.what;
    }
    EXPECT_EQ(ParticleSystem::create(files.path("missing.plist")), nullptr);
}

TEST_F(Particles, ASystemMadeInCodeDrawsSquaresUntilItGetsAPicture) {
    Scene* scene = gl.runScene();
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(1000000);
    ASSERT_NE(system, nullptr);
    // The requested million is cut down to the limit instead of making creation fail.
    EXPECT_EQ(system->getTotalParticles(), ParticleSystemConfig::kMaxParticlesLimit);
    system->setTotalParticles(5);
    // This is a local copy; the edits reach the system only through setConfig.
    ParticleSystemConfig config = system->getConfig();
    config.life = 10;
    config.startSize = config.endSize = 12;
    config.startColor = config.endColor = Color4F(0, 1, 0, 1);
    system->setConfig(config);
    system->setEmissionRate(100);
    system->setPosition(50, 50);
    scene->addChild(system);
    // Half a second at 100 a second asks for 50 births, but the total of 5 caps them, and with a
    // 10 s life none dies to make room.
    gl.step(30);
    EXPECT_EQ(system->getParticleCount(), 5u);
    EXPECT_TRUE(test::colorNear(gl.readPixel({52, 52}), Color4B(0, 255, 0, 255)));
}

}  // namespace
}  // namespace engine
