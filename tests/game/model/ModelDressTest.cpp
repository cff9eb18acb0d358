// What the princess wears: which picks toggle, the all-in-one dress over the designed dress, the
// slip under them out of sight, hair with its accessories, wings and belt bound to their bones,
// and the make-up that follows her eye and lip frames.
#include "tests/game/model/ModelFixture.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ScreenCapture.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "tests/support/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace modeltest {
namespace {

using engine::Vec2;

// Each pick returns whether the item is worn afterwards. For the coat, 3 gives true, 3 again gives
// false and leaves the number at -1, and 3 once more gives true; for the eye, the second 3 gives
// true and the number stays 3.
TEST_F(ModelTest, PickingTheWornItemAgainTakesOffOnlyWhatToggles) {
    // Style and index are the key under which the model records the item's number; toggles says
    // whether picking the worn item takes it off.
    struct Case {
        const char* name;
        UIStyle style;
        int index;
        std::function<bool(int)> pick;
        bool toggles;
    };
    const Case cases[] = {
        {"coat", DressDesign, 0, [&](int n) { return model->changeModelCoat(n, true); }, true},
        {"sleeve", DressDesign, 1, [&](int n) { return model->changeModelSleeve(n, true); }, true},
        {"belt", DressDesign, 3, [&](int n) { return model->changeModelBelt(n, true); }, true},
        {"eyeBrow", MakeUp, 0, [&](int n) { return model->changeModelEyeBrow(n, true); }, false},
        {"eye", MakeUp, 1, [&](int n) { return model->changeModelEye(n, true); }, false},
        {"eyeShadow", MakeUp, 2, [&](int n) { return model->changeModelEyeShadow(n, true); }, false},
        {"mascara", MakeUp, 3, [&](int n) { return model->changeModelMascara(n, true); }, false},
        {"lip", MakeUp, 4, [&](int n) { return model->changeModelLip(n, true); }, false},
        {"facepaint", MakeUp, 5, [&](int n) { return model->changeModelFacepaint(n); }, true},
        {"hair", DressUp, 0, [&](int n) { return model->changeModelHair(n, true); }, false},
        {"tiara", DressUp, 1, [&](int n) { return model->changeModelTiara(n, true); }, true},
        {"earings", DressUp, 3, [&](int n) { return model->changeModelEarings(n, true); }, true},
        {"necklace", DressUp, 4, [&](int n) { return model->changeModelNecklace(n); }, true},
        {"mask", DressUp, 5, [&](int n) { return model->changeModelMask(n); }, true},
        {"wing", DressUp, 6, [&](int n) { return model->changeModelWing(n); }, true},
        {"dress", DressUp, 7, [&](int n) { return model->changeModelDress(n); }, true},
        {"shoe", DressUp, 8, [&](int n) { return model->changeModelShoe(n); }, true},
    };
    // The model is not rebuilt between cases, so every category is tried with the earlier ones
    // still worn at item 4. The order of the table thus matters: the all-in-one dress, for one, is
    // picked over a designed dress.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.pick(-1)) << c.name << ": -1 does nothing";
        EXPECT_TRUE(c.pick(3)) << c.name;
        EXPECT_EQ(model->getChangeDressInt(c.style, c.index), 3) << c.name;
        EXPECT_EQ(c.pick(3), !c.toggles) << c.name;
        EXPECT_EQ(model->getChangeDressInt(c.style, c.index), c.toggles ? -1 : 3) << c.name;
        EXPECT_TRUE(c.pick(3)) << c.name << ": picked once more it is on again";
        EXPECT_TRUE(c.pick(4)) << c.name << ": another item replaces it";
        EXPECT_EQ(model->getChangeDressInt(c.style, c.index), 4) << c.name;
    }
    // These keys have no single worn number and must read -1. Dress design 2, 4 and 5, for
    // example, hold lists of movable pieces, reached through getDressDesignVector instead.
    for (auto [style, index] : {std::pair{DressDesign, 2}, {DressDesign, 4}, {DressDesign, 5}, {DressUp, 2},
                                {MakeUp, 6}, {DressUp, 9}, {UIStyle(3), 0}})
        EXPECT_EQ(model->getChangeDressInt(style, index), -1) << style << " " << index;
}

