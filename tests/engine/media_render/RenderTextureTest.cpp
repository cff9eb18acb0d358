// Render textures: passes outside the frame, read-back orientation, the upright sprite, PNG files.
#include "tests/support/SkipOutsideCI.h"
#include "tests/support/Textures.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/TempFolder.h"

#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/Renderer.h"

#include <filesystem>
#include <functional>
#include <vector>

using engine::Color4B;
using engine::RenderTexture;
using engine::Sprite;

namespace {

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

// 64 x 32, red over green: catches a picture read or shown upside down.
Sprite* redOverGreen() {
    // The generator's y counts rows from the top, so rows 0 to 15 are red and rows 16 to 31 are
    // green.
    Sprite* sprite = Sprite::createWithTexture(
        test::makeTexture(64, 32, [](int, int y) { return y < 16 ? kRed : kGreen; }));
    // Half the size on each axis: the sprite then spans x 0..64 and y 0..32, exactly filling a 64
    // x 32 texture, so none of the clear colour shows through.
    sprite->setPosition(32, 16);
    return sprite;
}

}  // namespace

class RenderTextures : public test::GLTest {};

TEST_F(RenderTextures, APassIsReadBackTopRowFirstAndTheSpriteShowsItUpright) {
    engine::Scene* scene = gl.runScene();
    RenderTexture* target = RenderTexture::create(64, 32);
    ASSERT_NE(target, nullptr);
    target->beginWithClear(0, 0, 1, 1);
    target->visitNode(redOverGreen());
    target->end();

    // Read with no frame stepped in between, so the pass has to be complete without the main loop
    // drawing anything.
    engine::Image* image = target->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 64);
    EXPECT_EQ(image->getHeight(), 32);
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    // Rows 15 and 16 are the last red and the first green one, so a picture shifted by a single
    // row fails as surely as one turned upside down.
    EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 0, 0), kRed));
    EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 63, 15), kRed));
    EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 63, 16), kGreen));
    EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 0, 31), kGreen));

    // Centred on its position, as large as the texture; the frame after the pass draws normally.
    EXPECT_EQ(target->getContentSize(), (engine::Size{64, 32}));
    // The texture now covers x 268..332 and y 284..316 on screen, y up, with red above y = 300 and
    // green below. The samples sit just inside the edges and beside the colour change; 317 and 267
    // lie just outside and must show the black screen.
    target->setPosition(300, 300);
    scene->addChild(target);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({269, 315}), kRed));
    EXPECT_TRUE(test::colorNear(gl.readPixel({330, 301}), kRed));
    EXPECT_TRUE(test::colorNear(gl.readPixel({300, 298}), kGreen));
    EXPECT_TRUE(test::colorNear(gl.readPixel({300, 285}), kGreen));
    EXPECT_TRUE(test::colorNear(gl.readPixel({300, 317}), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(test::colorNear(gl.readPixel({267, 300}), Color4B(0, 0, 0, 255)));
}

TEST_F(RenderTextures, BeginKeepsWhatTheTextureHoldsAndClearReplacesIt) {
    gl.runScene();
    RenderTexture* target = RenderTexture::create(40, 40);
    ASSERT_NE(target, nullptr);
    // Clearing works without an open pass. The blue laid down here is what the later begin() has
    // to preserve.
    target->clear(0, 0, 1, 1);
    Sprite* dot = Sprite::createWithTexture(test::solidTexture(kRed, 10, 10));
    // The 10 x 10 dot covers 15..25 on both axes, so (20, 20) shows the dot while (2, 2) still
    // shows what the texture held before the pass.
    dot->setPosition(20, 20);
    target->begin();
    target->visitNode(dot);
    target->end();
    engine::Image* kept = target->newImage();
    EXPECT_TRUE(test::colorNear(test::pixelOf(*kept, 20, 20), kRed));
    EXPECT_TRUE(test::colorNear(test::pixelOf(*kept, 2, 2), kBlue));

    target->clear(0, 0, 0, 0);
    engine::Image* cleared = target->newImage();
    EXPECT_TRUE(test::colorNear(test::pixelOf(*cleared, 20, 20), kClear));
}

TEST_F(RenderTextures, ANewTextureIsTransparentAndBadSizesAreRefused) {
    gl.runScene();
    RenderTexture* fresh = RenderTexture::create(8, 8);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(test::colorNear(test::pixelOf(*fresh->newImage(), 4, 4), kClear));
    // A zero side, a negative side and an enormous one each give null instead of a texture, so
    // callers have to check the result of create().
    for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {100000, 10}})
        EXPECT_EQ(RenderTexture::create(w, h), nullptr) << w;
}

