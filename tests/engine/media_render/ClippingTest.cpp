// Clipping nodes on the screen and in render textures: normal, inverted, alpha threshold, nesting.
#include "tests/support/Textures.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Renderer.h"

using engine::ClippingNode;
using engine::Color4B;
using engine::Sprite;
using engine::Vec2;

namespace {

// Draws clipping nodes off a known stencil square and checks single pixels on either side of its
// edges. Most tests build a scene from solid-colour sprites and layers, call gl.step() to draw a
// frame, then compare gl.readPixel() with the colour expected there; one test reads back a render
// texture instead. Positions are in points with y upwards, and black means that nothing was drawn.
// Where a test loops over cases, it builds new nodes for each case, so no drawing carries over
// from the one before.
const Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// A square stencil of `side` points centred on `centre`.
Sprite* squareStencil(Vec2 centre, int side) {
    // One texel covers one point and the sprite is centred on its position, so centre 200 with
    // side 100 covers 150..250 on both axes. The pixel positions in the tests are worked out from
    // this.
    Sprite* stencil = Sprite::createWithTexture(test::solidTexture(kRed, side, side));
    stencil->setPosition(centre);
    return stencil;
}

// Wraps a stencil in a clip whose single child is a layer of `fill`. The layer is given no size
// and reaches far beyond the stencils used here, so where the colour stops is decided by the clip
// and not by the layer's own edge.
ClippingNode* clipOf(Sprite* stencil, bool inverted, Color4B fill) {
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(inverted);
    clip->addChild(engine::LayerColor::create(fill));
    return clip;
}

}  // namespace

class Clipping : public test::GLTest {};

// The square covers 150..250. (151, 249) lies just inside a corner and (148, 200) two points
// outside the left edge, so a stencil that is shifted or wrongly sized by a few points fails too.
// (600, 900) shows that the outside reaches across the screen.
TEST_F(Clipping, ChildrenShowInsideTheStencilOrOutsideWhenInverted) {
    struct Case {
        bool inverted;
        Color4B inside, outside;
    };
    for (Case c : {Case{false, kRed, kBlack}, Case{true, kBlack, kRed}}) {
        // A new scene for each case keeps the previous clip's pixels out of the reading.
        engine::Scene* scene = gl.runScene(engine::Scene::create());
        scene->addChild(clipOf(squareStencil({200, 200}, 100), c.inverted, kRed));
        gl.step();
        EXPECT_TRUE(test::colorNear(gl.readPixel({200, 200}), c.inside)) << c.inverted;
        EXPECT_TRUE(test::colorNear(gl.readPixel({151, 249}), c.inside)) << c.inverted;
        EXPECT_TRUE(test::colorNear(gl.readPixel({148, 200}), c.outside)) << c.inverted;
        EXPECT_TRUE(test::colorNear(gl.readPixel({600, 900}), c.outside)) << c.inverted;
    }
}

TEST_F(Clipping, TheStencilItselfIsNeverDrawnAndLaterNodesAreNotClipped) {
    engine::Scene* scene = gl.runScene();
    // The stencil's texture is red, so black at its centre proves that it went into the stencil
    // test and not into the colours.
    scene->addChild(ClippingNode::create(squareStencil({200, 200}, 100)));  // no children
    Sprite* after = Sprite::createWithTexture(test::solidTexture(kBlue, 40, 40));
    // The sprite covers 380..420, wholly outside the stencil. It would vanish if the clip's
    // stencil test were still on after the clip had been drawn.
    after->setPosition(400, 400);
    scene->addChild(after);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 200}), kBlack));
    EXPECT_TRUE(test::colorNear(gl.readPixel({400, 400}), kBlue));
}

// A missing stencil counts as an empty one: no pixel is inside it, so the normal clip hides its
// children everywhere and the inverted clip shows them everywhere.
TEST_F(Clipping, WithoutAStencilNothingShowsUnlessInverted) {
    for (bool inverted : {false, true}) {
        engine::Scene* scene = gl.runScene(engine::Scene::create());
        ClippingNode* clip = ClippingNode::create();
        clip->setInverted(inverted);
        clip->addChild(engine::LayerColor::create(kGreen));
        scene->addChild(clip);
        gl.step();
        EXPECT_TRUE(test::colorNear(gl.readPixel({300, 300}), inverted ? kGreen : kBlack)) << inverted;
    }
}