TEST_F(ModelTest, TheWornCoatPickedAgainComesOffAndBackWithASparkle) {
    auto sparkles = [&] {
        int count = 0;
        // Sparkles are added to the scene itself, not to her, so only the scene's direct children
        // are counted.
        for (engine::Node* child : scene->getChildren())
            if (dynamic_cast<engine::ParticleSystem*>(child)) ++count;
        return count;
    };
    model->changeModelCoat(7, true);
    EXPECT_EQ(picture(body, "coat"), "game/02_dressDesign/01_coat/coat/coat007.png");
    EXPECT_FALSE(model->changeModelCoat(7, true));
    EXPECT_EQ(picture(body, "coat"), "");
    // The count is taken just before the pick, since sparkles from the first pick may still be
    // there; only the increase of one is checked.
    int before = sparkles();
    EXPECT_TRUE(model->changeModelCoat(7, true));
    EXPECT_EQ(picture(body, "coat"), "game/02_dressDesign/01_coat/coat/coat007.png");
    EXPECT_EQ(sparkles(), before + 1);
    // 150 frames, 2.5 s, outlast the sparkles of every pick above, so the count can be compared
    // with 0 and not with the earlier one.
    gl.advance(150);
    EXPECT_EQ(sparkles(), 0) << "finished sparkles go";
}

// The dress hides the designed one without forgetting it: slots are emptied and nodes made
// invisible, while numbers and pieces are kept. Taking the dress off rebuilds the look from them,
// and a reset discards them.
TEST_F(ModelTest, AnAllInOneDressHidesTheDesignedDressAndGivesItBack) {
    model->changeModelCoat(2, true);
    model->changeModelSleeve(5, true);
    model->changeModelBelt(4, true);
    ASSERT_TRUE(model->createMoveDressDesign(DressDesign, 2, 7, nullptr, true));
    // The raw pointers stay good through the dress going on and off because the model keeps hiding
    // and showing the same pieces. After resetPlayerDress the skirt list is empty, so skirtPiece
    // must not be used below that call.
    ZKSprite* skirtPiece = model->getDressDesignVector(DressDesign, 2)->front().get();
    ASSERT_TRUE(model->createMoveDressDesign(DressDesign, 4, 3, nullptr, true));
    ZKSprite* decoration = model->getDressDesignVector(DressDesign, 4)->front().get();

    EXPECT_TRUE(model->changeModelDress(6));
    EXPECT_TRUE(model->isShowModelAllInOneDress());
    EXPECT_EQ(picture(body, "dress"), "game/04_dressUp/08_dress/dress/dress006.png");
    EXPECT_EQ(picture(body, "coat"), "");
    EXPECT_EQ(picture(body, "sleeve"), "");
    EXPECT_FALSE(model->getBeltSprite()->isVisible());
    EXPECT_FALSE(skirtPiece->isVisible());
    EXPECT_TRUE(decoration->isVisible()) << "decorations stay";
    EXPECT_EQ(model->getChangeDressInt(DressDesign, 0), 2) << "numbers stay";
    EXPECT_EQ(model->getChangeDressInt(DressDesign, 1), 5);

    // Picking the worn dress again takes it off, and the coat and sleeve pictures come back from
    // the numbers checked above.
    EXPECT_FALSE(model->changeModelDress(6));
    EXPECT_FALSE(model->isShowModelAllInOneDress());
    EXPECT_EQ(picture(body, "dress"), "");
    EXPECT_EQ(picture(body, "coat"), "game/02_dressDesign/01_coat/coat/coat002.png");
    EXPECT_EQ(picture(body, "sleeve"), "game/02_dressDesign/02_sleeve/sleeve/sleeve005.png");
    EXPECT_TRUE(model->getBeltSprite()->isVisible());
    EXPECT_TRUE(skirtPiece->isVisible());

    // The reset is done with the dress on, the harder case: it must end the all-in-one state and
    // also clear the designed dress hidden beneath it, or that would reappear.
    model->changeModelDress(6);
    model->resetPlayerDress();
    EXPECT_FALSE(model->isShowModelAllInOneDress());
    EXPECT_EQ(model->getChangeDressInt(DressDesign, 0), -1);
    EXPECT_EQ(model->getChangeDressInt(DressDesign, 1), -1);
    EXPECT_EQ(model->getChangeDressInt(DressDesign, 3), -1);
    EXPECT_EQ(model->getBeltSprite(), nullptr);
    EXPECT_TRUE(model->getDressDesignVector(DressDesign, 2)->empty());
    EXPECT_EQ(model->getDressDesignVector(DressDesign, 4)->size(), 1u) << "decorations are not the dress";
    EXPECT_EQ(picture(body, "dress"), "");
}