TEST_F(RenderTextures, ATranslucentLayerKeepsItsAlphaInATransparentTexture) {
    gl.runScene();
    RenderTexture* target = RenderTexture::create(8, 8);
    ASSERT_NE(target, nullptr);
    target->beginWithClear(0, 0, 0, 0);
    // Blending onto the transparent clear should store red 255 * 128 / 255 = 128 and alpha 128.
    // Applying alpha to itself as well would leave 128 * 128 / 255, about 64.
    target->visitNode(engine::LayerColor::create(engine::Color4B(255, 0, 0, 128), 8, 8));
    target->end();
    // Read back premultiplied: half-covered red, not the quarter a squared alpha would give.
    EXPECT_TRUE(test::colorNear(test::pixelOf(*target->newImage(), 4, 4), engine::Color4B(128, 0, 0, 128)));
}

TEST_F(RenderTextures, MisorderedCallsAreLoggedAndChangeNothing) {
    engine::Scene* scene = gl.runScene();
    RenderTexture* target = RenderTexture::create(16, 16);
    ASSERT_NE(target, nullptr);
    target->end();                      // no pass
    target->visitNode(redOverGreen());  // no pass
    target->beginWithClear(0, 1, 0, 1);
    // The second begin neither restarts the pass nor loses the green clear asked for above. It
    // also does not count as a nested pass: the single end() below is enough to close it.
    target->begin();  // already begun
    target->visitNode(nullptr);
    target->end();
    EXPECT_FALSE(target->isBegun());
    EXPECT_TRUE(test::colorNear(test::pixelOf(*target->newImage(), 8, 8), kGreen));

    // The next frame still reaches the screen.
    Sprite* sprite = Sprite::createWithTexture(test::solidTexture(kRed, 20, 20));
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({100, 100}), kRed));
}

TEST_F(RenderTextures, PassesNestAndATextureCanBeDrawnIntoAnother) {
    gl.runScene();
    RenderTexture* outer = RenderTexture::create(64, 64);
    RenderTexture* inner = RenderTexture::create(64, 32);
    ASSERT_TRUE(outer && inner);
    outer->beginWithClear(0, 0, 0, 0);
    // Opened while the outer pass is still open. Ending the inner one must hand drawing back to
    // the outer texture, or the visit of `inner` further down would land elsewhere.
    inner->beginWithClear(0, 0, 0, 0);
    inner->visitNode(redOverGreen());
    inner->end();
    // The inner picture's red half falls on rows 16..31 and its green half on rows 32..47. The
    // samples at rows 8, 20 and 40 therefore hit the untouched border, red and green; a flip in
    // either pass would swap the last two.
    inner->setPosition(32, 32);  // centred in the outer texture: rows 16..47
    outer->visitNode(inner);
    outer->end();
    engine::Image* image = outer->newImage();
    EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 32, 8), kClear));
    EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 32, 20), kRed));
    EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 32, 40), kGreen));
}

