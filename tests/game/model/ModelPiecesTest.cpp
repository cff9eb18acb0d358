// Free pieces with real fingers through the view: dragged out of a thumbnail wired as the
// dressing scene wires it, dropped on her (bound to the category's bone, staying there through
// her animations and size changes) or beside her (thrown away), picked up on their paint, mirrored
// by a tap, pinched; and the count limits with their messages.
#include "tests/game/model/ModelFixture.h"

#include "app/ConfigTables.h"
#include "framework/platform/ZKBridgeTransport.h"
#include "framework/platform/ZKUtils.h"
#include "game/ModelCategories.h"

#include <cmath>
#include <memory>

namespace modeltest {
namespace {

using engine::Vec2;

// Keeps the texts the game asks the Java side to show.
class MessageTransport : public ZKBridgeTransport {
public:
    // The transport only borrows the vector, so the test that installs it must keep the vector
    // alive until the transport is taken out again.
    explicit MessageTransport(std::vector<std::string>* shown) : _shown(shown) {}
    void actionVoid(int, const std::string&) override {}
    // Just the parameter text is kept; the two numbers are dropped and no answer is sent back
    // through the callback.
    void actionVoidCallback(int, int, const std::string& param) override { _shown->push_back(param); }
    std::string actionRetString(int, const std::string&) override { return {}; }

private:
    std::vector<std::string>* _shown;
};

// Gestures run in one path here: the finger moves a thumbnail, the thumbnail's callbacks ask the
// model for a piece and pass the moves on to it, and the release drops it. The callbacks share the
// dragging flag. Tests that need no drag attach pieces directly through the model.
class FreePieces : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it is asked again here,
        // before the model and body are used; in a skipped test they are still null.
        if (IsSkipped()) return;
        // Standing as in dress design with the panel open, where the drop areas are.
        model->changeModelBigOrSmall(Small, Big, false);
        // Whatever action is still running on the body is ended first, so that none can overwrite
        // the shift of 60 points to the left set next.
        body->stopAllActions();
        body->setPositionX(body->getPositionX() - 60);
    }

    // A thumbnail of the panel at `at`, wired as the dressing scene wires the second list.
    ZKSprite* thumbnail(UIStyle style, int index, int n, Vec2 at) {
        // Order 2000 puts the thumbnail above the model, which the fixture adds to the same scene
        // at 100.
        ZKSprite* thumb = addSprite(at, {120, 120}, scene, 2000);
        thumb->setMoveAble(true);
        // The callbacks outlive this call, so style, index and n are captured by copy, while
        // dragging is reached through the fixture and stays common to both.
        thumb->setOnWillMoveTo([=, this](engine::Node*, ZKTouchEvent* touch) {
            // The first move that counts as a drag to the left asks for the piece, and later moves
            // carry it. If the model refuses, dragging stays false and the next such move asks
            // again.
            if (dragging) {
                touch->setIsClick(false);
                model->moveDressDesign(touch);
            } else if (touch->isDragOutLeft(20, 50, 10)) {
                touch->setIsClick(false);
                dragging = model->createMoveDressDesign(style, index, n, touch, false);
            }
            return false;
        });
        thumb->setOnTouchEnded([=, this](engine::Node*, ZKTouchEvent*) {
            // A touch that never pulled a piece out has nothing to drop, so the model hears
            // nothing of it.
            if (!dragging) return;
            dragging = false;
            model->dressDesignTouchEnded(style, index);
        });
        return thumb;
    }

    // Moves in equal steps with a frame after each, so that the game sees a real path. From (700,
    // 600) to (330, 420) in 12 steps, each move is about 31 points left and 15 down. The last step
    // already reaches the target, so the release adds no jump.
    void dragFinger(Vec2 from, Vec2 to, int steps = 12) {
        press(from);
        for (int i = 1; i <= steps; ++i) {
            move(from + (to - from) * (float(i) / steps));
            gl.step(1);
        }
        release(to);
        gl.step(1);
    }

    // The piece's place on the body, which stays fixed relative to its bone while she moves.
    Vec2 offsetFromBone(const ZKSprite* piece, const char* bone) {
        // A node's position is relative to its parent, so the difference is meaningful only while
        // the piece is a child of the body.
        return piece->getPosition() - body->getBonePosition(bone);
    }

