// MalformedTest.cpp — bad version-1 layouts: each is logged, the broken part is skipped and the
// rest of the file still loads; nothing crashes.
#include "tests/framework/layout_v1/LayoutV1Fixture.h"

#include <gtest/gtest.h>

using layoutv1::LayoutV1Test;

namespace {

// A good image "kept" after `broken`, so every case shows that the rest still loads.
const char* const kKept =
    R"({"classname": "ImageView", "options": {"name": "kept", "fileNameData": {"path": "pic/red.png"}}})";

}  // namespace

// Text that cannot be parsed gives null instead of an empty layer, and says so in the log.
TEST_F(LayoutV1Test, UnreadableFilesGiveNoLayer) {
    struct Case {
        const char* what;
        const char* text;
    };
    for (const Case& c :
         {Case{"empty", ""}, Case{"truncated", R"({"widgetTree": {"classname": "Panel", "opt)"},
          Case{"not JSON", "widgetTree = 1"}}) {
        // A fresh log for each case, so a line from an earlier one cannot satisfy the check.
        test::LogLines log;
        EXPECT_EQ(load(c.text), nullptr) << c.what;
        EXPECT_FALSE(log.empty()) << c.what;
    }
    test::LogLines log;
    // Nothing is written under this name, which tests the missing file itself; the log must name
    // the path that was asked for.
    EXPECT_EQ(ZKLayerJson1x::create("no/such/layout.json"), nullptr);
    EXPECT_TRUE(log.contains("no/such/layout.json"));
}

// Each broken widget stands before the good one, so the reader has to get past it to reach "kept".
TEST_F(LayoutV1Test, BrokenWidgetsAreLoggedAndSkippedWhileTheRestLoads) {
    struct Case {
        const char* what;
        const char* broken;  // a child of the root before "kept"
        const char* logged;  // part of the log line
        int indexed;         // entries besides "kept"
    };
    // The counts tell two outcomes apart. A widget that cannot be built is dropped with its whole
    // subtree and counts 0: neither "inner" nor the panel below the skeleton without an atlas is
    // indexed. A widget that only has bad members or a missing picture is still built and counts
    // 1, even the panel whose options are an array and which therefore has no name.
    const Case cases[] = {
        {"unknown class with children", R"({"classname": "CheckBox", "options": {"name": "cb"},
            "children": [{"classname": "ImageView", "options": {"name": "inner"}}]})",
         "CheckBox", 0},
        {"no class", R"({"options": {"name": "nothing"}})", "nothing", 0},
        {"child that is no object", R"(42)", "not a widget", 0},
        {"missing picture", R"({"classname": "ImageView", "options": {"name": "ghost",
            "fileNameData": {"path": "pic/missing.png"}}})",
         "pic/missing.png", 1},
        {"button with a missing picture", R"({"classname": "Button", "options": {"name": "b",
            "normalData": {"path": "pic/missing.png"}}})",
         "pic/missing.png", 1},
        {"skeleton without atlas", R"({"classname": "QZSpineView", "options": {"name": "spine",
            "customProperty": "{\"JsonFile\": \"a.json\"}"}, "children": [{"classname": "Panel", "options": {}}]})",
         "spine", 0},
        {"skeleton with bad custom property", R"({"classname": "QZSpineView", "options": {"name": "spine2",
            "customProperty": "{\"JsonFile\": "}})",
         "spine2", 0},
        {"skeleton files missing", R"({"classname": "QZSpineView", "options": {"name": "spine3",
            "customProperty": "{\"JsonFile\": \"no.json\", \"AtlasFile\": \"no.atlas\"}"}})",
         "spine3", 0},
        {"member of the wrong type", R"({"classname": "ImageView", "options": {"name": "typed", "x": "left",
            "visible": 1, "fileNameData": "pic/red.png"}})",
         "", 1},
        {"options that are no object", R"({"classname": "Panel", "options": [1, 2]})", "", 1},
        {"label alignment out of range", R"({"classname": "Label", "options": {"name": "l", "hAlignment": 9,
            "areaWidth": -5, "areaHeight": 10}})",
         "hAlignment 9", 1},
    };
    for (const Case& c : cases) {
        test::LogLines log;
        ZKLayerJson1x* layer = loadWidgets(std::string(c.broken) + "," + kKept);
        ASSERT_TRUE(layer) << c.what;
        EXPECT_TRUE(layer->getSubSprite("kept")) << c.what;
        // One more than the case's own entries, for "kept".
        EXPECT_EQ(layer->getSubNodeCount(), c.indexed + 1) << c.what;
        // An empty string means the case makes no demand on the wording of the log.
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.what;
        }
        // Takes the layer out of the running scene, so that the cases do not pile up in it.
        layer->removeFromParent();
    }
}