TEST_F(RenderTextures, SavesAPngWithStraightAlpha) {
    gl.runScene();
    test::TempFolder folder;
    RenderTexture* target = RenderTexture::create(64, 32);
    ASSERT_NE(target, nullptr);
    Sprite* halfRed = Sprite::createWithTexture(test::solidTexture(kRed, 64, 16));
    halfRed->setOpacity(128);
    halfRed->setPosition(32, 8);  // the bottom half, half transparent
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(halfRed);
    target->end();

    std::string path = folder.path() + "picture.png";
    ASSERT_TRUE(target->saveToFile(path));
    auto* decoded = new engine::Image();
    decoded->autorelease();
    // Loaded without premultiplying, so the pixels are the file's own values. The texture holds
    // about (128, 0, 0, 128) for the half-transparent red; finding 255 in the red channel shows
    // that saving divided the alpha back out.
    ASSERT_TRUE(decoded->initWithImageFile(path, /*premultiply*/ false));
    EXPECT_EQ(decoded->getWidth(), 64);
    // The sprite fills y 0..16 from the bottom, which is rows 16..31 from the top: row 24 is
    // inside it and row 4 in the empty half.
    EXPECT_TRUE(test::colorNear(test::pixelOf(*decoded, 10, 24), Color4B(255, 0, 0, 128)));
    EXPECT_TRUE(test::colorNear(test::pixelOf(*decoded, 10, 4), kClear));

    // One path has an extension other than .png, the other names a folder that was never created.
    // Both must return false and leave no file behind.
    for (const std::string& bad : {folder.path() + "picture.jpg", folder.path() + "missing/picture.png"}) {
        EXPECT_FALSE(target->saveToFile(bad)) << bad;
        EXPECT_FALSE(std::filesystem::exists(bad)) << bad;
    }
    // Written through a temporary file: nothing else is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() + ""), {}), 1);
}

TEST_F(RenderTextures, ANodeVisitedIntoATextureStaysInPlaceOnScreen) {
    // Drawn into the texture as if at the root, then by its own moved parent on screen.
    engine::Scene* scene = gl.runScene();
    auto* parent = engine::Node::create();
    parent->setPosition(200, 100);
    scene->addChild(parent);
    Sprite* sprite = Sprite::createWithTexture(test::solidTexture(kRed, 20, 20));
    sprite->setPosition(50, 50);
    parent->addChild(sprite);
    engine::RefPtr<RenderTexture> target(RenderTexture::create(100, 100));  // outlives the frames
    ASSERT_TRUE(target);
    for (int frame = 0; frame < 2; ++frame) {
        // The sprite spans x 40..60 in the first round and 41..61 in the second, so texture pixel
        // (50, 50) stays covered while the screen position moves to 251.
        sprite->setPosition(50 + frame, 50);  // moved by an action before the pass, as in an update
        target->beginWithClear(0, 0, 0, 0);
        target->visitNode(sprite);
        target->end();
        gl.step();
        EXPECT_TRUE(test::colorNear(test::pixelOf(*target->newImage(), 50, 50), kRed)) << frame;
        // The parent's (200, 100) plus the sprite's (50, 50). If the transform used for the pass
        // were kept for the frame, the sprite would turn up at (50, 50) instead, which the next
        // check rules out.
        EXPECT_TRUE(test::colorNear(gl.readPixel({250.f + frame, 150}), kRed)) << frame;
        EXPECT_TRUE(test::colorNear(gl.readPixel({50, 50}), Color4B(0, 0, 0, 255))) << frame;
    }
}

// On a screen of 1.4 pixels a point with a cropped viewport, a clip inside a texture still falls on
// the texture's own pixels, one a point.
TEST(RenderTexturesOnAScaledScreen, AScissorInsideAPassClipsInTheTexturesPixels) {
    test::GLTestEnvironment gl(1080, 1440);
    if (!gl.isReady()) SKIP_OUTSIDE_CI("no headless GL context");
    gl.runScene();
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    RenderTexture* target = RenderTexture::create(64, 64);
    ASSERT_NE(target, nullptr);
    // The renderer is handed pointers to these commands, so they are declared here to stay alive
    // until the final render().
    engine::CustomCommand clipOn, clipOff;
    // The scissor changes are queued as commands so that they take effect in order around the
    // layer's drawing; calling pushScissor directly would act while the pass is still being
    // queued.
    clipOn.init(0, [renderer] { renderer->pushScissor({24, 24, 16, 16}); });
    clipOff.init(0, [renderer] { renderer->popScissor(); });
    target->beginWithClear(0, 0, 0, 0);
    renderer->addCommand(&clipOn);
    target->visitNode(engine::LayerColor::create(kRed, 64, 64));
    renderer->addCommand(&clipOff);
    target->end();
    renderer->render();

    engine::Image* image = target->newImage();
    ASSERT_NE(image, nullptr);
    // The clip covers pixels 24..39 on each axis, and being centred in 64 it has the same numbers
    // counted from the top. Scaled by the screen's 1.4 it would start near 34, leaving (24, 24)
    // clear.
    for (auto [x, y] : {std::pair{24, 24}, {39, 39}, {32, 32}})
        EXPECT_TRUE(test::colorNear(test::pixelOf(*image, x, y), kRed)) << x << "," << y;
    for (auto [x, y] : {std::pair{23, 32}, {40, 32}, {32, 23}, {32, 40}, {4, 4}, {60, 60}})
        EXPECT_TRUE(test::colorNear(test::pixelOf(*image, x, y), kClear)) << x << "," << y;
    // Each push needs its pop: a scissor left active would go on clipping whatever is drawn after
    // the pass.
    EXPECT_FALSE(renderer->isScissorActive());
}

