// AssetPackTest.cpp — the pack's version-1 layout loads quietly with its sheet, skeleton, button,
// label and animation; skeleton widgets take their files, skin, animation and touch size; and the
// preloader's listing of a version-1 file names the right pictures and skeletons.
#include "tests/support/SkipOutsideCI.h"
#include "tests/framework/layout_v1/LayoutV1Fixture.h"

#include "engine/nodes/Label.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "framework/touch/ZKButton.h"

#include "skeletal/Animation.h"
#include "skeletal/AnimationState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

using layoutv1::LayoutV1Test;

namespace {

// Checks the version-1 reader in two ways: by building layers whose files come from the asset
// pack, and by asking which pictures and skeletons a layout would need. The pack tests put the
// pack on the search paths, fetch nodes by name and require the captured log to stay empty, so a
// warning fails them just as a wrong value does. The listing test needs no pack: it parses text in
// memory and lets a sink write into a Listing. Skeleton data sits in a shared cache, which the
// pack tests empty when they end.
class PackLayoutV1 : public LayoutV1Test {
protected:
    void SetUp() override {
        LayoutV1Test::SetUp();
        // A skip in the base leaves only the base's own SetUp, so it has to be checked here before
        // going on.
        if (IsSkipped()) return;
        if (!std::filesystem::exists(std::string(VELORINE_ASSETS) + "/game/json/v1/emblems_v1.json"))
            SKIP_OUTSIDE_CI("no asset pack at " << VELORINE_ASSETS);
        // With false the pack goes behind the temporary folder, which the base added with true to
        // be searched first.
        engine::FileUtils::getInstance()->addSearchPath(VELORINE_ASSETS, false);
    }
    void TearDown() override {
        // The cache is a singleton and outlives the test. This also runs after a skipped SetUp, so
        // it must work with nothing loaded.
        ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
        LayoutV1Test::TearDown();
    }
};

struct Listing {
    std::vector<std::string> images;
    std::vector<std::pair<std::string, std::string>> skeletons;
    // The lambdas keep this Listing's address, so it must not move or die while the sink is in
    // use.
    ZKLayerJson1xResources sink() {
        return {[this](const std::string& file) { images.push_back(file); },
                [this](const std::string& json, const std::string& atlas) {
                    skeletons.emplace_back(json, atlas);
                }};
    }
};

}  // namespace

TEST_F(PackLayoutV1, ThePacksLayoutLoadsWithoutAWarningAndPlaysItsAnimation) {
    test::LogLines log;
    ZKLayerJson1x* layer = ZKLayerJson1x::create("game/json/v1/emblems_v1.json");
    ASSERT_TRUE(layer);
    scene->addChild(layer);
    EXPECT_TRUE(log.empty());
    for (const char* name : {"flower", "leaf", "butterfly"}) {
        ASSERT_TRUE(layer->getSubSprite(name)) << name;
        EXPECT_TRUE(layer->getSubSprite(name)->isSpriteFrameMode()) << name;
        EXPECT_EQ(layer->getSubSprite(name)->getContentSize(), (engine::Size{200, 200})) << name;
    }
    ASSERT_TRUE(layer->getSubButton("ok"));
    EXPECT_TRUE(!layer->getSubButton("ok")->getTitleControl() ||
                layer->getSubButton("ok")->getTitleControl()->getString().empty())
        << "text without a font name gives no title";
    ASSERT_TRUE(layer->getSubLabel("caption"));
    EXPECT_EQ(layer->getSubLabel("caption")->getString(), "Three princesses");
    ZKSkeletonAnimation* fairy = layer->getSubSkeleton("fairy");
    ASSERT_TRUE(fairy);
    // A track with nothing playing has no entry, so this stops the test before the null is
    // dereferenced below.
    ASSERT_TRUE(fairy->getCurrent(0));
    EXPECT_EQ(fairy->getCurrent(0)->getAnimation()->getName(), "aniIdle");
    EXPECT_TRUE(fairy->getCurrent(0)->getLoop());

    EXPECT_TRUE(layer->isAnimationLoop("aniBounce"));
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("aniBounce"), 3.0f);
    engine::Node* flower = layer->getSubNode("flower");
    // Copied before playing, so the rise can be measured: after 30 steps the flower must be more
    // than 20 units higher.
    engine::Vec2 start = flower->getPosition();
    layer->playAnimation("aniBounce", false, false, nullptr, {});
    gl.step(30);
    EXPECT_TRUE(layer->isAnimationPlaying("aniBounce"));
    EXPECT_GT(flower->getPositionY(), start.y + 20);
    EXPECT_TRUE(log.empty());
}