    // This is the model's own list, not a copy, and it changes as pieces come and go. A plain
    // pointer taken from it does not keep the sprite alive, so tests that look at a piece after
    // its removal hold a RefPtr.
    const std::vector<engine::RefPtr<ZKSprite>>& pieces(UIStyle style, int index) {
        return *model->getDressDesignVector(style, index);
    }

    // True from the moment the model grants a piece until the finger is lifted.
    bool dragging = false;
};

// Measures the distance to the bone once after the drop and compares it in every frame of three
// size changes while an animation has been started, 120 frames in all.
TEST_F(FreePieces, ADraggedPieceDroppedOnHerStaysOnItsBoneThroughAnimationsAndSizes) {
    thumbnail(DressDesign, 2, 7, {700, 600});
    Vec2 drop{330, 420};
    dragFinger({700, 600}, drop);
    // This has to be an assertion that ends the test, since front() on an empty list is undefined.
    ASSERT_EQ(pieces(DressDesign, 2).size(), 1u);
    ZKSprite* piece = pieces(DressDesign, 2).front().get();
    EXPECT_EQ(piece->getSpriteFileName(), "game/02_dressDesign/03_skirtUpper/skirtUpper/skirtUpper007.png");
    EXPECT_EQ(piece->getParent(), body);
    EXPECT_EQ(piece->getLocalZOrder(), 100);
    EXPECT_EQ(model->getMovingPiece(), nullptr);
    EXPECT_NEAR(world(piece).x, drop.x, 1);
    EXPECT_NEAR(world(piece).y, drop.y, 1);

    Vec2 offset = offsetFromBone(piece, "skirt");
    model->playModelAni("aniHappy03", false, 0, true);
    for (ModelSize size : {Small02, Big, Small}) {
        // The second argument is the size she has at that moment, so each change starts from where
        // the one before it ended.
        model->changeModelBigOrSmall(size, model->getModelSize(), true);
        // Checking each frame, not just the last, also catches a piece that trails its bone for a
        // moment and then catches up.
        for (int frame = 0; frame < 40; ++frame) {
            gl.step(1);
            EXPECT_NEAR(offsetFromBone(piece, "skirt").x, offset.x, 0.01f) << size << " " << frame;
            EXPECT_NEAR(offsetFromBone(piece, "skirt").y, offset.y, 0.01f) << size << " " << frame;
        }
    }
}

TEST_F(FreePieces, APieceDroppedBesideHerFallsAndGoes) {
    thumbnail(DressUp, 2, 4, {700, 600});
    // The reference held here keeps the sprite readable after the model and the scene have let go
    // of it.
    engine::RefPtr<ZKSprite> piece;
    press({700, 600});
    // Six moves of 40 points take the finger from x 700 to 460, far enough left for the thumbnail
    // to hand over a piece.
    for (int i = 1; i <= 6; ++i) {
        move({700.f - 40 * i, 600});
        gl.step(1);
    }
    piece = model->getMovingPiece();
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->getSpriteFileName(), "game/04_dressUp/03_flower/flower/flower004.png");
    move({620, 1250});
    gl.step(1);
    EXPECT_NEAR(world(piece.get()).x, 620, 1) << "it follows the finger";
    release({620, 1250});
    gl.step(1);
    // The list and the held piece are checked right after the release, the parent only 24 frames
    // later, because the sprite may stay on screen for its fall.
    EXPECT_TRUE(pieces(DressUp, 2).empty());
    EXPECT_EQ(model->getMovingPiece(), nullptr);
    gl.step(24);
    EXPECT_EQ(piece->getParent(), nullptr) << "gone after its fall";
}

