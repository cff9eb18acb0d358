// LayoutV2PreviewTest.cpp — the library's preview entry the host's `--view` uses: builds the
// layout, loops the animation asked for, names the ones it has, refuses what is not a layout; and
// every real editor export of either version (read from the shared folder of real files beside the
// project, skipped when it is absent) previews and plays each of its animations.
#include "tests/support/SkipOutsideCI.h"
#include "framework/layout/ZKLayoutPreview.h"

#include "framework/layout/ZKActionTimeline.h"
#include "tests/framework/layout_v2/LayoutV2Fixture.h"

#include <filesystem>

namespace layout_v2 {
namespace {

TEST_F(LayoutV2, ThePreviewLoopsTheAnimationAskedForAndNamesTheOthers) {
    folder.write("moving.json",
                 file(screen({node("SpriteObjectData", "s", R"("ActionTag": 1)")}),
                      R"({"Duration": 20, "Timelines": [{"ActionTag": 1, "Property": "Position", "Frames": [
                         {"FrameIndex": 0, "X": 0}, {"FrameIndex": 20, "X": 20}]}]})",
                      R"({"Name": "walk", "StartIndex": 0, "EndIndex": 20}, {"Name": "rest", "StartIndex": 0, "EndIndex": 0})"));
    test::LogLines log;
    engine::Node* preview = velorine_layout_preview("moving.json", "walk");
    ASSERT_TRUE(preview);
    scene->addChild(preview);
    EXPECT_TRUE(log.contains("animations: rest walk"));
    auto* layer = dynamic_cast<ZKLayerJson*>(preview);
    ASSERT_TRUE(layer);
    gl.step(50);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u) << "looping";

    log.clear();
    engine::Node* still = velorine_layout_preview("moving.json", "jump");
    ASSERT_TRUE(still);
    EXPECT_TRUE(log.contains("has no animation jump"));
    EXPECT_EQ(still->getNumberOfRunningActions(), 0u);
}

TEST_F(LayoutV2, ThePreviewRefusesFilesThatAreNoLayout) {
    folder.write("broken.json", "{");
    test::LogLines log;
    for (const char* name : {"missing.json", "broken.json"}) EXPECT_FALSE(velorine_layout_preview(name, "")) << name;
    EXPECT_TRUE(log.contains("cannot load layout"));
}

TEST_F(LayoutV2, EveryRealEditorExportPreviewsAndPlaysEachOfItsAnimations) {
    const std::filesystem::path root = std::filesystem::path(VELORINE_TEST_DATA).parent_path().parent_path() /
                                       ".." / "shared" / "realfiles" / "layouts";
    if (!std::filesystem::is_directory(root)) SKIP_OUTSIDE_CI("no real layouts at " << root);
    test::LogLines log;  // their pictures, fonts and particle files are not there, which is logged
    int layouts = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        if (item.path().extension() != ".json") continue;
        SCOPED_TRACE(item.path().string());
        engine::Node* preview = velorine_layout_preview(item.path().c_str(), "");
        ASSERT_TRUE(preview);
        scene->addChild(preview);
        auto* layer = dynamic_cast<ZKLayerJson*>(preview);
        ASSERT_TRUE(layer);
        std::vector<std::string> names;
        if (ZKActionTimeline* timeline = layer->getActionTimeline())
            for (const auto& entry : timeline->getAnimationInfos()) names.push_back(entry.first);
        for (const std::string& name : names) {
            layer->playAnimation(name.c_str(), true, false, nullptr, {});
            gl.step(30);
        }
        gl.step(2);
        preview->removeFromParent();
        ++layouts;
    }
    EXPECT_GT(layouts, 0);
}

}  // namespace
}  // namespace layout_v2