TEST_F(RenderTextures, AKeptPassIsDrawnAgainOnlyWhenWhatItDrawsChanged) {
    gl.runScene();
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    RenderTexture* target = RenderTexture::create(40, 40);
    ASSERT_NE(target, nullptr);
    target->setKeepsUnchangedPasses(true);
    engine::Texture2D* texture = test::solidTexture(kRed, 10, 10);
    Sprite* dot = Sprite::createWithTexture(texture);
    dot->setPosition(20, 20);
    // `change` runs before the pass, `drawn` says whether that pass must issue draw calls, and
    // `atCentre` is the colour expected afterwards either way.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawn;
        Color4B atCentre;
    };
    std::vector<uint8_t> green;
    // Four bytes for each of the 10 x 10 pixels, 400 in all, to replace the whole texture.
    for (int i = 0; i < 100; ++i) green.insert(green.end(), {0, 255, 0, 255});
    // The steps share one target and each is judged against the pass before it, so their order
    // matters. In the fourth the sprite itself is untouched; only its texture's contents differ,
    // and that alone must cause a redraw.
    const Step steps[] = {
        {"the first pass", [] {}, true, kRed},
        {"nothing changed", [] {}, false, kRed},
        {"the dot moved", [&] { dot->setPosition(21, 20); }, true, kRed},
        {"its texture's pixels changed in place", [&] { texture->updateWithData(green.data(), 0, 0, 10, 10); },
         true, kGreen},
        {"nothing changed again", [] {}, false, kGreen},
        {"the pass area changed", [&] { target->setPassArea({0, 0, 30, 30}); }, true, kGreen},
    };
    for (const Step& step : steps) {
        step.change();
        // Taken after the change and compared before the read-back, so the difference belongs to
        // this pass alone.
        const unsigned before = renderer->getTotalStats().drawCalls;
        target->beginWithClear(0, 0, 1, 1);
        target->visitNode(dot);
        target->end();
        EXPECT_EQ(renderer->getTotalStats().drawCalls > before, step.drawn) << step.what;
        // A skipped pass must skip its clear too: otherwise the centre would come back blue.
        engine::Image* image = target->newImage();
        EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 20, 20), step.atCentre)) << step.what;
    }
    // A picture of another render target holds new pixels once that target has drawn again.
    RenderTexture* source = RenderTexture::create(10, 10);
    ASSERT_NE(source, nullptr);
    Sprite* copy = Sprite::createWithTexture(source->getTexture());
    copy->setPosition(20, 20);
    // The source is filled by its clear colour alone, with no node visited. Between the two rounds
    // `copy` does not change at all, so a target that looked only at the sprite would keep showing
    // red in the second.
    for (const Color4B& colour : {kRed, kGreen}) {
        source->beginWithClear(colour.r / 255.f, colour.g / 255.f, 0, 1);
        source->end();
        target->beginWithClear(0, 0, 1, 1);
        target->visitNode(copy);
        target->end();
        engine::Image* image = target->newImage();
        EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 20, 20), colour)) << "the source drawn again";
    }
    // Without a clear, every pass draws over the last: each must be drawn.
    const unsigned before = renderer->getTotalStats().drawCalls;
    for (int pass = 0; pass < 2; ++pass) {
        target->begin();
        target->visitNode(dot);
        target->end();
    }
    // One draw call for the dot in each pass; reusing the second pass would give only before + 1.
    EXPECT_EQ(renderer->getTotalStats().drawCalls, before + 2);
}
