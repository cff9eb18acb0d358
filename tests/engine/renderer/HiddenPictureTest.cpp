// A picture wholly under a later opaque upright one is left out; anything that could let it show
// through keeps it. Either way the frame is the one drawn without leaving anything out.
#include "tests/support/DrawnFrame.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/Textures.h"

#include "engine/base/Director.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"

#include <functional>

using engine::Sprite;

// Draws the same two-sprite scene with occlusion culling off and then on, and compares both the
// filled pixels and the resulting pictures. Each case starts from a cover that hides the picture
// completely and then changes one thing through its function. The fill count tells whether the
// picture was left out, while the comparison of frames shows that leaving it out made no visible
// difference.
class HiddenPicture : public test::GLTest {};

TEST_F(HiddenPicture, IsLeftOutOnlyWhenWhatCoversItIsOpaqueUprightAndDrawnLaterInTheSameState) {
    // With both drawn the frame fills 10000 + 40000 = 50000 pixels; with the lower one left out,
    // 40000. No other count is expected in any case.
    constexpr double kUnder = 100 * 100, kCover = 200 * 200;
    // The cover, 200 x 200 points, is centred on the 100 x 100 picture under it unless a case moves it.
    struct Case {
        const char* what;
        std::function<void(engine::Scene&, Sprite& cover)> change;
        bool hidden;
    };
    const Case cases[] = {
        {"covered by an opaque picture", [](engine::Scene&, Sprite&) {}, true},
        {"covered by one tinted red", [](engine::Scene&, Sprite& cover) { cover.setColor({255, 0, 0}); }, true},
        {"covered by one turned a quarter", [](engine::Scene&, Sprite& cover) { cover.setRotation(90); }, true},
        {"half covered", [](engine::Scene&, Sprite& cover) { cover.setPositionX(cover.getPositionX() + 150); }, false},
        {"under a cover with one transparent texel",
         [](engine::Scene&, Sprite& cover) {
             // The texel lies in the middle of the cover, right over the picture. One in 40000 is
             // enough for the cover to stop counting as opaque.
             cover.setTexture(test::makeTexture(200, 200, [](int x, int y) {
                 return x == 100 && y == 100 ? engine::Color4B{0, 0, 0, 0} : engine::Color4B{0, 0, 255, 255};
             }));
         },
         false},
        {"under a cover at less than full opacity", [](engine::Scene&, Sprite& cover) { cover.setOpacity(254); },
         false},
        {"under an additive cover", [](engine::Scene&, Sprite& cover) { cover.setBlendFunc(engine::BlendFunc::ADDITIVE); },
         false},
        {"under a cover with a program of its own",
         [](engine::Scene&, Sprite& cover) {
             cover.setGLProgram(
                 engine::Director::getInstance()->getGLProgramCache()->getProgram(engine::GLProgramCache::kGray));
         },
         false},
        {"drawn after the cover", [](engine::Scene&, Sprite& cover) { cover.setLocalZOrder(-1); }, false},
        {"under a cover inside a clip",
         [](engine::Scene& scene, Sprite& cover) {
             // Its stencil lies off the screen: inverted, everything shows, through the clip's passes.
             Sprite* stencil = Sprite::createWithTexture(test::solidTexture({255, 255, 255, 255}, 10, 10));
             stencil->setPosition(-500, -500);
             engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
             clip->setInverted(true);
             // Removing the cover from the scene gives up the scene's reference, so an extra one
             // keeps it alive until the clip has taken its own.
             cover.retain();
             cover.removeFromParent();
             clip->addChild(&cover);
             cover.release();
             // Added last, so the cover is still drawn after the picture and the clip is the one
             // thing that differs from the first case.
             scene.addChild(clip);
         },
         false},
    };
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    for (const Case& c : cases) {
        engine::Scene* scene = gl.runScene(engine::Scene::create());
        Sprite* under = Sprite::createWithTexture(test::solidTexture({0, 255, 0, 255}, 100, 100));
        under->setPosition(300, 300);
        scene->addChild(under);
        Sprite* cover = Sprite::createWithTexture(test::solidTexture({0, 0, 255, 255}, 200, 200));
        cover->setPosition(300, 300);
        scene->addChild(cover);
        c.change(*scene, *cover);
        gl.step();
        // The reference frame comes first, without culling. The setting stays in the renderer, so
        // it is switched back on before the second frame and is left on for the next case.
        renderer->setOcclusionCulling(false);
        const test::DrawnFrame everything = test::drawFrame(gl, scene);
        renderer->setOcclusionCulling(true);
        const test::DrawnFrame culled = test::drawFrame(gl, scene);
        EXPECT_NEAR(culled.pixelsFilled, c.hidden ? kCover : kUnder + kCover, 1) << c.what;
        // Checks the case itself: both sprites lie wholly on the screen and are fully counted, so
        // a lower count above can come only from culling.
        EXPECT_NEAR(everything.pixelsFilled, kUnder + kCover, 1) << c.what;
        EXPECT_TRUE(test::samePicture(culled, everything, int(gl.view()->getFrameSize().width))) << c.what;
    }
}
