// WidgetsTest.cpp — every widget kind of a version-1 layout is built with its members; the
// members every kind has; children placed from their parent's anchor point; the index and the
// saved properties; sprite sheets.
#include "tests/support/SkipOutsideCI.h"
#include "tests/framework/layout_v1/LayoutV1Fixture.h"

#include "engine/nodes/Label.h"
#include "engine/textures/SpriteFrameCache.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "framework/touch/ZKButton.h"
#include "framework/touch/ZKScrollLayer.h"

#include <gtest/gtest.h>

#include <filesystem>

using layoutv1::LayoutV1Test;

namespace {

// Writes small version-1 layouts as text, loads them and compares the resulting nodes with the
// members in the text. loadWidgets wraps a list of widgets in a root panel with its anchor at (0,
// 0), while the sprite sheet test builds whole files for load, because there the layout's folder
// and root members matter. The layer joins the running scene, and its nodes are then looked up by
// name through getters for their kind. The fixture's pictures differ in size, red 40 x 20 and blue
// 10 x 10, so a content size tells which picture was used or whether the layout's own size won.
constexpr float kTolerance = 1e-4f;

}  // namespace

// A child's x and y count from its parent's anchor point, while a node's position counts from the
// parent's lower left corner. The reader therefore adds the parent's size times its anchor to the
// file's values.
TEST_F(LayoutV1Test, CommonMembersApplyToEveryKindAndArePlacedFromTheParentAnchor) {
    ZKLayerJson1x* layer = loadWidgets(R"(
        {"classname": "Panel", "options": {"name": "box", "width": 200, "height": 100, "x": 300, "y": 400},
         "children": [
          {"classname": "ImageView", "options": {"name": "origin"}},
          {"classname": "ImageView", "options": {"name": "full", "x": -20, "y": 10, "ZOrder": 7, "scaleX": 2,
            "scaleY": 0.5, "anchorPointX": 0, "anchorPointY": 1, "rotation": 30, "tag": 42, "visible": false}}]},
        {"classname": "Label", "options": {"name": "text", "x": 5, "y": 6, "tag": 3}})");
    ASSERT_TRUE(layer);

    // The root's members belong to the layer itself, which is not indexed.
    EXPECT_EQ(layer->getContentSize().width, 768);
    EXPECT_EQ(layer->getAnchorPoint().x, 0);
    // The index answers -1 for a name it does not hold.
    EXPECT_EQ(layer->getSubNodeIndexByKey("root"), -1);
    // A node before its children, siblings in file order.
    ASSERT_EQ(layer->getSubNodeCount(), 4);
    // The first pair fixes the element type as int and const char*, and the bare braces after it
    // are converted to that.
    for (auto [index, name] : {std::pair{0, "box"}, {1, "origin"}, {2, "full"}, {3, "text"}})
        EXPECT_STREQ(layer->getSubKeyByIndex(index), name);

    engine::Node* box = layer->getSubLayer("box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getPosition(), (engine::Vec2{300, 400}));  // the root's anchor is (0, 0)
    engine::Node* origin = layer->getSubSprite("origin");
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->getParent(), box);
    // The file gives no position, so this is the offset alone: 200 * 0.5 = 100 and 100 * 0.5 = 50,
    // from the box's size and its default centre anchor.
    EXPECT_EQ(origin->getPosition(), (engine::Vec2{100, 50}));
    // With no anchor members in the file, a node is anchored at its centre.
    EXPECT_EQ(origin->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(origin->isVisible());

    ZKSprite* full = layer->getSubSprite("full");
    ASSERT_TRUE(full);
    // The same offset of (100, 50) plus the file's (-20, 10). The sprite's own anchor and scale
    // play no part in it.
    EXPECT_EQ(full->getPosition(), (engine::Vec2{80, 60}));
    EXPECT_EQ(full->getLocalZOrder(), 7);
    EXPECT_FLOAT_EQ(full->getScaleX(), 2);
    EXPECT_FLOAT_EQ(full->getScaleY(), 0.5f);
    EXPECT_EQ(full->getAnchorPoint(), (engine::Vec2{0, 1}));
    EXPECT_FLOAT_EQ(full->getRotation(), 30);
    EXPECT_EQ(full->getTag(), 42);
    EXPECT_FALSE(full->isVisible());
    EXPECT_EQ(full->getName(), "full");
    // Saved properties are the file's, with the position where the node ended up.
    EXPECT_EQ(full->getSavedPosition(), (engine::Vec2{80, 60}));
    EXPECT_FLOAT_EQ(full->getSavedScaleX(), 2);
    EXPECT_EQ(full->getSavedZOrder(), 7);
    EXPECT_FLOAT_EQ(full->getSavedRotation(), 30);

    engine::Label* text = layer->getSubLabel("text");
    ASSERT_TRUE(text);
    // The root's anchor of (0, 0) makes the offset zero, so the file's numbers come through
    // unchanged.
    EXPECT_EQ(text->getPosition(), (engine::Vec2{5, 6}));
    EXPECT_EQ(text->getTag(), 3);
    // Every node the layout makes passes colour and opacity on.
    for (const char* name : {"box", "origin", "text"}) {
        EXPECT_TRUE(layer->getSubNode(name)->isCascadeOpacityEnabled()) << name;
        EXPECT_TRUE(layer->getSubNode(name)->isCascadeColorEnabled()) << name;
    }
}

TEST_F(LayoutV1Test, PanelsTakeTheirSizeAndClipOnlyWhenAsked) {
    // The two panels differ only in name and clipAble, so a difference in clipping can come from
    // nothing else.
    ZKLayerJson1x* layer = loadWidgets(R"(
        {"classname": "Panel", "options": {"name": "plain", "width": 120, "height": 80}},
        {"classname": "Panel", "options": {"name": "clipped", "width": 120, "height": 80, "clipAble": true}})");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getSubLayer("plain")->getContentSize(), (engine::Size{120, 80}));
    EXPECT_FALSE(layer->getSubLayer("plain")->isClipAreaEnabled());
    EXPECT_TRUE(layer->getSubLayer("clipped")->isClipAreaEnabled());
}

TEST_F(LayoutV1Test, ImageViewsTakePictureColourOpacityFlipsAndSize) {
    // The second and third views give the same width and height, but only the second turns
    // ignoreSize off.
    ZKLayerJson1x* layer = loadWidgets(R"(
        {"classname": "ImageView", "options": {"name": "natural", "fileNameData": {"path": "pic/red.png"}}},
        {"classname": "ImageView", "options": {"name": "styled", "fileNameData": {"path": "pic/red.png"},
          "colorR": 10, "colorG": 20, "colorB": 30, "opacity": 128, "flipX": true, "flipY": true,
          "ignoreSize": false, "width": 64, "height": 48}},
        {"classname": "ImageView", "options": {"name": "sized only when not ignored", "fileNameData": {"path": "pic/red.png"},
          "width": 64, "height": 48}})");
    ASSERT_TRUE(layer);
    ZKSprite* natural = layer->getSubSprite("natural");
    ASSERT_TRUE(natural);
    EXPECT_EQ(natural->getSpriteFileName(), "pic/red.png");
    // No size is given, so the sprite keeps that of the picture the fixture wrote.
    EXPECT_EQ(natural->getContentSize(), (engine::Size{40, 20}));
    // Missing colour and opacity members leave the sprite white and fully opaque.
    EXPECT_EQ(natural->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(natural->getOpacity(), 255);
    EXPECT_FALSE(natural->isFlippedX());

    ZKSprite* styled = layer->getSubSprite("styled");
    ASSERT_TRUE(styled);
    EXPECT_EQ(styled->getColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_EQ(styled->getOpacity(), 128);
    EXPECT_EQ(styled->getSavedOpacity(), 128);
    EXPECT_TRUE(styled->isFlippedX());
    EXPECT_TRUE(styled->isFlippedY());
    // ignoreSize is false, so the layout's size replaces the picture's 40 x 20.
    EXPECT_EQ(styled->getContentSize(), (engine::Size{64, 48}));
    // A missing ignoreSize counts as true: the 64 x 48 in the file is dropped and the picture's
    // size stays.
    EXPECT_EQ(layer->getSubSprite("sized only when not ignored")->getContentSize(), (engine::Size{40, 20}));
}

TEST_F(LayoutV1Test, ButtonsTakeTheirPicturesAndATitleOnlyWithAFont) {
    ZKLayerJson1x* layer = loadWidgets(R"(
        {"classname": "Button", "options": {"name": "titled", "normalData": {"path": "pic/red.png"},
          "pressedData": {"path": "pic/blue.png"}, "disabledData": {"path": "pic/blue.png"},
          "text": "Go", "fontName": "Arial", "fontSize": 30, "textColorR": 1, "textColorG": 2, "textColorB": 3}},
        {"classname": "Button", "options": {"name": "no font", "normalData": {"path": "pic/red.png"}, "text": "Go"}})");
    ASSERT_TRUE(layer);
    ZKButton* titled = layer->getSubButton("titled");
    ASSERT_TRUE(titled);
    // A button is a sprite too, and both getters must return the same object, not a sprite made
    // beside it.
    EXPECT_EQ(layer->getSubSprite("titled"), titled);
    EXPECT_EQ(titled->getNormalFileName(), "pic/red.png");
    // A new button shows its normal picture. The pressed and disabled ones are 10 x 10, so the
    // size checked next would give away a mix-up.
    EXPECT_EQ(titled->getSpriteFileName(), "pic/red.png");
    EXPECT_EQ(titled->getContentSize(), (engine::Size{40, 20}));
    engine::Label* title = titled->getTitleControl();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "Go");
    // "Arial" is no file here: the system font of that name, at the layout's size.
    EXPECT_EQ(title->getSystemFontName(), "Arial");
    EXPECT_FLOAT_EQ(title->getSystemFontSize(), 30);

    ZKButton* plain = layer->getSubButton("no font");
    ASSERT_TRUE(plain);
    // The text alone is not enough: without fontName the title is either not made or left empty,
    // and both are accepted.
    EXPECT_TRUE(!plain->getTitleControl() || plain->getTitleControl()->getString().empty());
}

TEST_F(LayoutV1Test, LabelsTakeAreaColourFontAlignmentAndText) {
    test::LogLines log;
    // The area and font size have fractions on purpose, to show that they are cut off and not
    // rounded.
    ZKLayerJson1x* layer = loadWidgets(R"(
        {"classname": "Label", "options": {"name": "full", "areaWidth": 300.7, "areaHeight": 80.2, "colorR": 200,
          "colorG": 60, "colorB": 140, "opacity": 100, "fontSize": 44.9, "fontName": "Arial", "hAlignment": 2,
          "vAlignment": 0, "text": "Three princesses"}},
        {"classname": "Label", "options": {"name": "defaults"}},
        {"classname": "Label", "options": {"name": "half area", "areaWidth": 0, "areaHeight": 100, "text": "a"}})");
    ASSERT_TRUE(layer);
    engine::Label* full = layer->getSubLabel("full");
    ASSERT_TRUE(full);
    // 300.7 becomes 300 and 80.2 becomes 80.
    EXPECT_EQ(full->getDimensions(), (engine::Size{300, 80}));
    // The file's opacity does not go into the text colour, whose alpha stays 255. It is set on the
    // node, as the next check shows.
    EXPECT_EQ(full->getTextColor(), (engine::Color4B{200, 60, 140, 255}));
    EXPECT_EQ(full->getOpacity(), 100);
    EXPECT_EQ(full->getSystemFontName(), "Arial");
    EXPECT_FLOAT_EQ(full->getSystemFontSize(), 44);  // truncated, and kept with the system font
    // The alignments are stored as numbers: here 2 is right for hAlignment and 0 is top for
    // vAlignment.
    EXPECT_EQ(full->getHorizontalAlignment(), engine::TextHAlignment::RIGHT);
    EXPECT_EQ(full->getVerticalAlignment(), engine::TextVAlignment::TOP);
    EXPECT_EQ(full->getString(), "Three princesses");
    EXPECT_TRUE(log.empty()) << "a system font name is not an error";

    // An empty label shows the defaults: size 20, centred both ways, white.
    engine::Label* defaults = layer->getSubLabel("defaults");
    ASSERT_TRUE(defaults);
    EXPECT_FLOAT_EQ(defaults->getSystemFontSize(), 20);
    EXPECT_EQ(defaults->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(defaults->getVerticalAlignment(), engine::TextVAlignment::CENTER);
    EXPECT_EQ(defaults->getTextColor(), (engine::Color4B{255, 255, 255, 255}));
    // An area with a zero side is dropped as a whole, so the height of 100 is not kept on its own.
    EXPECT_EQ(layer->getSubLabel("half area")->getDimensions(), (engine::Size{0, 0}));
}

TEST_F(LayoutV1Test, ListsFollowTheirDirectionAndPageViewsSnapToPages) {
    // The first list has no direction, the second has 1 and the page view has 2, which covers the
    // default and both written values. The lists are anchored at (0, 0), so their children's
    // coordinates need no offset.
    ZKLayerJson1x* layer = loadWidgets(R"(
        {"classname": "ScrollView", "options": {"name": "default", "width": 300, "height": 200, "anchorPointX": 0,
          "anchorPointY": 0, "editorClipAble": true},
         "children": [{"classname": "Panel", "options": {"name": "a", "width": 100, "height": 100}}]},
        {"classname": "ListView", "options": {"name": "vertical", "direction": 1, "width": 300, "height": 200,
          "anchorPointX": 0, "anchorPointY": 0},
         "children": [
          {"classname": "Panel", "options": {"name": "first", "width": 100, "height": 100, "x": 50, "y": 190}},
          {"classname": "Panel", "options": {"name": "second", "width": 100, "height": 100, "x": 50, "y": 90}}]},
        {"classname": "PageView", "options": {"name": "pages", "direction": 2, "width": 300, "height": 200}})");
    ASSERT_TRUE(layer);
    ZKScrollLayer* horizontal = layer->getSubScrollLayer("default");
    ASSERT_TRUE(horizontal);
    // A missing direction means horizontal.
    EXPECT_TRUE(horizontal->isHScrollbox());
    EXPECT_FALSE(horizontal->_pageMode);
    // A list takes its clipping from editorClipAble, where a plain panel uses clipAble.
    EXPECT_TRUE(horizontal->isClipAreaEnabled());
    EXPECT_EQ(horizontal->getContentSize(), (engine::Size{300, 200}));

    ZKScrollLayer* vertical = layer->getSubScrollLayer("vertical");
    ASSERT_TRUE(vertical);
    EXPECT_FALSE(vertical->isHScrollbox());
    // The first item's top was 40 above the list's: every item moves down by 40.
    EXPECT_EQ(layer->getSubNode("first")->getPosition(), (engine::Vec2{50, 150}));
    EXPECT_EQ(layer->getSubNode("second")->getPosition(), (engine::Vec2{50, 50}));
    // The saved position has to include the shift. If it kept the file's 90, going back to it
    // would undo the alignment.
    EXPECT_EQ(layer->getSubBase("second")->getSavedPosition(), (engine::Vec2{50, 50}));

    ZKScrollLayer* pages = layer->getSubScrollLayer("pages");
    ASSERT_TRUE(pages);
    EXPECT_TRUE(pages->isHScrollbox());
    // Page mode comes from the PageView class, since a horizontal ScrollView above stays without
    // it.
    EXPECT_TRUE(pages->_pageMode);
}

TEST_F(LayoutV1Test, BitmapFontLabelsTakeFontTextColourAndOpacity) {
    // Without a font file the label stays as it was; the members still apply.
    test::LogLines log;
    ZKLayerJson1x* layer = loadWidgets(R"(
        {"classname": "LabelBMFont", "options": {"name": "score", "colorR": 9, "colorG": 8, "colorB": 7,
          "opacity": 50, "ignoreSize": false, "width": 90, "height": 30}},
        {"classname": "LabelBMFont", "options": {"name": "no text"}})");
    ASSERT_TRUE(layer);
    engine::Label* score = layer->getSubLabel("score");
    ASSERT_TRUE(score);
    // This kind takes its colour as the node's colour, where a Label's goes into its text colour.
    EXPECT_EQ(score->getColor(), (engine::Color3B{9, 8, 7}));
    EXPECT_EQ(score->getOpacity(), 50);
    // ignoreSize is false, so the written size holds even though no font was loaded.
    EXPECT_EQ(score->getContentSize(), (engine::Size{90, 30}));
    EXPECT_EQ(layer->getSubLabel("no text")->getString(), "");
}

TEST_F(LayoutV1Test, SpriteSheetsBesideTheLayoutGivePicturesByFrameName) {
    const std::string pack = std::string(VELORINE_ASSETS) + "/game/json/v1/";
    if (!std::filesystem::exists(pack + "emblems.plist"))
        SKIP_OUTSIDE_CI("no asset pack at " << VELORINE_ASSETS);
    // The folder's path is joined without a slash, so it must already end with one.
    std::filesystem::create_directories(folder.path() + "sheets");
    // The sheet's two files are put in the folder the layouts are written to, because the names in
    // the lists are looked up from there.
    for (const char* file : {"emblems.plist", "emblems.png"})
        std::filesystem::copy_file(pack + file, folder.path() + "sheets/" + file,
                                   std::filesystem::copy_options::overwrite_existing);
    // The %s is only a marker that the lambda below replaces. It is not a printf format.
    const std::string widgets = R"("widgetTree": {"classname": "Panel", "options": {}, "children": [
        {"classname": "ImageView", "options": {"name": "image", "fileNameData": {"path": "%s"}}}]})";
    // The sheets text must end with a comma, as it is placed directly in front of the widgetTree
    // member.
    auto layout = [&](const char* sheets, const char* path) {
        std::string tree = widgets;
        // Works on a copy, so the template keeps its marker for the second layout. The 2 is the
        // marker's length.
        tree.replace(tree.find("%s"), 2, path);
        return std::string("{") + sheets + tree + "}";
    };

    // emblem01.png is never copied as a file, so the picture can only come from a frame of the
    // sheet.
    ZKLayerJson1x* framed =
        load(layout(R"("textures": ["emblems.plist"], "texturesPng": ["emblems.png"], )", "emblem01.png"),
             "sheets/framed.json");
    ASSERT_TRUE(framed);
    ASSERT_TRUE(framed->getSubSprite("image"));
    EXPECT_TRUE(framed->getSubSprite("image")->isSpriteFrameMode());
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("emblem01.png"));

    // Lists of different lengths load no sheet: pictures are files.
    ZKLayerJson1x* files = load(
        layout(R"("textures": ["emblems.plist"], "texturesPng": [], )", "pic/red.png"), "sheets/files.json");
    ASSERT_TRUE(files);
    ASSERT_TRUE(files->getSubSprite("image"));
    EXPECT_FALSE(files->getSubSprite("image")->isSpriteFrameMode());
    // 40 x 20 is the size of the red picture, which shows that the path was read as a file.
    EXPECT_EQ(files->getSubSprite("image")->getContentSize(), (engine::Size{40, 20}));
}
