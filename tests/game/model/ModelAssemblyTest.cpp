// The princess taken over from the layout: her first look per princess, the presentations, the
// reaction loop and the show effect.
#include "tests/game/model/ModelFixture.h"

#include "engine/nodes/ClippingNode.h"
#include "tests/support/LogLines.h"

#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"

#include <functional>

#include <algorithm>
#include <vector>

namespace modeltest {
namespace {

using engine::Vec2;

// The loop builds each princess in turn and checks her recorded numbers as well as the pictures in
// her slots, since the two could disagree. Princess 2, for example, must show body02.png and
// eyeL001.png, and wear the hair parts hair005_01 and hair005_05.
TEST_F(ModelTest, EachPrincessStartsWithHerOwnBodyHairAndMakeUp) {
    // Hair and hairSkin are separate columns because a hair number need not equal its skin number:
    // hair 13, for one, uses skin 2. For the three starting hairs they happen to agree.
    struct Case {
        int princess, hair, eyeBrow, eye, hairSkin;
    };
    for (Case c : {Case{1, 1, 1, 13, 1}, Case{2, 5, 8, 1, 5}, Case{3, 11, 12, 5, 11}}) {
        build(c.princess);
        char bodyFile[64], eye[64], backPart[64], frontPart[64];
        std::snprintf(bodyFile, sizeof bodyFile, "game/01_character/body/body%02i.png", c.princess);
        std::snprintf(eye, sizeof eye, "game/03_makeUp/02_eye/eyeL/eyeL%03i.png", c.eye);
        std::snprintf(backPart, sizeof backPart, "hair%03i_01", c.hairSkin);
        std::snprintf(frontPart, sizeof frontPart, "hair%03i_05", c.hairSkin);
        EXPECT_EQ(picture(body, "body"), bodyFile) << c.princess;
        EXPECT_EQ(picture(body, "eyeL"), eye) << c.princess;
        EXPECT_EQ(model->getChangeDressInt(DressUp, 0), c.hair);
        EXPECT_EQ(model->getChangeDressInt(MakeUp, 0), c.eyeBrow);
        EXPECT_EQ(model->getChangeDressInt(MakeUp, 1), c.eye);
        // Make-up 2, 3 and 4 are eye shadow, mascara and lips; unlike brows and eyes, they start
        // at item 1 for all three princesses.
        for (int makeUp : {2, 3, 4}) EXPECT_EQ(model->getChangeDressInt(MakeUp, makeUp), 1);
        // A part that comes from the hair skin reports its own name as its picture, not a file
        // path, so the expected value equals the slot looked up.
        EXPECT_EQ(picture(model->getHairBack(), backPart), backPart) << "the princess's hair skin is on";
        EXPECT_EQ(picture(model->getHairFront(), frontPart), frontPart);
        // Styles count from 0 and princesses from 1, so princess 3 has ModelStyle(2).
        EXPECT_EQ(model->getModelStyle(), ModelStyle(c.princess - 1));
    }
    // From here on the checks see only princess 3, the last one built. Her front hair sits at a
    // high z-order so that it is drawn over what she wears, and her back hair below 0 so that it
    // is drawn before her body.
    EXPECT_EQ(model->getHairFront()->getLocalZOrder(), 500);
    EXPECT_EQ(model->getHairBack()->getLocalZOrder(), -1);
    // The two small models in the layout only mark a place and a scale for her other
    // presentations, so they must not be seen themselves.
    EXPECT_FALSE(layout->getSubNode("smallModel")->isVisible());
    EXPECT_FALSE(layout->getSubNode("smallModel_02")->isVisible());
}

// A missing body is reported in the log and leaves a layer with a null skeleton, not a failed
// creation. Callers may therefore get a layer without a princess and still use it.
TEST_F(ModelTest, ALayoutWithoutTheBodyGivesALayerWithoutPrincess) {
    // The capture has to exist before the layer is created, because the message is logged during
    // creation.
    test::LogLines log;
    ZKLayerJson* empty = ZKLayerJson::create("game/json/talk.json");
    ASSERT_TRUE(empty);
    ModelLayer* layer = ModelLayer::create(empty);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getModelSkeleton(), nullptr);
    EXPECT_TRUE(log.contains("no find big model spine"));
    // These calls would all touch the skeleton. Getting through them without a crash is as much
    // the test as the two results that are checked.
    EXPECT_FALSE(layer->changeModelCoat(1, true));
    layer->changeModelBigOrSmall(Small, Big, true);
    layer->showModelShowShadow({}, {});
    EXPECT_FALSE(layer->isShowingShadow());
}

// The first argument of changeModelBigOrSmall is the size to go to, the second the size she comes
// from, and the third says whether she moves there over time. An unanimated change is complete
// when the call returns, so no frame is run before checking it.
TEST_F(ModelTest, PresentationsTakeTheMarkersPlaceAndScale) {
    engine::Node* small = layout->getSubNode("smallModel");
    engine::Node* small02 = layout->getSubNode("smallModel_02");
    body->stopAllActions();  // no floating: places compare exactly
    Vec2 bigPlace = body->getPosition();
    float bigScale = body->getScaleX();

    model->changeModelBigOrSmall(Big, Big, true);
    EXPECT_EQ(body->getPosition(), bigPlace) << "the current size changes nothing, even animated";

    model->changeModelBigOrSmall(Small, Big, false);
    EXPECT_EQ(body->getPosition(), small->getPosition());
    EXPECT_FLOAT_EQ(body->getScaleX(), small->getScaleX());
    EXPECT_EQ(model->getModelSize(), Small);

    model->changeModelBigOrSmall(Big, Small, true);
    // At 60 frames a second, 40 frames are about 0.67 s, enough for the whole move to end.
    gl.advance(40);  // 0.5 s and a little more
    EXPECT_NEAR(body->getPositionX(), bigPlace.x, 0.01f);
    EXPECT_NEAR(body->getPositionY(), bigPlace.y, 0.01f);
    EXPECT_FLOAT_EQ(body->getScaleX(), bigScale);

    // A second animated change within 500 ms is applied at once.
    model->changeModelBigOrSmall(Small02, Big, true);
    // No frame runs between the two calls, so the second falls inside the 500 ms and has to cancel
    // the move towards Small02 that the first one started.
    model->changeModelBigOrSmall(Small, Small02, true);
    EXPECT_EQ(body->getPosition(), small->getPosition());
    EXPECT_FLOAT_EQ(body->getScaleX(), small->getScaleX());
    // A move left over from the first call would have reached Small02 within these 40 frames,
    // which is what the next check would notice.
    gl.advance(40);
    EXPECT_NE(body->getPosition(), small02->getPosition()) << "the refused animation leaves no move behind";
}

// The loop is an action on the model found by its tag, so the tag tells whether it runs. Asking
// for one reaction removes that action and plays a reaction at once.
TEST_F(ModelTest, ASingleReactionEndsTheReactionLoop) {
    model->playModelRandomAni(true);
    EXPECT_TRUE(model->getActionByTag(ModelLayer::kRandomAniActionTag));
    model->playModelRandomAni(false);
    EXPECT_FALSE(model->getActionByTag(ModelLayer::kRandomAniActionTag));
    std::string reaction = body->getPlayingAnimationName(0);
    // The reaction is picked at random, so any of the three names is right; later checks compare
    // with the one that was picked.
    EXPECT_TRUE(reaction == "aniHappy01" || reaction == "aniHappy02" || reaction == "aniHappy03") << reaction;
    EXPECT_EQ(model->getHairFront()->getPlayingAnimationName(0), reaction) << "hair moves with her";
    // These 138 frames, 2.3 s, must outlast whichever of the three reactions was picked.
    gl.advance(int(60 * 2.3f));
    EXPECT_EQ(body->getPlayingAnimationName(0), "aniIdle") << "a finished reaction goes back to idling";
    EXPECT_EQ(model->getHairBack()->getPlayingAnimationName(0), "aniIdle");
}

// The frame counts come from the animations' own lengths, so the test still holds if those are
// retimed. An idle of 2 s, for instance, would be checked at frame 238, just before the second
// cycle ends, and again at frame 242, just after it.
TEST_F(ModelTest, TheReactionLoopReactsAfterTwoIdleCycles) {
    float idle = body->getAnimation("aniIdle")->getDuration();
    model->playModelRandomAni(true);
    gl.advance(int(60 * 2 * idle) - 2);
    EXPECT_EQ(body->getPlayingAnimationName(0), "aniIdle");
    gl.advance(4);
    std::string reaction = body->getPlayingAnimationName(0);
    EXPECT_NE(reaction, "aniIdle");
    // Four extra frames absorb rounding and the change back to idling.
    gl.advance(int(60 * body->getAnimation(reaction.c_str())->getDuration()) + 4);
    EXPECT_EQ(body->getPlayingAnimationName(0), "aniIdle");
    EXPECT_TRUE(model->getActionByTag(ModelLayer::kRandomAniActionTag)) << "the loop goes on";
    model->stopModelRandomAni();
    EXPECT_FALSE(model->getActionByTag(ModelLayer::kRandomAniActionTag));
}

class ShowEffect : public ModelTest {};

TEST_F(ShowEffect, CallsBackOnTimeEvenWithoutTheFirstCallbackAndPutsHerBackWhereSheWas) {
    engine::Node* parent = body->getParent();
    body->stopAllActions();
    // A rotation other than 0 shows whether hiding the effect gives it back; with 0, a lost
    // rotation would go unnoticed.
    body->setRotation(7);
    // Place and scale are taken in world space because the effect moves her under another parent,
    // where her local values mean something else.
    Vec2 place = world(body);
    float scale = TJUtils::getNodeToWorldScaleX(body);
    int opened = 0, ignored = 0;
    model->showModelShowShadow({}, [&] { ++opened; });
    ASSERT_TRUE(model->isShowingShadow());
    auto* clip = dynamic_cast<engine::ClippingNode*>(body->getParent());
    ASSERT_TRUE(clip) << "she is drawn through the inverted clip";
    EXPECT_TRUE(clip->isInverted());
    EXPECT_EQ(clip->getParent(), layout);

    // Neither callback of the refused call may ever run; the counter is read only after the first
    // show's callback has come.
    model->showModelShowShadow([&] { ++ignored; }, [&] { ++ignored; });
    EXPECT_EQ(body->getParent(), clip) << "a second show is ignored";

    // This decoration is never added to the scene. It only supplies the lengths of closing and
    // opening, to which the show adds a wait of one second.
    auto* decoration = ZKSkeletonAnimation::createWithFile("game/skeleton/flower/flower", 1);
    float due = decoration->getAnimation("aniClose")->getDuration() +
                decoration->getAnimation("aniOpen")->getDuration() + 1.0f;
    // The callback is bracketed: three frames before it is due nothing may have been called, and
    // three frames after it exactly one call must have come.
    gl.advance(int(60 * due) - 3);
    EXPECT_EQ(opened, 0) << "the empty first callback does not shorten the wait";
    gl.advance(6);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ignored, 0);

