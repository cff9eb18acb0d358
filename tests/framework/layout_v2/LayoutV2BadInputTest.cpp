// LayoutV2BadInputTest.cpp — bad version-2 layouts are logged and skipped while the rest loads
// (malformed and truncated files, wrong member types, missing pictures, garbage timelines), and
// every version-2 layout of the generated asset pack loads and plays without a warning.
#include "tests/support/SkipOutsideCI.h"
#include "tests/framework/layout_v2/LayoutV2Fixture.h"

#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "framework/touch/ZKSprite.h"

#include <filesystem>

namespace layout_v2 {
namespace {

// Feeds damaged, unusual and very deep version-2 layouts to the reader, then loads the layouts of
// the asset pack. The texts are put together from small helpers, and this sprite named good is
// planted in many of them: finding it afterwards shows that a fault cost only its own part. Where
// a log is captured, it is made anew for each load, so its lines belong to one layout. Loaded
// layers are also played and stepped in the table and pack tests, because bad timeline data may
// only matter once it runs.
const std::string kGoodSprite = node("SpriteObjectData", "good", fileData("FileData", "pic.png"));

TEST_F(LayoutV2, BadFilesGiveAnEmptyLayerOrLoseOnlyTheirBadParts) {
    // A valid layout, which the truncated rows cut at half its length and just before its last
    // character.
    const std::string whole = file(screen({kGoodSprite, node("SpriteObjectData", "second")}));
    struct Case {
        const char* what;
        std::string text;
        bool goodSurvives;
        // Rows that leave this out expect a log line, so only an exception has to be written.
        bool logged = true;
    };
    // The rows go from faults that cost the whole tree to faults in one member or node. In two of
    // them the good sprite carries the bad members itself and must still be built. The row with
    // numbers out of range switches the log check off, as its values have the right type.
    const Case cases[] = {
        {"empty file", "", false},
        {"not JSON", "<xml/>", false},
        {"truncated", whole.substr(0, whole.size() / 2), false},
        {"cut before the last brace", whole.substr(0, whole.size() - 1), false},
        {"root array", "[1, 2]", false},
        {"Content not an object", R"({"Content": 5})", false},
        {"ObjectData an array", R"({"Content": {"Content": {"ObjectData": []}}})", false},
        {"Children an object", file(R"({"ctype": "LayerObjectData", "Name": "root", "Children": {"a": 1}})"), false},
        {"children that are not objects", file(screen({"1", "\"text\"", "null", "[]", kGoodSprite})), true},
        {"wrong member types",
         file(screen({node("SpriteObjectData", "good", fileData("FileData", "pic.png") + R"(, "Tag": "x", "Position": "here",
             "Scale": [1, 2], "AnchorPoint": 3, "Alpha": true, "VisibleForFrame": "no", "CColor": "red", "UserData": 4,
             "Rotation": {}, "FlipX": 1, "BlendFunc": "add", "ActionTag": null)")})),
         true},
        {"a name that is a number", file(screen({R"({"ctype": "SpriteObjectData", "Name": 5})", kGoodSprite})), true},
        {"a path that is not a string", file(screen({node("SpriteObjectData", "odd", R"("FileData": {"Path": 12})"), kGoodSprite})), true},
        {"a missing picture", file(screen({node("SpriteObjectData", "lost", fileData("FileData", "none.png")), kGoodSprite})), true},
        {"numbers out of every range",
         file(screen({node("SpriteObjectData", "good", fileData("FileData", "pic.png") + R"(, "Rotation": 1e300,
             "Position": {"X": 1e39, "Y": -1e39}, "Tag": 1e20, "Alpha": -5, "ActionTag": -1e30,
             "Scale": {"ScaleX": 1e-45, "ScaleY": 0})")})),
         true, false},
        {"a layer with garbage background members",
         file(screen({node("PanelObjectData", "p", R"("ComboBoxIndex": "1", "Size": "big", "FileData": 3, "ClipAble": "yes",
             "Scale9Enable": true, "Scale9Width": -40)"), kGoodSprite})),
         true},
        {"texts with garbage members",
         file(screen({node("TextObjectData", "t", R"("FontSize": -3, "FontResource": {"Path": "none.ttf"},
             "OutlineEnabled": true, "OutlineSize": -9, "LabelText": 5, "IsCustomSize": true, "Size": {"X": -1})"),
                      node("TextBMFontObjectData", "b", R"("LabelBMFontFile_CNB": {"Path": "none.fnt"})"), kGoodSprite})),
         true},
        {"a garbage timeline section",
         file(screen({kGoodSprite}),
              R"({"Duration": 10, "Speed": -2, "Timelines": [5, {"ActionTag": "x", "Frames": 7},
                 {"ActionTag": 1, "Property": "Position", "Frames": [3, {"FrameIndex": -3}, {"FrameIndex": 1e12},
                 {"FrameIndex": 2, "EasingData": {"Type": 999}, "Points": [1, {"X": "a"}]}]},
                 {"ActionTag": 1, "Property": "ActionValue", "Frames": [{"InnerActionType": 4}]},
                 {"ActionTag": 1, "Property": "FileData", "Frames": [{"TextureFile": 3}]}]})",
              R"(7, {"Name": 4}, {"Name": "x", "StartIndex": 9, "EndIndex": 2}, {"Name": "y", "StartIndex": -4})"),
         true},
    };
    for (const Case& c : cases) {
        test::LogLines log;
        ZKLayerJson2x* layer = load(c.text);
        // Even a file that cannot be read gives a layer, only an empty one, so callers get no null
        // for bad content.
        ASSERT_TRUE(layer) << c.what;
        // False only drops the demand for a log line. It does not demand silence.
        if (c.logged) {
            EXPECT_FALSE(log.empty()) << c.what << ": the fault is logged";
        }
        // Checked both ways: a sprite that turns up from a broken file is as wrong as one that is
        // lost.
        EXPECT_EQ(layer->getSubSprite("good") != nullptr, c.goodSurvives) << c.what;
        // Plays on whatever timeline came out of it must not fail either.
        layer->playAllAnimation(true, true, nullptr, {});
        // The garbage timeline row defines x as running from 9 back to 2. In the other rows the
        // name does not exist, and asking for it must do no harm.
        layer->playAnimation("x", false, false, nullptr, {});
        gl.step(3);
        // Takes the layer out of the scene, so later rounds do not step it as well.
        layer->removeFromParent();
    }
}

TEST_F(LayoutV2, AFileWithAByteOrderMarkAndOtherLetterCasesLoads) {
    test::LogLines log;
    // The byte order mark is a literal of its own, so its last hex escape cannot swallow the text
    // after it. The std::string is needed because two literals cannot be joined with +.
    ZKLayerJson2x* layer = load("\xEF\xBB\xBF" + std::string(R"({"content": {"CONTENT": {"objectdata":
        {"ctype": "LayerObjectData", "name": "root", "children": [{"ctype": "SpriteObjectData", "NAME": "s",
         "position": {"x": 3, "y": 4}}]}}}})"));
    ASSERT_TRUE(layer);
    ASSERT_TRUE(layer->getSubSprite("s"));
    EXPECT_EQ(layer->getSubSprite("s")->getPosition(), engine::Vec2(3, 4));
    EXPECT_TRUE(log.empty());
}

TEST_F(LayoutV2, DeeplyNestedNodesLoadWithinTheParsersLimit) {
    std::string tree = kGoodSprite;
    // Each pass wraps the tree so far, so good ends up innermost and n99 outermost. A node adds an
    // object and a Children array, which makes about 200 levels of JSON for 100 nodes.
    for (int depth = 0; depth < 100; ++depth) tree = node("SingleNodeObjectData", "n" + std::to_string(depth), "", {tree});
    ZKLayerJson2x* layer = load(file(screen({tree})));
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->getSubSprite("good"));
    // The 100 wrappers and the good sprite. The root is not counted.
    EXPECT_EQ(layer->getSubNodeCount(), 101);
}

class PackLayouts : public LayoutV2 {
protected:
    void SetUp() override {
        LayoutV2::SetUp();
        if (IsSkipped()) return;
        if (!std::filesystem::exists(std::string(VELORINE_ASSETS) + "/game/json"))
            SKIP_OUTSIDE_CI("no asset pack at " << VELORINE_ASSETS);
        // True puts the pack in front, so its files win over others of the same name.
        engine::FileUtils::getInstance()->addSearchPath(VELORINE_ASSETS, true);
    }
    void TearDown() override {
        ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
        LayoutV2::TearDown();
    }

    // Every .json of the pack whose root has a "Content" member, relative to the pack.
    static std::vector<std::string> layoutFiles() {
        std::vector<std::string> files;
        std::filesystem::path root(VELORINE_ASSETS);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::string relative = std::filesystem::relative(entry.path(), root).string();
            std::unique_ptr<JsonDocument> tree = ZKLayerJson::readJsonFromFile(relative.c_str());
            if (tree && Json_getItem(tree.get(), "Content")) files.push_back(relative);
        }
        return files;
    }
};

TEST_F(PackLayouts, EveryLayoutLoadsAndPlaysEveryAnimationWithoutAWarning) {
    std::vector<std::string> files = layoutFiles();
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(files.empty());
    for (const std::string& name : files) {
        test::LogLines log;
        ZKLayerJson2x* layer = ZKLayerJson2x::create(name.c_str());
        ASSERT_TRUE(layer) << name;
        scene->addChild(layer);
        EXPECT_GT(layer->getSubNodeCount(), 0) << name;
        // A layout without animations may have no timeline, and then loading is all that is
        // tested.
        if (ZKActionTimeline* timeline = layer->getActionTimeline()) {
            for (const auto& [range, info] : timeline->getAnimationInfos()) {
                EXPECT_TRUE(layer->playAnimation(range.c_str(), true, false, nullptr, {})) << name << " " << range;
                // A range from 0 to 30 gives 32 steps, one for each of its 31 frames and one more.
                gl.step(info.endIndex - info.startIndex + 2);
            }
        }
        // Checked after playing, so a warning from an animation fails the layout just as one from
        // loading does.
        EXPECT_TRUE(log.empty()) << name << " logged something";
        layer->removeFromParent();
    }
}

}  // namespace
}  // namespace layout_v2
