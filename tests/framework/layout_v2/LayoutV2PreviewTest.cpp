// LayoutV2PreviewTest.cpp — the library's preview entry the host's `--view` uses: builds the
// layout, loops the animation asked for, names the ones it has, refuses what is not a layout.
#include "framework/layout/ZKLayoutPreview.h"

#include "tests/framework/layout_v2/LayoutV2Fixture.h"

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

}  // namespace
}  // namespace layout_v2