    engine::RefPtr<engine::Node> keepClip(clip);  // looked at after the model lets it go
    model->hideModelShowShadow();
    EXPECT_FALSE(model->isShowingShadow());
    EXPECT_EQ(body->getParent(), parent);
    EXPECT_EQ(clip->getParent(), nullptr);
    EXPECT_NEAR(world(body).x, place.x, 0.01f);
    EXPECT_NEAR(world(body).y, place.y, 0.01f);
    EXPECT_FLOAT_EQ(TJUtils::getNodeToWorldScaleX(body), scale);
    EXPECT_FLOAT_EQ(body->getRotation(), 7);
}

TEST_F(ShowEffect, InsideTheClosedDecorationHerSilhouetteFollowsHerEveryFrame) {
    model->changeModelBigOrSmall(Small, Big, false);
    model->showModelShowShadow({}, {});
    // 62 frames are just over a second, which brings the show into the wait between closing and
    // opening.
    gl.step(62);  // closed over her, waiting to open
    // The point is fixed before she moves, so both pixels are read at the same place on the
    // screen.
    Vec2 chest = body->getBoneWorldPosition("wings");
    engine::Color4B shaded = gl.readPixel(chest);
    body->stopAllActions();
    // 2000 points take her clear of the 768-point wide design, so nothing of her can still shade
    // the petal.
    body->setPositionX(body->getPositionX() + 2000);
    // Only one frame is run: a silhouette lagging behind her would still darken the pixel and fail
    // the comparison. The margin of 60 is over the sum of three channels, about 20 each.
    gl.step(1);
    engine::Color4B petal = gl.readPixel(chest);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, petal.r + petal.g + petal.b - 60)
        << "her half-black shadow darkens the petal over her, and goes with her the next frame";
    model->hideModelShowShadow();
}