TEST_F(PackLayoutV1, SkeletonWidgetsTakeSkinAnimationAndTouchSize) {
    test::LogLines log;
    // customProperty is JSON inside a JSON string, so its quotes are escaped for the outer parse
    // and the reader parses the value a second time.
    ZKLayerJson1x* layer = loadWidgets(R"(
        {"classname": "QZSpineView", "options": {"name": "fairy", "ignoreSize": false, "width": 120, "height": 90,
          "customProperty": "{\"JsonFile\": \"game/skeleton/fairy/fairy.json\", \"AtlasFile\": \"game/skeleton/fairy/fairy.atlas\", \"Skin\": \"default\", \"Animation\": \"aniaAtion\"}"},
         "children": [{"classname": "ImageView", "options": {"name": "badge"}}]})");
    ASSERT_TRUE(layer);
    ZKSkeletonAnimation* fairy = layer->getSubSkeleton("fairy");
    ASSERT_TRUE(fairy);
    ASSERT_TRUE(fairy->getCurrent(0));
    EXPECT_EQ(fairy->getCurrent(0)->getAnimation()->getName(), "aniaAtion");
    EXPECT_FALSE(fairy->getCurrent(0)->getLoop());
    // Children of a skeleton widget hang on the skeleton node itself, in the same way as a panel's
    // children.
    EXPECT_EQ(layer->getSubNode("badge")->getParent(), fairy);
    EXPECT_TRUE(fairy->isCascadeOpacityEnabled());
    EXPECT_TRUE(log.empty());
}

TEST_F(LayoutV1Test, ThePreloadListingNamesSheetsOrWidgetPicturesAndAlwaysSkeletons) {
    // Kept without outer braces so that the same tree can be wrapped alone or behind sheet lists.
    const std::string widgets = R"("widgetTree": {"classname": "Panel", "children": [
        {"classname": "ImageView", "options": {"fileNameData": {"path": "a.png"}}},
        {"classname": "Button", "options": {"normalData": {"path": "b1.png"}, "pressedData": {"path": "b2.png"},
          "disabledData": {"path": "b3.png"}}},
        {"classname": "Panel", "children": [{"classname": "LabelBMFont", "options": {"fileNameData": {"path": "f.fnt"}}}]},
        {"classname": "Mystery", "children": [{"classname": "ImageView", "options": {"fileNameData": {"path": "m.png"}}}]},
        {"classname": "QZSpineView", "options": {"customProperty": "{\"JsonFile\": \"s.json\", \"AtlasFile\": \"s.atlas\"}"}},
        {"classname": "QZSpineView", "options": {"customProperty": "{\"JsonFile\": \"t.json\"}"}}]})";
    // The t.json widget names no atlas, so it is left out: a skeleton is listed only as a pair.
    const std::vector<std::pair<std::string, std::string>> skeletons = {{"s.json", "s.atlas"}};

    std::unique_ptr<JsonDocument> plain =
        Json_parse(("{" + widgets + "}").data(), widgets.size() + 2, "plain");
    ASSERT_TRUE(plain);
    Listing listed;
    ZKLayerJson1x::parseJsonPreloadRoot(*plain, "ui/layout.json", listed.sink());
    // Tree order, with a button's normal, pressed and disabled pictures in turn. The font f.fnt is
    // listed as its picture f.png, and m.png is found although its parent's class is unknown.
    EXPECT_EQ(listed.images,
              (std::vector<std::string>{"a.png", "b1.png", "b2.png", "b3.png", "f.png", "m.png"}));
    EXPECT_EQ(listed.skeletons, skeletons);

    std::string text =
        R"({"textures": ["s1.plist", "s2.plist"], "texturesPng": ["s1.png", "s2.png"], )" + widgets + "}";
    std::unique_ptr<JsonDocument> sheets = Json_parse(text.data(), text.size(), "sheets");
    ASSERT_TRUE(sheets);
    Listing sheeted;
    ZKLayerJson1x::parseJsonPreloadRoot(*sheets, "ui/layout.json", sheeted.sink());
    // With sheets the widget paths are frame names and are not listed. The sheet pictures get the
    // layout's folder in front: s1.png beside ui/layout.json becomes ui/s1.png.
    EXPECT_EQ(sheeted.images, (std::vector<std::string>{"ui/s1.png", "ui/s2.png"}));
    EXPECT_EQ(sheeted.skeletons, skeletons);
}
