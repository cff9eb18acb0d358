// The pixels a frame asks the GPU to fill: each triangle cut to the viewport it is drawn in.
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/Textures.h"

#include "engine/base/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Renderer.h"

#include <vector>

using engine::Sprite;
using engine::Vec2;

namespace {

// Places squares of known size and compares the renderer's count of filled pixels with areas
// worked out by hand. The screen test reads the count of the latest frame through filled(); the
// render texture test also takes differences of the running total, because its pass is drawn
// outside the frame. Points and pixels are the same size here, so areas in points can be compared
// directly.
double filled() { return engine::Director::getInstance()->getRenderer()->getFrameStats().pixelsFilled; }

constexpr double kScreen = 768.0 * 1363.0;  // the frame, at one pixel a design point

}  // namespace

class Fill : public test::GLTest {};

TEST_F(Fill, EachDrawCountsWhatLiesOnTheScreenOverlapsTwice) {
    struct Placed {
        Vec2 position;
        float scale = 1, rotation = 0;
    };
    struct Case {
        const char* what;
        std::vector<Placed> sprites;  // each 100 x 100 points at its scale
        double pixels;
    };
    // The turned square still counts 10000; its bounding box would give about 18660. Centred on an
    // edge, half of a square is left, at any angle: 5000. On the corner a 50 x 50 quarter is left:
    // 2500. At scale 30 it is 3000 points wide and is cut to the screen. The overlapping pair
    // shares 80 x 80 points, counted for both: 20000, not 13600.
    const Case cases[] = {
        {"wholly inside", {{{300, 300}}}, 10000},
        {"turned by 30 degrees, inside", {{{300, 300}, 1, 30}}, 10000},
        {"half past the left edge", {{{0, 300}}}, 5000},
        {"over the lower left corner", {{{0, 0}}}, 2500},
        {"a corner past the top edge, turned by 45 degrees", {{{300, 1363}, 1, 45}}, 5000},
        {"wholly off the screen", {{{-200, 300}}}, 0},
        {"covering the whole screen", {{{384, 680}, 30}}, kScreen},
        {"two overlapping", {{{300, 300}}, {{320, 320}}}, 20000},
    };
    for (const Case& c : cases) {
        engine::Scene* scene = gl.runScene(engine::Scene::create());
        for (const Placed& placed : c.sprites) {
            Sprite* sprite = Sprite::createWithTexture(test::solidTexture({255, 0, 0, 255}, 100, 100));
            sprite->setPosition(placed.position);
            sprite->setScale(placed.scale);
            sprite->setRotation(placed.rotation);
            scene->addChild(sprite);
        }
        gl.step();
        EXPECT_NEAR(filled(), c.pixels, 1) << c.what;
    }
}

TEST_F(Fill, ARenderTexturePassCountsInItsOwnPixels) {
    engine::Scene* scene = gl.runScene();
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    engine::RenderTexture* target = engine::RenderTexture::create(64, 32);
    ASSERT_NE(target, nullptr);
    Sprite* cover = Sprite::createWithTexture(test::solidTexture({0, 255, 0, 255}, 100, 100));
    // Spans x -18 to 82 and y -34 to 66, so it covers the whole 64 x 32 target and sticks out on
    // every side.
    cover->setPosition(32, 16);
    const double before = renderer->getTotalStats().pixelsFilled;
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(cover);
    target->end();
    // 2048 is the sprite's share alone: clearing the target adds nothing to the count.
    EXPECT_NEAR(renderer->getTotalStats().pixelsFilled - before, 64 * 32, 1) << "the pass, cut to 64 x 32";
    target->setPosition(300, 300);
    scene->addChild(target);
    gl.step();
    EXPECT_NEAR(filled(), 64 * 32, 1) << "the texture shown";
    EXPECT_NEAR(renderer->getTotalStats().pixelsFilled - before, 2 * 64 * 32, 1) << "both";
}
