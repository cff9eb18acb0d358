// Which draws share a call, in which order commands run, and the per-frame counters.
#include "tests/support/Textures.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"

#include <vector>

using engine::BlendFunc;
using engine::Color4B;
using engine::Director;
using engine::Sprite;

namespace {

// Draws small scenes through the shared renderer and checks how its commands turn into draw calls.
// The tests build sprites, run a frame, then read the counters that frame left behind through
// stats(), or pixels where drawing order is the question. Two of them also queue commands by hand
// and call render() themselves, to fix exactly where a group or a custom command stands. Settings
// such as texture batching have to be made before the frame, and counters read after it.
const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// Holds the counts of the latest render, not a running total, so read it after gl.step() or
// render() and before the next one.
const engine::Renderer::FrameStats& stats() {
    return Director::getInstance()->getRenderer()->getFrameStats();
}

}  // namespace

class Batching : public test::GLTest {};

// The sprite that differs sits in the middle, so a break costs two extra calls: the batch ends
// before it and again after it, giving 3 rather than 2.
TEST_F(Batching, SpritesShareACallOnlyWithTheSameProgramAndBlendAndAcrossTexturesOnlyWhenBatching) {
    struct Case {
        const char* what;
        bool secondTextureDiffers;
        BlendFunc secondBlend;
        bool textureBatching;
        unsigned drawCalls;
    };
    const Case cases[] = {
        {"same texture and blend", false, BlendFunc::ALPHA_PREMULTIPLIED, true, 1},
        {"another blend", false, BlendFunc::ADDITIVE, true, 3},
        {"another texture", true, BlendFunc::ALPHA_PREMULTIPLIED, true, 1},
        {"another texture, batching across textures off", true, BlendFunc::ALPHA_PREMULTIPLIED, false, 3},
        {"same texture, batching across textures off", false, BlendFunc::ALPHA_PREMULTIPLIED, false, 1},
    };
    engine::Renderer* renderer = Director::getInstance()->getRenderer();
    for (const Case& c : cases) {
        engine::Scene* scene = gl.runScene(engine::Scene::create());
        engine::Texture2D* texture = test::solidTexture(kRed);
        Sprite* first = Sprite::createWithTexture(texture);
        Sprite* second =
            Sprite::createWithTexture(c.secondTextureDiffers ? test::solidTexture(kGreen) : texture);
        Sprite* third = Sprite::createWithTexture(texture);
        second->setBlendFunc(c.secondBlend);
        // Side by side: none hides another.
        float x = 100;
        for (Sprite* sprite : {first, second, third}) {
            sprite->setPosition(x += 20, 100);
            scene->addChild(sprite);
        }
        renderer->setTextureBatching(c.textureBatching);
        gl.step();
        EXPECT_EQ(stats().drawCalls, c.drawCalls) << c.what;
        // Batching changes the number of calls and nothing else here: three quads are two
        // triangles and four vertices apiece, so 6 and 12 in every case.
        EXPECT_EQ(stats().quads, 3u) << c.what;
        EXPECT_EQ(stats().triangles, 6u) << c.what;
        EXPECT_EQ(stats().vertices, 12u) << c.what;
    }
}

// Each sprite must sample its own texture whichever unit it got, units are reused within a call,
// and a texture past the last unit starts the next call, still above what came before.
TEST_F(Batching, TexturesSharingACallEachReachTheirOwnSprites) {
    const Color4B colors[] = {kRed,
                              kGreen,
                              kBlue,
                              {255, 255, 0, 255},
                              {0, 255, 255, 255},
                              {255, 0, 255, 255},
                              {128, 0, 0, 255},
                              {0, 128, 0, 255},
                              {0, 0, 128, 255},
                              {128, 128, 128, 255}};
    struct Case {
        const char* what;
        std::vector<int> textures;  // into colors, one sprite each, left to right; then one of colors[9]
        unsigned drawCalls;
    };
    // One more texture, colors[9], joins at the end of every case, so they use 3, 8 and 10
    // different textures. Eight still fit in one call and ten need two. In the last case the first
    // texture returns after the call has been split, so its sprite needs a unit again in the
    // second call.
    const Case cases[] = {
        {"two textures interleaved", {0, 1, 0, 1, 0}, 1},
        {"eight textures", {0, 1, 2, 3, 4, 5, 6}, 1},
        {"ten textures, the first again last", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, 2},
    };
    Director::getInstance()->getRenderer()->setTextureBatching(true);
    for (const Case& c : cases) {
        engine::Scene* scene = gl.runScene(engine::Scene::create());
        std::vector<engine::Texture2D*> textures;
        for (const Color4B& color : colors) textures.push_back(test::solidTexture(color));
        for (std::size_t i = 0; i < c.textures.size(); ++i) {
            Sprite* sprite = Sprite::createWithTexture(textures[std::size_t(c.textures[i])], {0, 0, 8, 8});
            // 8 points at scale 6 make 48, and the centres are 60 apart, so neighbours leave a gap
            // of 12 and no sample point falls on two of them.
            sprite->setScale(6);
            sprite->setPosition(40 + 60 * float(i), 300);
            scene->addChild(sprite);
        }
        // Overlapping the first sprite: the later call must still draw above the earlier one.
        Sprite* last = Sprite::createWithTexture(textures[9], {0, 0, 8, 8});
        // 24 points wide on a 48-point sprite with the same centre: it spans y 288 to 312 and
        // leaves the first sprite showing from there up to 324.
        last->setScale(3);
        last->setPosition(40, 300);
        scene->addChild(last);
        gl.step();
        EXPECT_EQ(stats().drawCalls, c.drawCalls) << c.what;
        // Starts at 1 because the centre of sprite 0 is hidden under the last sprite; its colour
        // is read at y 318 below, in the uncovered rim.
        for (std::size_t i = 1; i < c.textures.size(); ++i)
            EXPECT_TRUE(test::colorNear(gl.readPixel({40 + 60 * float(i), 300}), colors[c.textures[i]]))
                << c.what << ", sprite " << i;
        EXPECT_TRUE(test::colorNear(gl.readPixel({40, 300}), colors[9])) << c.what;
        EXPECT_TRUE(test::colorNear(gl.readPixel({40, 318}), colors[c.textures[0]])) << c.what;
    }
}