TEST_F(FreePieces, AnAttachedPieceIsMirroredByATapPinchedAndThrownAwayByADrag) {
    // With no touch and a last argument of true, the piece goes straight into the list without
    // being held under a finger.
    ASSERT_TRUE(model->createMoveDressDesign(DressDesign, 4, 5, nullptr, true));
    ZKSprite* piece = pieces(DressDesign, 4).front().get();
    EXPECT_EQ(piece->getLocalZOrder(), 600);
    gl.step(1);
    Vec2 centre = world(piece);

    tap(centre);
    gl.step(1);
    // Mirroring is the sign of the horizontal scale, so its size stays 1.
    EXPECT_FLOAT_EQ(piece->getScaleX(), -1);
    waitMs(400);
    tap(centre);
    gl.step(1);
    EXPECT_FLOAT_EQ(piece->getScaleX(), 1) << "a second tap mirrors it back";
    EXPECT_EQ(piece->getLocalZOrder(), 600) << "back at rest after each touch";
    EXPECT_EQ(model->getMovingPiece(), nullptr);

    waitMs(400);
    constexpr float kQuarter = 192;  // a quarter of the window: 1.5 times the scale
    press(centre - Vec2{12, 0}, 0);
    press(centre + Vec2{12, 0}, 1);
    // The first joint move leaves the fingers 24 points apart and gives the pinch its starting
    // distance. The next widens it to 24 + 192 = 216. The scale follows the growth measured
    // against the window, giving 1.5; the ratio 216 / 24 would give 9.
    moveBoth(centre - Vec2{12, 0}, centre + Vec2{12, 0});
    moveBoth(centre - Vec2{12, 0}, centre + Vec2{12 + kQuarter, 0});
    release(centre + Vec2{12 + kQuarter, 0}, 1);
    release(centre - Vec2{12, 0}, 0);
    gl.step(1);
    EXPECT_NEAR(piece->getScaleX(), 1.5f, 0.01f);
    EXPECT_EQ(pieces(DressDesign, 4).size(), 1u);
    // The offset is taken anew after the pinch, as the check is that the piece keeps to its bone
    // from here on.
    Vec2 offset = offsetFromBone(piece, "skirt");
    gl.step(30);
    EXPECT_NEAR(offsetFromBone(piece, "skirt").x, offset.x, 0.01f) << "bound again after the pinch";

    waitMs(400);
    // Throwing the piece away drops the model's reference, so the test needs its own to read the
    // parent afterwards.
    engine::RefPtr<ZKSprite> kept(piece);
    dragFinger(world(piece), {700, 1250});
    EXPECT_TRUE(pieces(DressDesign, 4).empty());
    gl.step(24);
    EXPECT_EQ(kept->getParent(), nullptr);
}

TEST_F(FreePieces, TwoFingersTurnAnAttachedPieceWhichThenStaysOnHer) {
    ASSERT_TRUE(model->createMoveDressDesign(DressUp, 2, 6, nullptr, true));
    ZKSprite* flower = pieces(DressUp, 2).front().get();
    gl.step(1);
    // The first finger rests 10 points left of the centre and serves as the pivot. The second
    // circles it at a constant 20 points, starting 10 points right of the centre, so the distance
    // never changes and only the turn can act.
    Vec2 first = world(flower) - Vec2{10, 0};
    auto at = [&](float degrees) {
        float radians = degrees * 3.14159265f / 180;
        return first + Vec2{20 * std::cos(radians), 20 * std::sin(radians)};
    };
    press(first, 0);
    press(at(0), 1);
    moveBoth(first, at(0));   // distance
    moveBoth(first, at(10));  // first angle
    moveBoth(first, at(40));  // 30 degrees counter-clockwise
    release(at(40), 1);
    release(first, 0);
    gl.step(1);
    // The turn counts from the first angle seen, 40 - 10 = 30 degrees. Rotation grows clockwise,
    // so 30 degrees counter-clockwise reads as 360 - 30 = 330.
    EXPECT_NEAR(flower->getRotation(), 330, 0.01f);
    // The sign only tells whether the flower is mirrored, so the size is compared without it.
    EXPECT_NEAR(std::fabs(flower->getScaleX()), 1, 0.01f) << "the same finger distance keeps the size";
    EXPECT_EQ(model->getMovingPiece(), nullptr);
    EXPECT_EQ(flower->getLocalZOrder(), 600);
    Vec2 offset = offsetFromBone(flower, "flower");
    model->playModelAni("aniHappy02", false, 0, true);
    gl.step(40);
    EXPECT_NEAR(offsetFromBone(flower, "flower").x, offset.x, 0.01f);
    EXPECT_NEAR(offsetFromBone(flower, "flower").y, offset.y, 0.01f);
}

TEST_F(FreePieces, AnotherItemOfTheSameCategoryWhileHoldingAPieceOnlyChangesItsPicture) {
    // A last argument of false leaves the piece held: it is the moving piece and is not yet in the
    // category's list.
    ASSERT_TRUE(model->createMoveDressDesign(DressDesign, 4, 3, nullptr, false));
    ZKSprite* held = model->getMovingPiece();
    ASSERT_TRUE(held);
    EXPECT_TRUE(pieces(DressDesign, 4).empty()) << "not attached yet";
    ASSERT_TRUE(model->createMoveDressDesign(DressDesign, 4, 8, nullptr, false));
    EXPECT_EQ(model->getMovingPiece(), held);
    EXPECT_EQ(held->getSpriteFileName(), "game/02_dressDesign/05_decoration/decoration/decoration008.png");
    ASSERT_TRUE(model->createMoveDressDesign(DressDesign, 2, 1, nullptr, false));
    EXPECT_NE(model->getMovingPiece(), held) << "another category makes a new piece";
}