// One bad member must not spoil its neighbours: "x" falls back to 0 while the valid "y" beside it
// is still read.
TEST_F(LayoutV1Test, WrongTypesReadAsTheirDefaults) {
    test::LogLines log;
    ZKLayerJson1x* layer = loadWidgets(R"({"classname": "ImageView", "options": {"name": "typed", "x": "left",
        "y": 5, "visible": 1, "scaleX": null}})");
    ASSERT_TRUE(layer);
    engine::Node* node = layer->getSubNode("typed");
    ASSERT_TRUE(node);
    // The root's anchor is (0, 0), so nothing is added to the coordinates.
    EXPECT_EQ(node->getPosition(), (engine::Vec2{0, 5}));
    // A wrong type is not the same as a missing member: a widget without "visible" is shown, but
    // one with a number there is hidden.
    EXPECT_FALSE(node->isVisible()) << "a boolean written as 1 reads as false";
    EXPECT_FLOAT_EQ(node->getScaleX(), 1);
    EXPECT_FALSE(log.empty());
}

// Faults at the root or in the sections beside it still give a layer, holding whatever could be
// read, and playing its animations must do no harm.
TEST_F(LayoutV1Test, BrokenRootsAndAnimationSectionsLeaveWhatCanBeRead) {
    struct Case {
        const char* what;
        const char* text;
        // All index entries of the layer; there is no "kept" widget in these files.
        int indexed;
    };
    // A root of unknown class still has its children read, so the label "t" counts 1, unlike an
    // unknown class further down, which takes its children with it. The frame numbers 2147483647
    // and -2147483648 lie 4294967295 apart, more than a 32-bit int can hold, so a step's length
    // cannot be worked out in int.
    const Case cases[] = {
        {"widget tree not an object", R"({"widgetTree": [1, 2]})", 0},
        {"root of unknown class",
         R"({"widgetTree": {"classname": "Mystery", "children": [)"
         "{\"classname\": \"Label\", \"options\": {\"name\": \"t\"}}]}}",
         1},
        {"root that is a list",
         R"({"widgetTree": {"classname": "ListView", "options": {"width": 10}, "children": [{"classname": "Label", "options": {"name": "t"}}]}})",
         1},
        {"children not an array", R"({"widgetTree": {"classname": "Panel", "children": {"a": 1}}})", 0},
        {"animation section of wrong types",
         R"({"widgetTree": {"classname": "Panel", "children": [{"classname": "Label", "options": {"name": "t"}}]},
            "animation": {"actionlist": [7, {"name": "x", "actionnodelist": [3, {"name": "t", "actionframelist": [null, {"frameid": "a"}, {"frameid": -10}]}]}]}})",
         1},
        {"sheets of wrong types",
         R"({"textures": [1], "texturesPng": [{}], "widgetTree": {"classname": "Panel"}})", 0},
        {"huge frame numbers",
         R"({"widgetTree": {"classname": "Panel", "children": [{"classname": "Label", "options": {"name": "t"}}]},
            "animation": {"actionlist": [{"name": "x", "unittime": 1e30, "actionnodelist": [{"name": "t", "actionframelist": [{"frameid": 2147483647}, {"frameid": -2147483648}]}]}]}})",
         1},
    };
    for (const Case& c : cases) {
        test::LogLines log;
        ZKLayerJson1x* layer = load(c.text);
        // Even a "widgetTree" that is an array gives a layer, only an empty one; null is kept for
        // files that cannot be parsed.
        ASSERT_TRUE(layer) << c.what;
        EXPECT_EQ(layer->getSubNodeCount(), c.indexed) << c.what;
        // Some faults would show only when the steps run, such as a negative frame or an enormous
        // duration, so the animations are played for two frames before the layer goes.
        layer->playAllAnimation(true, false, nullptr, {});
        gl.step(2);
        layer->stopAllAnimation();
        layer->removeFromParent();
    }
}