TEST_F(Batching, InvisibleNodesAndTheirChildrenAreNotDrawn) {
    engine::Scene* scene = gl.runScene();
    Sprite* parent = Sprite::createWithTexture(test::solidTexture(kRed));
    parent->addChild(Sprite::createWithTexture(test::solidTexture(kRed)));
    scene->addChild(parent);
    parent->setVisible(false);
    gl.step();
    EXPECT_EQ(stats().drawCalls, 0u);
    EXPECT_EQ(stats().quads, 0u);
}

TEST_F(Batching, GlobalZOrderDecidesOverTreeOrderAndGroupsSortInside) {
    engine::Scene* scene = gl.runScene();
    Sprite* back = Sprite::createWithTexture(test::solidTexture(kRed), {0, 0, 8, 8});
    Sprite* front = Sprite::createWithTexture(test::solidTexture(kGreen), {0, 0, 8, 8});
    for (Sprite* sprite : {back, front}) {
        sprite->setScale(10);
        sprite->setPosition(100, 100);
    }
    // Both sprites cover the same square. By tree order the red one, added second, would end up on
    // top; the higher global order puts green above it.
    front->setGlobalZOrder(1);
    scene->addChild(front);  // visited first, drawn last
    scene->addChild(back);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({100, 100}), kGreen));

    // Commands queued inside a group run at the group's place, sorted among themselves.
    engine::Renderer* renderer = Director::getInstance()->getRenderer();
    std::vector<int> order;
    engine::CustomCommand outer, innerLate, innerEarly, after;
    engine::GroupCommand group;
    outer.init(0, [&] { order.push_back(0); });
    group.init(0);
    innerLate.init(2, [&] { order.push_back(2); });
    innerEarly.init(1, [&] { order.push_back(1); });
    after.init(0, [&] { order.push_back(3); });
    renderer->addCommand(&outer);
    renderer->addCommand(&group);
    // From here until popGroup() added commands go into the group's own queue. The group itself
    // was queued just before, which fixes its place between outer and after.
    renderer->pushGroup(&group);
    // Their orders 2 and 1 are above the 0 of after, yet they run before it: one flat sort would
    // give 0, 3, 1, 2.
    renderer->addCommand(&innerLate);
    renderer->addCommand(&innerEarly);
    renderer->popGroup();
    renderer->addCommand(&after);
    // The queue was given the addresses of locals, so it has to be rendered before they leave
    // scope.
    renderer->render();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Batching, ACustomCommandEndsTheBatchBeforeItRuns) {
    engine::Scene* scene = gl.runScene();
    engine::Texture2D* texture = test::solidTexture(kBlue);
    Sprite* first = Sprite::createWithTexture(texture);
    Sprite* second = Sprite::createWithTexture(texture);
    scene->addChild(first);
    scene->addChild(second);
    engine::Renderer* renderer = Director::getInstance()->getRenderer();
    unsigned callsBeforeCustom = 99;
    engine::CustomCommand between;
    between.init(0, [&] { callsBeforeCustom = 0; });

    // Visit by hand so the custom command sits between the two sprites.
    scene->visit(renderer, engine::AffineTransform::identity(), 0);
    renderer->render();
    EXPECT_EQ(stats().drawCalls, 1u);
    first->visit(renderer, engine::AffineTransform::identity(), engine::kTransformDirty);
    renderer->addCommand(&between);
    // Same texture and blend as the first sprite, so the second call can come only from the
    // command queued between them.
    second->visit(renderer, engine::AffineTransform::identity(), engine::kTransformDirty);
    renderer->render();
    EXPECT_EQ(callsBeforeCustom, 0u);
    EXPECT_EQ(stats().drawCalls, 2u);
}