// Her body picture with every pixel of the slip she wears under everything painted pure blue:
// what is neither skin (orange hues) nor outline (grey).
engine::Texture2D* bodyWithBlueSlip(int princess) {
    char file[64];
    std::snprintf(file, sizeof file, "/game/01_character/body/body%02d.png", princess);
    engine::RefPtr<engine::Image> image(new engine::Image());
    // A new object starts with one reference and the RefPtr adds its own; giving up the first
    // leaves the RefPtr as sole owner, which frees the image on return.
    image->release();
    EXPECT_TRUE(image->initWithImageFile(std::string(VELORINE_ASSETS) + file, true));
    uint8_t* p = image->getData();
    for (int i = 0; i < image->getWidth() * image->getHeight(); ++i, p += 4) {
        // Pixels less than half opaque are left alone: divided by a small alpha, their few colour
        // steps would give an unreliable hue.
        if (p[3] < 128) continue;
        // The stored channels are multiplied by alpha, so they are divided by it to get the real
        // colour: a stored 100 at alpha 200 is 127.5.
        const float r = p[0] * 255.f / p[3], g = p[1] * 255.f / p[3], b = p[2] * 255.f / p[3];
        const float high = std::max({r, g, b}), low = std::min({r, g, b});
        // A spread under 8 % of the brightest channel counts as grey. With 100, 98 and 95 the
        // spread is 5 and the limit 8, so the pixel is taken for outline and kept.
        if (high - low < 0.08f * high) continue;
        // This is the usual hue in degrees, with red at 0, green at 120 and blue at 240, measured
        // from the strongest channel. A red with more blue than green comes out negative and is
        // wrapped: 200, 100, 150 gives -30, thus 330.
        float hue = high == r   ? 60 * (g - b) / (high - low)
                    : high == g ? 120 + 60 * (b - r) / (high - low)
                                : 240 + 60 * (r - g) / (high - low);
        if (hue < 0) hue += 360;
        // Hue is a circle, so the shorter way round to 20 counts. Hue 350 is 30 away and stays as
        // skin; hue 330 is 50 away and is painted.
        const float fromOrange = std::min(std::fabs(hue - 20), 360 - std::fabs(hue - 20));
        // Blue is set to alpha, not to 255, because that is full blue for a pixel whose channels
        // are multiplied by alpha; its opacity stays unchanged.
        if (fromOrange > 45) p[0] = p[1] = 0, p[2] = p[3];
    }
    auto* texture = new engine::Texture2D();
    texture->initWithData(image->getData(), engine::Texture2D::PixelFormat::RGBA8888, image->getWidth(),
                          image->getHeight(), true);
    // The caller holds no reference of its own and must not release the texture; it has to be put
    // to use before the autorelease pool is emptied.
    texture->autorelease();
    return texture;
}

