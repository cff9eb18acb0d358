// The grey and quick-blur programs of the program cache, measured on drawn pixels.
#include "tests/support/Textures.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/renderer/GLProgramCache.h"

using engine::Color4B;
using engine::Director;
using engine::GLProgramCache;
using engine::Sprite;

class EffectPrograms : public test::GLTest {};

TEST_F(EffectPrograms, GreyIsTheWeightedSumOfTheTintedTexel) {
    struct Case {
        Color4B texel;
        uint8_t grey;
    };
    // g = 0.299 R + 0.587 G + 0.114 B of premultiplied colour; over black the alpha ends at 255.
    for (Case c : {Case{{200, 100, 50, 255}, 124}, Case{{255, 0, 0, 255}, 76}, Case{{0, 255, 0, 255}, 150},
                   Case{{0, 0, 255, 255}, 29}, Case{{100, 50, 25, 128}, 62}}) {
        engine::Scene* scene = gl.runScene(engine::Scene::create());
        Sprite* sprite = Sprite::createWithTexture(test::solidTexture(c.texel, 10, 10));
        sprite->setGLProgram(Director::getInstance()->getGLProgramCache()->getProgram(GLProgramCache::kGray));
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
        gl.step();
        EXPECT_TRUE(test::colorNear(gl.readPixel({100, 100}), Color4B(c.grey, c.grey, c.grey, 255)))
            << int(c.grey);
    }
    // The vertex colour tints before the grey is taken: white tinted red gives red's grey.
    engine::Scene* scene = gl.runScene(engine::Scene::create());
    Sprite* tinted = Sprite::createWithTexture(test::solidTexture({255, 255, 255, 255}, 10, 10));
    tinted->setGLProgram(Director::getInstance()->getGLProgramCache()->getProgram(GLProgramCache::kGray));
    tinted->setColor({255, 0, 0});
    tinted->setPosition(100, 100);
    scene->addChild(tinted);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({100, 100}), Color4B(76, 76, 76, 255)));
}

TEST_F(EffectPrograms, NineSlicePicturesDrawGreyInEverySlice) {
    engine::Scene* scene = gl.runScene();
    auto* frame = engine::SpriteFrame::create(test::solidTexture({255, 0, 0, 255}, 30, 30), {0, 0, 30, 30});
    auto* nine = engine::Scale9Sprite::createWithSpriteFrame(frame, {10, 10, 10, 10});
    nine->setContentSize({200, 100});
    nine->setPosition(200, 200);  // x 100..300, y 150..250
    nine->setGLProgram(Director::getInstance()->getGLProgramCache()->getProgram(GLProgramCache::kGray));
    scene->addChild(nine);
    gl.step();
    for (engine::Vec2 point : {engine::Vec2{105, 155}, engine::Vec2{200, 200}, engine::Vec2{295, 245}})
        EXPECT_TRUE(test::colorNear(gl.readPixel(point), Color4B(76, 76, 76, 255))) << point.x;
    nine->setGLProgram(nullptr);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 200}), Color4B(255, 0, 0, 255)));
}

TEST_F(EffectPrograms, QuickBlurSpreadsOneBrightPixelOverItsKernel) {
    gl.runScene();
    constexpr int kSide = 21, kMiddle = 10;
    Sprite* dot = Sprite::createWithTexture(test::makeTexture(kSide, kSide, [](int x, int y) {
        return x == kMiddle && y == kMiddle ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
    }));
    engine::GLProgram* blur =
        Director::getInstance()->getGLProgramCache()->getProgram(GLProgramCache::kQuickBlur);
    ASSERT_NE(blur, nullptr);
    blur->setUniform("resolution", 1.f / kSide, 1.f / kSide);
    dot->setGLProgram(blur);
    dot->setPosition(kSide / 2.f, kSide / 2.f);
    auto* target = engine::RenderTexture::create(kSide, kSide);
    ASSERT_NE(target, nullptr);
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(dot);
    target->end();
    engine::Image* image = target->newImage();

    // With linear filtering, samples 1⅔ texels apart pick up the dot with these shares: the
    // centre keeps 25/225 of it; 2 texels off, two thirds of a weight-6 sample; 4 off, a third of
    // a weight-3 one; 6 off, nothing.
    struct Case {
        int dx, dy;
        double value;
    };
    for (Case c :
         {Case{0, 0, 255.0 / 9}, Case{2, 0, 255.0 * 2 / 3 * 6 / 81}, Case{0, -2, 255.0 * 2 / 3 * 6 / 81},
          Case{-4, 0, 255.0 / 3 * 3 / 81}, Case{6, 0, 0}, Case{0, 6, 0}}) {
        Color4B pixel = test::pixelOf(*image, kMiddle + c.dx, kMiddle + c.dy);
        EXPECT_NEAR(pixel.r, c.value, 2.5) << c.dx << ", " << c.dy;
        EXPECT_EQ(pixel.r, pixel.a) << c.dx << ", " << c.dy;
    }
}

// Two blurred pictures of different sizes drawn in one frame each keep their own texel size.
TEST_F(EffectPrograms, EachSpriteBlursWithItsOwnResolution) {
    engine::GLProgram* blur =
        Director::getInstance()->getGLProgramCache()->getProgram(GLProgramCache::kQuickBlur);
    ASSERT_NE(blur, nullptr);
    engine::Scene* scene = gl.runScene(engine::Scene::create());
    struct Dot {
        int side;
        engine::Vec2 at;
    };
    // Centred on pixel centres, so that each texel covers one pixel.
    const Dot dots[] = {{21, {100.5f, 100.5f}}, {7, {300.5f, 100.5f}}};
    for (const Dot& dot : dots) {
        const int middle = dot.side / 2;
        Sprite* sprite = Sprite::createWithTexture(test::makeTexture(dot.side, dot.side, [middle](int x, int y) {
            return x == middle && y == middle ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
        }));
        sprite->setGLProgram(blur);
        sprite->setUniform("resolution", 1.f / float(dot.side), 1.f / float(dot.side));
        sprite->setPosition(dot.at);
        scene->addChild(sprite);
    }
    gl.step();
    // Two texels from the middle of the larger dot catch a share of it (about 13), as alone;
    // blurred with the smaller dot's texel size its samples would fall 5 texels apart and miss.
    EXPECT_GT(gl.readPixelAt(102, 100).r, 6);
    EXPECT_GT(gl.readPixelAt(100, 100).r, 20);
    EXPECT_GT(gl.readPixelAt(300, 100).r, 20);
}