TEST_F(ShowEffect, HerSilhouetteIsDrawnAgainOnlyWhenSheChanges) {
    model->changeModelBigOrSmall(Small, Big, false);
    model->showModelShowShadow({}, {});
    gl.step(62);  // closed over her, waiting to open: the decoration stands still
    // She stands still too: nothing of hers updates.
    std::function<void(engine::Node*)> freeze = [&](engine::Node* node) {
        // Pausing goes down through all her children, since hair or wings that kept animating
        // would change her silhouette and cause it to be drawn again.
        node->pause();
        for (engine::Node* child : node->getChildren()) freeze(child);
    };
    freeze(body);
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    // Draw calls of one frame, the silhouette's pass (drawn during the update) included.
    auto frameDrawCalls = [&] {
        // The renderer's counter runs on over all frames, so one frame's cost is the difference
        // around a single step.
        const unsigned before = renderer->getTotalStats().drawCalls;
        gl.step(1);
        return renderer->getTotalStats().drawCalls - before;
    };
    frameDrawCalls();  // the first frame after she stopped still draws her last pose
    const unsigned still = frameDrawCalls();
    // Two equal frames in a row show that the count is steady, so a higher one later can only come
    // from her move.
    EXPECT_EQ(frameDrawCalls(), still);
    const Vec2 chest = body->getBoneWorldPosition("wings");
    const engine::Color4B shaded = gl.readPixel(chest);
    // Three points are enough to count as a change, yet leave the chest point under her shadow, so
    // its colour can still be compared with the earlier one.
    body->setPositionX(body->getPositionX() + 3);
    const unsigned moved = frameDrawCalls();
    EXPECT_GT(moved, still) << "her silhouette is drawn again where she went";
    EXPECT_EQ(frameDrawCalls(), still) << "and kept once she stands still";
    EXPECT_TRUE(test::colorNear(gl.readPixel(chest), shaded, 40)) << "a kept silhouette still shows";
    model->hideModelShowShadow();
}