// Every coat and dress is worn in turn by every princess over a body whose slip is painted blue,
// and the screen below the waist is searched for that blue. A new item beyond the counts in the
// table is not covered until its count is raised.
TEST_F(ModelTest, NoCoatOrDressLetsHerSlipShowBelowTheWaist) {
    struct Category {
        const char* name;
        int items;
        std::function<void(int)> wear;
    };
    // Coats go first, so the dresses are tried with coat 50 still recorded. A worn dress hides the
    // coat, so it has to cover the slip by itself.
    const Category categories[] = {{"coat", 50, [&](int n) { model->changeModelCoat(n, false); }},
                                   {"dress", 20, [&](int n) { model->changeModelDress(n); }}};
    for (int princess : {1, 2, 3}) {
        build(princess);
        // The body slot's picture is replaced after each build, because build sets up a princess
        // with her own picture again.
        body->setSlotTexture("body", bodyWithBlueSlip(princess), false);
        model->changeModelBigOrSmall(Small, Big, false);
        body->stopAllActions();  // no floating: the waist stays where it is measured
        gl.step();
        for (const Category& category : categories) {
            // Failing numbers are collected and compared once at the end, so one run names every
            // item that shows the slip and not just the first.
            std::vector<int> showing;
            for (int n = 1; n <= category.items; ++n) {
                category.wear(n);
                const float waist = body->getBoneWorldPosition("belt").y;
                engine::RefPtr<engine::Image> screen(engine::captureScreen());
                ASSERT_TRUE(screen);
                // The frame is the design at 1:1, top row first.
                int blue = 0;
                // World y counts up from the bottom and image rows down from the top, hence the
                // subtraction. With a design height of 1363 and the waist at 700, the search
                // begins at row 664, just below it.
                for (int row = int(gl.kDesignHeight - waist) + 1; row < screen->getHeight(); ++row)
                    for (int x = 0; x < screen->getWidth(); ++x) {
                        const engine::Color4B c = test::pixelOf(*screen, x, row);
                        // The limits are looser than pure blue so that slightly blended pixels
                        // count too; each match adds 1.
                        blue += c.b > 200 && c.r < 60 && c.g < 60;
                    }
                if (blue > 0) showing.push_back(n);
            }
            EXPECT_EQ(showing, std::vector<int>{}) << "princess " << princess << ", " << category.name;
        }
    }
}

// Tiara, mask and right earring hang in slots of the front hair and the left earring in one of the
// back hair, so new hair would lose them. With effect they are put on the new hair from their
// numbers; without it the slots stay empty and only the numbers remain.
TEST_F(ModelTest, HairPutsBackTiaraEarringsAndMaskOnlyWithEffect) {
    model->changeModelTiara(2, true);
    model->changeModelEarings(3, true);
    model->changeModelMask(4);
    const std::string tiara = "game/04_dressUp/02_tiara/tiara/tiara002.png";
    const std::string mask = "game/04_dressUp/06_mask/mask/mask004.png";

    model->changeModelHair(9, true);
    EXPECT_EQ(picture(model->getHairFront(), "tiara"), tiara);
    EXPECT_EQ(picture(model->getHairBack(), "earingsL"), "game/04_dressUp/04_earings/earingsL/earingsL003.png");
    EXPECT_EQ(picture(model->getHairFront(), "earingsR"), "game/04_dressUp/04_earings/earingsR/earingsR003.png");
    EXPECT_EQ(picture(model->getHairFront(), "mask"), mask) << "the worn mask stays on";
    EXPECT_EQ(picture(model->getHairBack(), "hair009_01"), "hair009_01") << "hair 9 uses skin 9";

    model->changeModelHair(13, false);
    EXPECT_EQ(picture(model->getHairFront(), "tiara"), "");
    EXPECT_EQ(picture(model->getHairFront(), "earingsR"), "");
    EXPECT_EQ(model->getChangeDressInt(DressUp, 1), 2) << "the numbers stay";
    // Hair numbers and skin numbers part here: hair 13 has no skin of its own number, so the parts
    // to look for are those of hair002.
    EXPECT_EQ(picture(model->getHairBack(), "hair002_01"), "hair002_01") << "hair 13 uses skin 2";
    EXPECT_EQ(picture(model->getHairBack(), "hair009_01"), "") << "the old skin is gone";
}