TEST_F(Clipping, AlphaThresholdDropsTheStencilsTransparentPixels) {
    // Stencil 100 x 100 at (200, 200): its left half transparent, the right half opaque.
    struct Case {
        float threshold;
        Color4B left, right;
    };
    // At threshold 1 alpha is not tested and the whole quad clips, transparent half included. At
    // 0.5 the left half's alpha of 0 falls below the threshold. At 0 it is dropped as well, so a
    // texel has to be above the threshold, not equal to it, to count.
    for (Case c : {Case{1, kRed, kRed}, Case{0.5f, kBlack, kRed}, Case{0, kBlack, kRed}}) {
        engine::Scene* scene = gl.runScene(engine::Scene::create());
        Sprite* stencil = Sprite::createWithTexture(
            test::makeTexture(100, 100, [](int x, int) { return x < 50 ? Color4B(0, 0, 0, 0) : kRed; }));
        stencil->setPosition(200, 200);
        ClippingNode* clip = clipOf(stencil, false, kRed);
        clip->setAlphaThreshold(c.threshold);
        scene->addChild(clip);
        gl.step();
        // 170 falls in the transparent half (150..200), 230 in the opaque half (200..250), and 300
        // is beyond the stencil whatever the threshold.
        EXPECT_TRUE(test::colorNear(gl.readPixel({170, 200}), c.left)) << c.threshold;
        EXPECT_TRUE(test::colorNear(gl.readPixel({230, 200}), c.right)) << c.threshold;
        EXPECT_TRUE(test::colorNear(gl.readPixel({300, 200}), kBlack)) << c.threshold;
    }
}

TEST_F(Clipping, AThresholdAlsoTestsTheStencilsOpacity) {
    // The show effect's decorations fade: a faded stencil part must stop clipping in.
    engine::Scene* scene = gl.runScene();
    Sprite* stencil = squareStencil({200, 200}, 100);
    // 20 / 255 is about 0.078, below the threshold of 0.1, although the texture itself is opaque.
    // The test therefore has to use the sprite's opacity multiplied by the texel's alpha.
    stencil->setOpacity(20);
    ClippingNode* clip = clipOf(stencil, false, kRed);
    clip->setAlphaThreshold(0.1f);
    scene->addChild(clip);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 200}), kBlack));
    // Only the stencil changes between the two frames; the clip is not touched. Its opacity must
    // be taken anew for the second frame, where 255 gives alpha 1 and passes.
    stencil->setOpacity(255);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 200}), kRed));
}

TEST_F(Clipping, NestedClipsDrawInTheOverlapAndTheOuterClipHoldsAgainAfterTheInner) {
    // Outer stencil: x, y 100..300. Inner stencil: 200..400. The outer clip holds a green layer
    // under the inner clip and a blue bar after it that runs out of the outer square.
    struct Case {
        bool innerInverted;
        Color4B overlap, outerOnly;
    };
    for (Case c : {Case{false, kRed, kGreen}, Case{true, kGreen, kRed}}) {
        engine::Scene* scene = gl.runScene(engine::Scene::create());
        ClippingNode* outer = ClippingNode::create(squareStencil({200, 200}, 200));
        // Local z puts the green layer (-1) before the inner clip (0) and the bar (1) after it.
        // Where the inner clip hides its red, the green underneath shows, which tells "clipped by
        // the inner" apart from "clipped by the outer", where black is left.
        outer->addChild(engine::LayerColor::create(kGreen), -1);
        outer->addChild(clipOf(squareStencil({300, 300}, 200), c.innerInverted, kRed));
        Sprite* bar = Sprite::createWithTexture(test::solidTexture(kBlue, 100, 20));
        bar->setPosition(300, 120);  // x 250..350
        outer->addChild(bar, 1);
        scene->addChild(outer);
        gl.step();
        // (250, 250) is in both squares and (150, 250) in the outer one alone. Inverting the inner
        // clip swaps their colours, but (350, 350) and (50, 50) stay black because the inner clip
        // can't draw outside the outer one.
        EXPECT_TRUE(test::colorNear(gl.readPixel({250, 250}), c.overlap)) << c.innerInverted;
        EXPECT_TRUE(test::colorNear(gl.readPixel({150, 250}), c.outerOnly)) << c.innerInverted;
        EXPECT_TRUE(test::colorNear(gl.readPixel({350, 350}), kBlack)) << c.innerInverted;  // inner only
        EXPECT_TRUE(test::colorNear(gl.readPixel({50, 50}), kBlack)) << c.innerInverted;
        // The bar spans x 250..350 and the outer square ends at 300. Blue at 280 shows that the
        // inner clip's test is gone, and black at 320 that the outer clip's test is back in force.
        EXPECT_TRUE(test::colorNear(gl.readPixel({280, 120}), kBlue)) << c.innerInverted;
        EXPECT_TRUE(test::colorNear(gl.readPixel({320, 120}), kBlack)) << c.innerInverted;
    }
}