TEST_F(ShowEffect, HerClipWorksOverAllOfHerAndHerSilhouetteOnlyWhereTheDecorationMeetsHer) {
    model->changeModelBigOrSmall(Small, Big, false);
    // Wings, belt and a skirt piece are put on because they are nodes of their own that can reach
    // beyond her body's box; a clip sized to the body alone would cut them.
    model->changeModelWing(3);
    model->changeModelBelt(5, true);
    ASSERT_TRUE(model->createMoveDressDesign(DressDesign, 2, 1, nullptr, true));
    // The children present before the show are remembered so that a skeleton already in the layout
    // is not mistaken for a decoration.
    const std::vector<engine::Node*> before(layout->getChildren().begin(), layout->getChildren().end());
    model->showModelShowShadow({}, {});
    // Half a second in, the decoration is still closing and already overlaps her.
    gl.step(30);
    const engine::Node* parts[] = {body, model->getHairFront(), model->getHairBack(), model->getWings(),
                                   model->getBeltSprite(), model->getDressDesignVector(DressDesign, 2)->front().get()};
    std::vector<engine::ClippingNode*> clips;
    for (engine::Node* child : layout->getChildren())
        if (auto* clip = dynamic_cast<engine::ClippingNode*>(child)) clips.push_back(clip);
    // One clip is inverted and draws her outside the decoration; the other draws her silhouette
    // inside it.
    ASSERT_EQ(clips.size(), 2u);
    // The decorations the show added (one of them is the clips' stencil): the silhouette shows only
    // inside them.
    engine::Rect stencil;
    for (const engine::Node* child : layout->getChildren())
        if (dynamic_cast<const ZKSkeletonAnimation*>(child) &&
            std::find(before.begin(), before.end(), child) == before.end())
            stencil = child->getBoundingBox();
    ASSERT_GT(stencil.size.width, 0);
    // For upright rectangles two opposite corners suffice: if both lie inside the area, so does
    // the whole box.
    auto holds = [](const engine::Rect& area, const engine::Rect& box) {
        return area.containsPoint({box.getMinX(), box.getMinY()}) && area.containsPoint({box.getMaxX(), box.getMaxY()});
    };
    for (const engine::ClippingNode* clip : clips) {
        ASSERT_TRUE(clip->isVisible()) << "closing over her, the decoration meets her";
        engine::Rect area = clip->getNodeToWorldTransform().apply(clip->getDrawArea());
        for (const engine::Node* part : parts) {
            ASSERT_TRUE(part);
            // A bounding box is given in the parent's space and the clip's draw area in the clip's
            // own, so both are taken to world space before they are compared.
            engine::Rect box = part->getParent()->getNodeToWorldTransform().apply(part->getBoundingBox());
            // The silhouette is visible only inside the decoration, so its clip needs to cover
            // just the overlap. A part that does not meet the decoration ends up with an empty box
            // and is skipped.
            if (!clip->isInverted()) box = box.intersection(stencil);
            if (box.size.width > 0) {
                EXPECT_TRUE(holds(area, box)) << "clip inverted " << clip->isInverted() << ", part at "
                                              << box.getMinX() << ", " << box.getMinY();
            }
        }
    }
    model->hideModelShowShadow();
}

}  // namespace
}  // namespace modeltest