// Wings and belt are separate nodes placed on a bone of her skeleton. They are compared in world
// space, so her scale in each size is part of the check.
TEST_F(ModelTest, WingsAndBeltFollowTheirBonesThroughAnimationAndSizeChanges) {
    model->changeModelWing(3);
    model->changeModelBelt(2, true);
    ZKSkeletonAnimation* wings = model->getWings();
    ZKSprite* belt = model->getBeltSprite();
    ASSERT_TRUE(wings);
    ASSERT_TRUE(belt);
    EXPECT_EQ(wings->getParent(), body);
    EXPECT_EQ(wings->getLocalZOrder(), -1) << "behind her";
    EXPECT_EQ(wings->getPlayingAnimationName(0), "aniIdle");
    // Big comes last because she starts big: that way each step is a real change, as asking for
    // the current size does nothing.
    for (ModelSize size : {Small, Small02, Big}) {
        model->changeModelBigOrSmall(size, model->getModelSize(), false);
        model->playModelAni("aniHappy01", false, 0, true);
        // The comparison is made after every single frame, since something trailing its bone by a
        // frame would look right again once she stands still.
        for (int frame = 0; frame < 20; ++frame) {
            gl.advance(1);
            EXPECT_NEAR(world(wings).x, body->getBoneWorldPosition("wings").x, 0.5f) << size;
            EXPECT_NEAR(world(wings).y, body->getBoneWorldPosition("wings").y, 0.5f) << size;
            EXPECT_NEAR(world(belt).y, body->getBoneWorldPosition("belt").y, 0.5f) << size;
        }
    }
    // Taking the wings off makes the model drop them; without this reference the parent check at
    // the end could read a freed node.
    engine::RefPtr<engine::Node> keepWings(wings);  // looked at after the model lets them go
    EXPECT_FALSE(model->changeModelWing(3));
    EXPECT_EQ(model->getWings(), nullptr);
    EXPECT_EQ(wings->getParent() == body, false);
}

// The nodes under `node` in the order they are drawn: children below z-order 0, the node, the rest.
void collectDrawOrder(engine::Node* node, std::vector<const engine::Node*>& order) {
    // Children added or reordered since the last frame may not be in z-order yet, so they are
    // sorted before the list is read.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    // One index runs through both loops: the first stops at the first child with z-order 0 or
    // more, and the second goes on from there after the node itself. Wings at -1 and front hair at
    // 500 thus give wings, body, front hair.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(children[i], order);
    order.push_back(node);
    for (; i < children.size(); ++i) collectDrawOrder(children[i], order);
}

// Back to front: wings, her long back hair, a light, her body, her front hair. A light picked
// earlier and wings changed later must not change that.
TEST_F(ModelTest, WingsLieBehindHerBackHairAndLightsBetweenHairAndBody) {
    // The light is picked first on purpose, so that both pairs of wings arrive after it. Wings and
    // back hair share z-order -1, which alone does not settle which of them lies behind.
    ASSERT_TRUE(model->createMoveDressDesign(DressDesign, 5, 1, nullptr, true));
    const engine::Node* light = model->getDressDesignVector(DressDesign, 5)->front().get();
    // The second round replaces worn wings, which must land behind the back hair just as the first
    // pair did.
    for (int wing : {2, 5}) {
        model->changeModelWing(wing);
        ASSERT_TRUE(model->getWings());
        std::vector<const engine::Node*> order;
        collectDrawOrder(body, order);
        // The place is the index in drawing order, so a smaller one lies further back.
        auto place = [&](const engine::Node* node) { return std::find(order.begin(), order.end(), node) - order.begin(); };
        EXPECT_LT(place(model->getWings()), place(model->getHairBack())) << "wings " << wing;
        EXPECT_LT(place(model->getHairBack()), place(light)) << "wings " << wing;
        EXPECT_LT(place(light), place(body)) << "wings " << wing;
        EXPECT_LT(place(body), place(model->getHairFront())) << "wings " << wing;
    }
}