TEST_F(Clipping, ClipsDeeperThanTheStencilBitsStillHonourTheOuterOnes) {
    // Eight bits: the ninth level is drawn unclipped (logged) but stays inside the other eight.
    engine::Scene* scene = gl.runScene();
    engine::Node* parent = scene;
    for (int level = 0; level < 9; ++level) {
        // Levels 0 to 7 use the same square, 150..250, and level 8 a small one, 190..210, so a
        // reading between the two sizes tells whether the ninth stencil took effect.
        ClippingNode* clip = ClippingNode::create(squareStencil({200, 200}, level == 8 ? 20 : 100));
        parent->addChild(clip);
        parent = clip;
    }
    parent->addChild(engine::LayerColor::create(kRed));
    gl.step();
    // (240, 240) lies outside the ninth square but inside the other eight: red means the ninth did
    // not clip. (260, 200) is outside them all and must stay black.
    EXPECT_TRUE(test::colorNear(gl.readPixel({240, 240}), kRed));
    EXPECT_TRUE(test::colorNear(gl.readPixel({260, 200}), kBlack));
}

// The clip is never added to a scene: visitNode() draws it straight into the texture, which must
// therefore offer a stencil buffer of its own. The square covers 75..125 of the 200 points, and
// (20, 20) is outside it whether rows are counted from the top or the bottom.
TEST_F(Clipping, WorksInsideARenderTexture) {
    gl.runScene();
    auto* target = engine::RenderTexture::create(200, 200);
    ASSERT_NE(target, nullptr);
    for (bool inverted : {false, true}) {
        ClippingNode* clip = clipOf(squareStencil({100, 100}, 50), inverted, kRed);
        target->beginWithClear(0, 0, 0, 0);
        target->visitNode(clip);
        target->end();
        engine::Image* image = target->newImage();
        ASSERT_NE(image, nullptr);
        Color4B transparent{0, 0, 0, 0};
        EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 100, 100), inverted ? transparent : kRed))
            << inverted;
        EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 20, 20), inverted ? kRed : transparent))
            << inverted;
    }
}

TEST_F(Clipping, TwoClipsShareAStencilThatIsAlsoDrawnAndShowASilhouetteInsideIt) {
    // The princess (red) shows outside the decoration (green) through an inverted clip; inside it
    // her silhouette, a render texture of her drawn black at opacity 125, shows over the decoration.
    engine::Scene* scene = gl.runScene();
    auto* layout = engine::Node::create();
    scene->addChild(layout);
    layout->addChild(engine::LayerColor::create({255, 255, 255, 255}));
    Sprite* decoration = Sprite::createWithTexture(test::solidTexture(kGreen, 100, 100));
    decoration->setPosition(400, 300);  // x 350..450
    // The decoration is a normal child and the stencil of both clips at once. The z orders set the
    // layers: princess at 900, decoration over her at 990, silhouette on top at 1000.
    layout->addChild(decoration, 990);

    ClippingNode* outside = ClippingNode::create(decoration);
    outside->setInverted(true);
    outside->setAlphaThreshold(0.1f);
    Sprite* princess = Sprite::createWithTexture(test::solidTexture(kRed, 200, 200));
    princess->setPosition(300, 300);  // x 200..400
    outside->addChild(princess);
    layout->addChild(outside, 900);

    ClippingNode* inside = ClippingNode::create(decoration);
    inside->setAlphaThreshold(0.1f);
    auto* shadow = engine::RenderTexture::create(768, 1363);
    ASSERT_NE(shadow, nullptr);
    // Centred at half its size, the texture has its lower left corner at the origin, so the
    // princess lands in it at the same coordinates as on the screen and the silhouette lines up
    // with her.
    shadow->setPosition(384, 681.5f);
    shadow->getSprite()->setOpacity(125);
    // The black tint multiplies the colour and leaves the alpha, so her shape remains and her red
    // goes.
    shadow->getSprite()->setColor({0, 0, 0});
    inside->addChild(shadow);
    layout->addChild(inside, 1000);

    for (int frame = 0; frame < 2; ++frame) {
        shadow->beginWithClear(0, 0, 0, 0);
        // She is visited directly and not through her parent clip, so the texture receives her
        // whole, including the part that clip hides on the screen.
        shadow->visitNode(princess);
        shadow->end();
        engine::Director::getInstance()
            ->getRenderer()
            ->render();  // what game code does; nothing left to draw
        gl.step();
        EXPECT_TRUE(test::colorNear(gl.readPixel({250, 300}), kRed)) << frame;
        // Black at opacity 125 over green leaves 255 * (1 - 125 / 255) = 130. At x 420 the
        // princess has ended (at 400), the texture is transparent and the green stays unchanged.
        EXPECT_TRUE(test::colorNear(gl.readPixel({370, 300}), Color4B(0, 130, 0, 255), 3)) << frame;
        EXPECT_TRUE(test::colorNear(gl.readPixel({420, 300}), kGreen)) << frame;
        EXPECT_TRUE(test::colorNear(gl.readPixel({600, 600}), Color4B(255, 255, 255, 255))) << frame;
    }
}