TEST_F(FreePieces, TouchesOnTransparentPixelsPassThrough) {
    ASSERT_TRUE(model->createMoveDressDesign(DressDesign, 4, 2, nullptr, true));
    ZKSprite* piece = pieces(DressDesign, 4).front().get();
    gl.step(1);
    engine::Size size = piece->getContentSize();
    // One point inside the top left corner, so the tap lies within the sprite's rectangle and only
    // the transparency there can turn it away.
    Vec2 corner = piece->convertToWorldSpace({1, size.height - 1});
    tap(corner);
    gl.step(1);
    EXPECT_FLOAT_EQ(piece->getScaleX(), 1) << "a corner outside the painted piece does not pick it up";
}

// Each category has its own list and limit. Nothing is removed between the cases, so she carries
// 35 + 50 + 40 + 50 = 175 pieces at the end, and a full category does not block the next one.
TEST_F(FreePieces, EachFullCategoryRefusesTheNextPieceWithItsMessage) {
    std::vector<std::string> shown;
    ZKUtils::setBridgeTransport(std::make_unique<MessageTransport>(&shown));
    struct Case {
        UIStyle style;
        int index, limit;
        const char* message;
    };
    for (Case c : {Case{DressDesign, 2, 35, "FullDressText"}, Case{DressDesign, 4, 50, "FullDecorateText"},
                   Case{DressDesign, 5, 40, "FullLightText"}, Case{DressUp, 2, 50, "FullFlowerText"}}) {
        for (int i = 0; i < c.limit; ++i) ASSERT_TRUE(model->createMoveDressDesign(c.style, c.index, 1, nullptr, true));
        EXPECT_TRUE(model->isCountLimit(c.style, c.index));
        shown.clear();
        // Lets the 500 ms pause between messages run out, so that the message of the category
        // before cannot swallow this one.
        waitMs(600);
        EXPECT_FALSE(model->createMoveDressDesign(c.style, c.index, 1, nullptr, true)) << c.message;
        // The second refusal follows at once and must stay silent, which is why one message is
        // expected below.
        EXPECT_FALSE(model->createMoveDressDesign(c.style, c.index, 1, nullptr, true)) << c.message;
        EXPECT_EQ(pieces(c.style, c.index).size(), size_t(c.limit));
        ASSERT_EQ(shown.size(), 1u) << c.message << ": told once within 500 ms";
        // The text is searched for within the parameter, so whatever else the parameter holds does
        // not matter.
        EXPECT_NE(shown[0].find(ConfigDataTemplate<PrincessTalk>::Tem(c.message)->text), std::string::npos);
    }
    EXPECT_FALSE(model->isCountLimit(DressDesign, 0)) << "categories without a list are never full";
    model->removeAllVectorThing();
    EXPECT_TRUE(pieces(DressUp, 2).empty());
    EXPECT_FALSE(model->isCountLimit(DressDesign, 2));
    // The transport points at the local vector, so it is removed before the vector goes out of
    // scope.
    ZKUtils::setBridgeTransport(nullptr);
}

TEST_F(FreePieces, LightsBreatheAndLieBehindHer) {
    ASSERT_TRUE(model->createMoveDressDesign(DressDesign, 5, 3, nullptr, true));
    ZKSprite* light = pieces(DressDesign, 5).front().get();
    EXPECT_EQ(light->getLocalZOrder(), -3);
    EXPECT_TRUE(light->getActionByTag(ModelLayer::kBreatheLightActionTag));
    gl.step(60);
    // This samples the fade at one moment, 60 frames after the light was attached; a different
    // rhythm of the breathing could change the result.
    EXPECT_LT(light->getOpacity(), 200);
    model->setAllLightEnabled(false);
    EXPECT_FALSE(light->isEnabled());
    // Lights belong to the dress design pieces as well, so the general switch turns back on what
    // the switch for lights turned off.
    model->setAllDressDesignThingEnabled(true);
    EXPECT_TRUE(light->isEnabled());
}

}  // namespace
}  // namespace modeltest