// The animation's eye and lip events change the frame the model reports, and make-up has to show
// the picture for that frame. Frame 1 is the rest frame. The helpers wait for those events instead
// of counting on fixed times.
class MakeUpFrames : public ModelTest {
protected:
    // Runs her idle from its start until the left eye leaves its rest frame.
    void stepIntoBlink() {
        model->playModelAni("aniIdle", true, 0, true);
        // The limit of 180 frames, 3 s, makes an idle without a blink fail instead of running
        // forever. The loop stops on the first frame that differs from 1, so the tests continue in
        // the middle of the blink.
        for (int frame = 0; frame < 180 && model->getEyeLFrame() == 1; ++frame) gl.advance(1);
        ASSERT_NE(model->getEyeLFrame(), 1) << "no blink";
    }
    void stepOutOfBlink() {
        // The end is read from the running eye event, not from the frame number. Both helpers
        // return void because gtest's ASSERT macros need that.
        for (int frame = 0; frame < 60 && model->isPlayingAniEvent("eyeL"); ++frame) gl.advance(1);
        ASSERT_FALSE(model->isPlayingAniEvent("eyeL"));
    }
};

// The eye's frame picks the folder and the item number the file: with the left eye at frame 2, eye
// shadow 4 is eyeShadowL2/modle01/eyeShadowL004.png. Left and right are read separately, each from
// its own eye.
TEST_F(MakeUpFrames, EyeShadowAndMascaraFollowEveryBlinkFrame) {
    model->changeModelEyeShadow(4, false);
    model->changeModelMascara(6, false);
    stepIntoBlink();
    char expected[160];
    std::snprintf(expected, sizeof expected, "game/03_makeUp/03_eyeShadow/eyeShadow/eyeShadowL%i/modle01/eyeShadowL004.png",
                  model->getEyeLFrame());
    EXPECT_EQ(picture(body, "eyeShadowL"), expected);
    std::snprintf(expected, sizeof expected, "game/03_makeUp/04_mascara/mascara/mascaraR%i/modle01/mascaraR006.png",
                  model->getEyeRFrame());
    EXPECT_EQ(picture(body, "mascaraR"), expected);
    stepOutOfBlink();
    EXPECT_EQ(picture(body, "eyeShadowL"), "game/03_makeUp/03_eyeShadow/eyeShadow/eyeShadowL1/modle01/eyeShadowL004.png");
}

// A pick during a blink records its number at once but leaves the picture alone; the next eye
// event then draws the new item in its own frame. Changing the picture right away would put an
// open-eye shadow on a half-closed lid.
TEST_F(MakeUpFrames, EyeShadowChosenMidBlinkShowsFromTheNextEyeEvent) {
    model->changeModelEyeShadow(2, false);
    stepIntoBlink();
    const std::string during = picture(body, "eyeShadowL");
    model->changeModelEyeShadow(9, true);
    EXPECT_EQ(picture(body, "eyeShadowL"), during) << "the closing lid keeps its frame";
    EXPECT_EQ(model->getChangeDressInt(MakeUp, 2), 9);
    stepOutOfBlink();
    EXPECT_EQ(picture(body, "eyeShadowL"), "game/03_makeUp/03_eyeShadow/eyeShadow/eyeShadowL1/modle01/eyeShadowL009.png");
}

TEST_F(MakeUpFrames, LipsTalkWithHerReactions) {
    model->changeModelLip(5, false);
    model->playModelAni("aniHappy01", false, 0, true);
    bool talked = false;
    for (int frame = 0; frame < 120; ++frame) {
        gl.advance(1);
        // The rest frame is passed over, so the check covers only frames where her mouth moves: at
        // lip frame 3, lip 5 must be lip3/lip005.png.
        if (model->getLipFrame() == 1) continue;
        talked = true;
        char expected[96];
        std::snprintf(expected, sizeof expected, "game/03_makeUp/05_lip/lip/lip%i/lip005.png", model->getLipFrame());
        EXPECT_EQ(picture(body, "lip"), expected);
    }
    // Without this the test would pass even if her lips never moved, as the loop would then have
    // compared nothing.
    EXPECT_TRUE(talked);
    EXPECT_FALSE(model->isPlayingAniEvent("unknown"));
}

}  // namespace
}  // namespace modeltest