TEST_F(Clipping, ADrawAreaInTheClipsSpaceBoundsItsChildrenButNotLaterNodes) {
    engine::Scene* scene = gl.runScene();
    ClippingNode* clip = clipOf(squareStencil({150, 200}, 100), /*inverted*/ true, kRed);
    clip->setPosition(50, 0);  // the stencil covers x 150..250 of the world, the area x 150..450
    // The area is given in the clip's own space and moves with it: 100..400 becomes x 150..450,
    // while y stays 100..400.
    clip->setDrawArea({100, 100, 300, 300});
    scene->addChild(clip);
    Sprite* after = Sprite::createWithTexture(test::solidTexture(kBlue, 40, 40));
    after->setPosition(600, 900);
    scene->addChild(after);
    for (int frame = 0; frame < 2; ++frame) {
        gl.step();
        // Red at x 445 and black at x 140 both depend on the clip's offset of 50; an area left at
        // 100..400 would give the opposite at each. The second frame checks that nothing set for
        // the first one lingers.
        EXPECT_TRUE(test::colorNear(gl.readPixel({270, 150}), kRed)) << frame;
        EXPECT_TRUE(test::colorNear(gl.readPixel({445, 395}), kRed)) << frame;
        EXPECT_TRUE(test::colorNear(gl.readPixel({200, 200}), kBlack)) << "under the stencil, " << frame;
        EXPECT_TRUE(test::colorNear(gl.readPixel({140, 150}), kBlack)) << "left of the area, " << frame;
        EXPECT_TRUE(test::colorNear(gl.readPixel({300, 410}), kBlack)) << "above the area, " << frame;
        EXPECT_TRUE(test::colorNear(gl.readPixel({600, 900}), kBlue)) << frame;
    }
}

// Sorted among the whole scene's nodes, the child at -3 would be drawn before the stencil at 5 and
// so escape the clip. The orders may sort the children among themselves, with 9 over -3, but not
// move them out of the clip.
TEST_F(Clipping, GlobalZOrdersOfTheStencilAndTheChildrenStayInsideTheClip) {
    engine::Scene* scene = gl.runScene();
    Sprite* stencil = squareStencil({200, 200}, 100);
    stencil->setGlobalZOrder(5);
    ClippingNode* clip = ClippingNode::create(stencil);
    Sprite* below = Sprite::createWithTexture(test::solidTexture(kRed, 300, 300));
    below->setPosition(200, 200);
    below->setGlobalZOrder(-3);
    clip->addChild(below);
    Sprite* above = Sprite::createWithTexture(test::solidTexture(kGreen, 300, 20));
    above->setPosition(200, 170);
    above->setGlobalZOrder(9);
    clip->addChild(above);
    scene->addChild(clip);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 200}), kRed));
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 170}), kGreen));
    // Both points lie under a child, which reach x 50..350, but outside the stencil's 150..250, so
    // a child drawn outside the clip's turn would show here.
    EXPECT_TRUE(test::colorNear(gl.readPixel({120, 200}), kBlack));
    EXPECT_TRUE(test::colorNear(gl.readPixel({300, 170}), kBlack));
}
