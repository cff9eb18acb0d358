// LayoutV2NodesTest.cpp — version-2 layouts build their node tree: the root applied to the layer,
// children stacked by file order, the general members, every node kind with its own members,
// the name index, saved properties, and nested layout files.
#include "tests/support/SkipOutsideCI.h"
#include "tests/framework/layout_v2/LayoutV2Fixture.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/TMXTiledMap.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "framework/touch/ZKButton.h"
#include "framework/touch/ZKSpriteImageView.h"
#include "skeletal/SkeletonData.h"

#include <cstdint>
#include <filesystem>

namespace layout_v2 {
namespace {

using engine::Vec2;

// The loader has no separate node for the root: its Size, Position, Tag and Name land on the
// ZKLayerJson2x that create returns, after which load adds that layer to the scene. A caller can
// therefore treat the returned layer as the root panel, and must not look for "root" in the name
// index.
TEST_F(LayoutV2, TheRootPanelSizesAndPlacesTheLayerItself) {
    ZKLayerJson2x* layer = load(file(node("PanelObjectData", "root",
                                          R"("Size": {"X": 768, "Y": 1363}, "Position": {"X": 10, "Y": -20}, "Tag": 7)")));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getContentSize(), engine::Size(768, 1363));
    EXPECT_EQ(layer->getPosition(), Vec2(10, -20));
    EXPECT_EQ(layer->getTag(), 7);
    EXPECT_EQ(layer->getName(), "root");
    EXPECT_EQ(layer->getSubNodeCount(), 0) << "the root is the layer, never indexed";
    EXPECT_EQ(layer->getJsonFileName(), "layout.json");
    EXPECT_FALSE(layer->getActionTimeline()) << "no animation section";
}

// Stacking goes by steps of 10 within one parent, and a child that could not be built uses up no
// step. Here "odd" is skipped, so "third" gets 20 and not 30, and "grandchild" starts again at 10
// under its own parent.
TEST_F(LayoutV2, ChildrenStackInFileOrderAndUnknownKindsLoseTheirSubtree) {
    // The capture has to exist before load runs, because the warning about the unknown kind is
    // written while the file is being read.
    test::LogLines log;
    ZKLayerJson2x* layer = load(file(screen({
        node("SpriteObjectData", "first"),
        node("NoSuchObjectData", "odd", "", {node("SpriteObjectData", "orphan")}),
        node("SpriteObjectData", "third", "", {node("SpriteObjectData", "grandchild")}),
    })));
    ASSERT_TRUE(layer);
    ASSERT_TRUE(layer->getSubNode("first"));
    ASSERT_TRUE(layer->getSubNode("third"));
    EXPECT_EQ(layer->getSubNode("first")->getLocalZOrder(), 10);
    EXPECT_EQ(layer->getSubNode("third")->getLocalZOrder(), 20);
    EXPECT_EQ(layer->getSubNode("grandchild")->getLocalZOrder(), 10);
    EXPECT_EQ(layer->getSubNode("grandchild")->getParent(), layer->getSubNode("third"));
    EXPECT_FALSE(layer->getSubNode("odd"));
    // The loader does not move children of an unknown kind up to the next known parent. "orphan"
    // is a valid sprite, yet it goes with "odd".
    EXPECT_FALSE(layer->getSubNode("orphan"));
    EXPECT_TRUE(log.contains("NoSuchObjectData"));
    // A node before its children, siblings in file order.
    ASSERT_EQ(layer->getSubNodeCount(), 3);
    EXPECT_STREQ(layer->getSubKeyByIndex(0), "first");
    EXPECT_STREQ(layer->getSubKeyByIndex(1), "third");
    EXPECT_STREQ(layer->getSubKeyByIndex(2), "grandchild");
}

// The root is treated differently from a child of unknown kind. The layer already exists, so only
// the root's own members are ignored, here the position 50, 50, while its children are still built
// and indexed.
TEST_F(LayoutV2, AnUnknownRootKindKeepsTheLayerAsItIsButReadsTheChildren) {
    ZKLayerJson2x* layer =
        load(file(node("NodeObjectData", "root", R"("Position": {"X": 50, "Y": 50})", {node("SpriteObjectData", "a")})));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(layer->getSubSprite("a"));
}

// Two rules work together here: angles are cut, not rounded, to two decimals, and two skews that
// nearly agree are made one rotation by giving Y the value of X.
TEST_F(LayoutV2, RotationsAndSkewsReadToTwoDecimals) {
    struct Case {
        const char* members;
        float skewX, skewY;
    };
    // A gap of 0.2 between the skews is dropped, so 30 and 30.2 become 30 and 30, and 29.8 is
    // raised to 30; a gap of 0.3 is kept. Cutting goes towards zero on both sides: 1.239 gives
    // 1.23 and -0.5678 gives -0.56. Rotation fills both skews when it stands alone, but gives way
    // when the skew members are present, so 45 with skews of 10 ends as 10.
    const Case cases[] = {
        {R"("RotationSkewX": 30, "RotationSkewY": 30.2)", 30, 30},
        {R"("RotationSkewX": 30, "RotationSkewY": 30.3)", 30, 30.3f},
        {R"("RotationSkewX": 30, "RotationSkewY": 29.8)", 30, 30},
        {R"("RotationSkewX": 1.239, "RotationSkewY": -0.5678)", 1.23f, -0.56f},
        {R"("Rotation": 12.345)", 12.34f, 12.34f},
        {R"("Rotation": -12.345)", -12.34f, -12.34f},
        {R"("Rotation": 45, "RotationSkewX": 10, "RotationSkewY": 10)", 10, 10},
        {"", 0, 0},
    };
    // Each pass overwrites layout.json and loads it again under the same name, so the cases hold
    // only as long as create reads the new text and does not reuse an earlier parse of that name.
    for (const Case& c : cases) {
        ZKLayerJson2x* layer = load(file(screen({node("SpriteObjectData", "s", c.members)})));
        ASSERT_TRUE(layer) << c.members;
        engine::Node* s = layer->getSubNode("s");
        EXPECT_FLOAT_EQ(s->getRotationSkewX(), c.skewX) << c.members;
        EXPECT_FLOAT_EQ(s->getRotationSkewY(), c.skewY) << c.members;
    }
}

// The input values are picked to show how numbers are narrowed on the way to the node. Coordinates
// and anchors lose what follows the second decimal, so 0.255 becomes 0.25 and 100.456 becomes
// 100.45, while colour channels and Alpha keep one byte.
TEST_F(LayoutV2, GeneralMembersReachTheNodeAndAreSavedAsItsProperties) {
    ZKLayerJson2x* layer = load(file(screen({node("SpriteObjectData", "s", R"(
        "Tag": 42, "AnchorPoint": {"ScaleX": 0.255, "ScaleY": 1}, "Position": {"X": 100.456, "Y": -3},
        "Scale": {"ScaleX": 2, "ScaleY": -0.5}, "CColor": {"R": 10, "G": 256, "B": 300},
        "VisibleForFrame": false, "Alpha": 300, "UserData": "hello", "ActionTag": 77)")})));
    ASSERT_TRUE(layer);
    ZKSprite* s = layer->getSubSprite("s");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getTag(), 42);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.25f, 1));
    EXPECT_EQ(s->getPosition(), Vec2(100.45f, -3));
    EXPECT_FLOAT_EQ(s->getScaleX(), 2);
    EXPECT_FLOAT_EQ(s->getScaleY(), -0.5f);
    // 256 wraps to 0 and 300 wraps to 300 - 256 = 44. Values above 255 are not clamped to full
    // brightness, and Alpha below follows the same rule.
    EXPECT_EQ(s->getColor(), (engine::Color3B{10, 0, 44})) << "low 8 bits";
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->getOpacity(), 44);
    EXPECT_EQ(s->getUserString(), "hello");
    EXPECT_EQ(s->getAnimationActionTag(), 77);
    // There is no CallBackName among the members, and without one a sprite stays out of touch
    // handling.
    EXPECT_FALSE(s->isClickAble());
    // Saved after it was placed, so scenes can put it back.
    EXPECT_EQ(s->getSavedPosition(), Vec2(100.45f, -3));
    EXPECT_FLOAT_EQ(s->getSavedScaleX(), 2);
    EXPECT_FLOAT_EQ(s->getSavedScaleY(), -0.5f);
    // The saved order is the 10 given to the first child, so saving has to come after the stacking
    // order is set as well as after the placing. Saving earlier would make a scene restore the
    // wrong order.
    EXPECT_EQ(s->getSavedZOrder(), 10);
    EXPECT_FALSE(s->getSavedVisible());
    EXPECT_EQ(s->getSavedOpacity(), 44);
}

// With no members given, node writes just ctype and Name, so each value checked below is what the
// loader leaves when a member is absent. Existing layout files rely on these values by leaving
// members out, so changing one moves or recolours nodes in them.
TEST_F(LayoutV2, MissingGeneralMembersGiveTheirDefaults) {
    ZKLayerJson2x* layer = load(file(screen({node("SpriteObjectData", "s")})));
    ASSERT_TRUE(layer);
    ZKSprite* s = layer->getSubSprite("s");
    ASSERT_TRUE(s);
    // A missing Tag reads as -1, whereas a missing ActionTag reads as 0, so the two defaults
    // cannot be swapped for one another.
    EXPECT_EQ(s->getTag(), -1);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(s->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(s->getScaleX(), 1);
    EXPECT_EQ(s->getColor(), engine::Color3B::white());
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->getOpacity(), 255);
    EXPECT_EQ(s->getAnimationActionTag(), 0);
    // Both cascade flags are on without any member asking for it, which lets a parent's colour and
    // opacity carry through to its children.
    EXPECT_TRUE(s->isCascadeColorEnabled());
    EXPECT_TRUE(s->isCascadeOpacityEnabled());
}

// The presence of CallBackName is what turns the sprite into a click target. It also makes the
// node swallow its touches, switches the click effect off and sets an explicit touch area.
TEST_F(LayoutV2, ACallBackNameMakesAClickTargetOfTheWholeNode) {
    ZKLayerJson2x* layer = load(file(screen({node("SpriteObjectData", "s",
                                                  fileData("FileData", "pic.png") + R"(, "CallBackName": "")")})));
    ASSERT_TRUE(layer);
    ZKSprite* s = layer->getSubSprite("s");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isClickAble());
    EXPECT_TRUE(s->isTouchSwallowsTouches());
    EXPECT_FALSE(s->getClickEffect());
    EXPECT_TRUE(s->isCustomizeTouchRectOn());
    // The area is in the node's own space, starting at 0, 0, and its size is that of pic.png,
    // which SetUp writes as 16 by 8. The picture must therefore be set before the touch area is
    // worked out.
    EXPECT_EQ(s->getCustomizeTouchRect(), engine::Rect(0, 0, 16, 8));
}

// A Label has no getAnimationActionTag as ZKSprite does, so the loader puts the number itself into
// the user data pointer.
TEST_F(LayoutV2, NodesWithoutTheTouchModelKeepTheirActionTagInTheirUserData) {
    ZKLayerJson2x* layer = load(file(screen({node("TextObjectData", "t", R"("ActionTag": 12, "UserData": "x")")})));
    ASSERT_TRUE(layer);
    engine::Label* t = layer->getSubLabel("t");
    ASSERT_TRUE(t);
    // The pointer is an integer in disguise: it has to be cast back to a number and must never be
    // dereferenced. The layout's own UserData text "x" does not take this slot.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(t->getUserData()), 12);
}

// The position names the anchor point, not the lower left corner. For a 50 by 50 panel at 100, 100
// with an anchor of 0.5, the corner is 100 - 0.5 * 50 = 75 on both axes; with an anchor of 0 it
// stays at 100.
TEST_F(LayoutV2, ALayerWithAnAnchorIsPlacedByIt) {
    struct Case {
        const char* anchor;
        Vec2 lowerLeft;
    };
    for (const Case& c : {Case{R"({"ScaleX": 0.5, "ScaleY": 0.5})", {75, 75}}, Case{R"({"ScaleX": 0, "ScaleY": 0})", {100, 100}}}) {
        ZKLayerJson2x* layer = load(file(screen({node("PanelObjectData", "p",
                                                      std::string(R"("Size": {"X": 50, "Y": 50}, "Position": {"X": 100, "Y": 100}, "AnchorPoint": )") +
                                                          c.anchor)})));
        ASSERT_TRUE(layer);
        ZKLayer* p = layer->getSubLayer("p");
        ASSERT_TRUE(p);
        EXPECT_EQ(p->getBoundingBox().origin, c.lowerLeft) << c.anchor;
    }
}

// Backgrounds hang on the layer's protected node, apart from its ordinary children. They are found
// by walking that node and telling colour from picture by type.
TEST_F(LayoutV2, LayerBackgroundsSitInTheMiddleUnderTheChildren) {
    struct Case {
        const char* members;
        bool colour, gradient, picture, sliced;
    };
    // Index 1 gives a flat colour, 2 a gradient, and 0 and 7 no colour. The picture does not
    // depend on the index: it appears under 0, and beside the flat colour in the fourth case,
    // where the layer carries two backgrounds at once. The colour flag is also true for the
    // gradient, because a LayerGradient passes the cast to LayerColor in the loop.
    const Case cases[] = {
        {R"("ComboBoxIndex": 1, "SingleColor": {"R": 255, "G": 0, "B": 0}, "BackColorAlpha": 128)", true, false, false, false},
        {R"("ComboBoxIndex": 2, "FirstColor": {"R": 0}, "EndColor": {"B": 0}, "ColorVector": {"ScaleX": 0, "ScaleY": -1})", true, true, false, false},
        {R"("ComboBoxIndex": 0, "FileData": {"Path": "pic.png"})", false, false, true, false},
        {R"("ComboBoxIndex": 1, "SingleColor": {"R": 255, "G": 0, "B": 0}, "BackColorAlpha": 128, "FileData": {"Path": "pic.png"}, "Scale9Enable": true, "Scale9OriginX": 2, "Scale9OriginY": 2, "Scale9Width": 4, "Scale9Height": 4)", true, false, true, true},
        {R"("ComboBoxIndex": 7)", false, false, false, false},
    };
    for (const Case& c : cases) {
        ZKLayerJson2x* layer = load(file(screen(
            {node("PanelObjectData", "p", std::string(R"("Size": {"X": 40, "Y": 60}, )") + c.members)})));
        ASSERT_TRUE(layer) << c.members;
        ZKLayer* p = layer->getSubLayer("p");
        ASSERT_TRUE(p) << c.members;
        int colours = 0, pictures = 0;
        // A layer with no background may have no protected node. Both counts then stay at 0, and
        // the comparisons after the loop still decide the case.
        if (p->hasProtectedNode()) {
            for (engine::Node* background : p->getProtectedNode()->getChildren()) {
                EXPECT_EQ(background->getTag(), ZKLayerJson2x::kBackgroundTag) << c.members;
                // The middle of a 40 by 60 panel is 20, 30.
                EXPECT_EQ(background->getPosition(), Vec2(20, 30)) << c.members;
                if (auto* colour = dynamic_cast<engine::LayerColor*>(background)) {
                    ++colours;
                    EXPECT_EQ(colour->getContentSize(), engine::Size(40, 60)) << c.members;
                    // Position alone would not prove that the colour covers the panel. The box
                    // starts at 0, 0 only if the anchor is in the middle and is honoured: 20 - 40
                    // / 2 = 0 and 30 - 60 / 2 = 0.
                    EXPECT_EQ(colour->getBoundingBox().origin, Vec2(0, 0)) << c.members;
                    EXPECT_EQ(dynamic_cast<engine::LayerGradient*>(background) != nullptr, c.gradient) << c.members;
                    // The cases with a flat colour share the same red and the same alpha of 128,
                    // so fixed values are enough here. The gradient has no single colour to
                    // compare.
                    if (!c.gradient) {
                        EXPECT_EQ(colour->getColor(), (engine::Color3B{255, 0, 0})) << c.members;
                        EXPECT_EQ(colour->getOpacity(), 128) << c.members;
                    }
                } else {
                    ++pictures;
                    auto* sliced = dynamic_cast<engine::Scale9Sprite*>(background);
                    EXPECT_EQ(sliced != nullptr, c.sliced) << c.members;
                    if (sliced) {
                        EXPECT_EQ(sliced->getContentSize(), engine::Size(40, 60));
                        EXPECT_EQ(sliced->getCapInsets(), engine::Rect(2, 2, 4, 4));
                    }
                }
            }
        }
        // Counting catches what the checks inside the loop cannot: a background that was never
        // made, or one made twice.
        EXPECT_EQ(colours, c.colour ? 1 : 0) << c.members;
        EXPECT_EQ(pictures, c.picture ? 1 : 0) << c.members;
    }
}

// Clipping is opt-in: the second panel differs only in leaving ClipAble out, and stays open.
TEST_F(LayoutV2, ClipAbleLayersClipToTheirSize) {
    ZKLayerJson2x* layer = load(file(screen({node("PanelObjectData", "clipped", R"("Size": {"X": 40, "Y": 60}, "ClipAble": true)"),
                                             node("PanelObjectData", "open", R"("Size": {"X": 40, "Y": 60})")})));
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->getSubLayer("clipped")->isClipAreaEnabled());
    EXPECT_FALSE(layer->getSubLayer("open")->isClipAreaEnabled());
}

// EditorOnly and LayoutOnly look alike but differ in what survives. EditorOnly drops the node with
// its whole subtree, while LayoutOnly keeps a plain node in its place so that the children still
// have a parent to be positioned by.
TEST_F(LayoutV2, SpritesTakeTheirPictureFlipsAndBlendOrStepAside) {
    test::LogLines log;
    ZKLayerJson2x* layer = load(file(screen({
        node("SpriteObjectData", "s",
             fileData("FileData", "pic.png") + R"(, "FlipX": true, "FlipY": false, "BlendFunc": {"Src": 770, "Dst": 1})"),
        node("QZSpriteObjectData", "plain"),
        node("SpriteObjectData", "editor", R"("EditorOnly": true)", {node("SpriteObjectData", "under")}),
        node("SpriteObjectData", "group", R"("LayoutOnly": true)", {node("SpriteObjectData", "member")}),
        node("SpriteObjectData", "lost", fileData("FileData", "missing.png")),
    })));
    ASSERT_TRUE(layer);
    ZKSprite* s = layer->getSubSprite("s");
    ASSERT_TRUE(s);
    // The sprite keeps the path as the layout spells it, not the full path in the temporary
    // folder.
    EXPECT_EQ(s->getSpriteFileName(), "pic.png");
    EXPECT_EQ(s->getContentSize(), engine::Size(16, 8));
    EXPECT_TRUE(s->isFlippedX());
    EXPECT_FALSE(s->isFlippedY());
    EXPECT_EQ(s->getBlendFunc(), (engine::BlendFunc{770, 1}));
    ASSERT_TRUE(layer->getSubSprite("plain"));
    // Without a BlendFunc member the pair is 1 and 771. This also shows that QZSpriteObjectData
    // gives the same kind of indexed sprite as SpriteObjectData.
    EXPECT_EQ(layer->getSubSprite("plain")->getBlendFunc(), (engine::BlendFunc{1, 771}));

    EXPECT_FALSE(layer->getSubNode("editor"));
    EXPECT_FALSE(layer->getSubNode("under"));
    engine::Node* group = layer->getSubNode("group");
    ASSERT_TRUE(group);
    EXPECT_FALSE(ZKBase::convertToZKBase(group)) << "a plain node, no picture and no touch";
    EXPECT_EQ(layer->getSubNode("member")->getParent(), group);

    EXPECT_TRUE(layer->getSubSprite("lost")) << "a missing picture keeps the node";
    EXPECT_TRUE(log.contains("missing.png"));
}

// The insets are measured in the 16 by 8 picture, not in the 100 by 30 node. An origin of 3 and a
// width of 10 leave 16 - 13 = 3 on the far side, and 2 with a height of 4 leaves 8 - 6 = 2, so the
// borders are even. Without Size, the view takes the size of its picture.
TEST_F(LayoutV2, ImageViewsTakeTheirSizeAndNineSliceInsets) {
    ZKLayerJson2x* layer = load(file(screen({
        node("ImageViewObjectData", "sliced", fileData("FileData", "pic.png") + R"(, "Size": {"X": 100, "Y": 30},
             "Scale9Enable": true, "Scale9OriginX": 3, "Scale9OriginY": 2, "Scale9Width": 10, "Scale9Height": 4)"),
        node("ImageViewObjectData", "natural", fileData("FileData", "pic.png")),
    })));
    ASSERT_TRUE(layer);
    ZKSpriteImageView* sliced = layer->getSubImageView("sliced");
    ASSERT_TRUE(sliced);
    EXPECT_EQ(sliced->getContentSize(), engine::Size(100, 30));
    EXPECT_TRUE(sliced->isScale9Enabled());
    EXPECT_EQ(sliced->getCapInsets(), engine::Rect(3, 2, 10, 4));
    ZKSpriteImageView* natural = layer->getSubImageView("natural");
    ASSERT_TRUE(natural);
    EXPECT_EQ(natural->getContentSize(), engine::Size(16, 8));
    EXPECT_FALSE(natural->isScale9Enabled());
    EXPECT_TRUE(layer->getSubSprite("natural")) << "image views are sprites to the index";
    // The typed getters check the kind of node as well as the name, so a name that exists can
    // still give null.
    EXPECT_FALSE(layer->getSubButton("natural"));
}

TEST_F(LayoutV2, TextAlignsByItsTypesAndGetsItsLook) {
    struct Case {
        const char* members;
        engine::TextHAlignment h;
        engine::TextVAlignment v;
    };
    using H = engine::TextHAlignment;
    using V = engine::TextVAlignment;
    // Missing and unrecognised are two different things. A missing member gives left and top, but
    // a horizontal type outside the known names falls through to right, so a misspelt value does
    // not bring back the default.
    const Case cases[] = {
        {"", H::LEFT, V::TOP},
        {R"("HorizontalAlignmentType": "HT_Center", "VerticalAlignmentType": "VT_Center")", H::CENTER, V::CENTER},
        {R"("HorizontalAlignmentType": "HT_Right", "VerticalAlignmentType": "VT_Bottom")", H::RIGHT, V::BOTTOM},
        {R"("HorizontalAlignmentType": "anything", "VerticalAlignmentType": "")", H::RIGHT, V::BOTTOM},
    };
    for (const Case& c : cases) {
        ZKLayerJson2x* layer = load(file(screen({node("TextObjectData", "t", c.members)})));
        ASSERT_TRUE(layer) << c.members;
        engine::Label* t = layer->getSubLabel("t");
        ASSERT_TRUE(t) << c.members;
        EXPECT_EQ(t->getHorizontalAlignment(), c.h) << c.members;
        EXPECT_EQ(t->getVerticalAlignment(), c.v) << c.members;
    }

    // The second half loads one text with its look filled in, but with no FontResource, so it uses
    // a system font. That is why the size is read with getSystemFontSize and not from the TTF
    // settings.
    ZKLayerJson2x* layer = load(file(screen({node("TextObjectData", "t", R"(
        "LabelText": "Hi", "FontSize": 20, "IsCustomSize": true, "Size": {"X": 200, "Y": 50},
        "CColor": {"R": 9, "G": 8, "B": 7}, "ShadowEnabled": true, "ShadowColor": {"R": 0, "G": 0, "B": 0},
        "OutlineEnabled": true, "OutlineColor": {"R": 0, "G": 0, "B": 255}, "Alpha": 100)")})));
    ASSERT_TRUE(layer);
    engine::Label* t = layer->getSubLabel("t");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getString(), "Hi");
    EXPECT_FLOAT_EQ(t->getSystemFontSize(), 20);
    EXPECT_EQ(t->getDimensions(), engine::Size(200, 50));
    // Alpha does not enter the text colour, whose own alpha stays at 255. The 100 goes to the
    // node's opacity instead.
    EXPECT_EQ(t->getTextColor(), (engine::Color4B{9, 8, 7, 255}));
    EXPECT_EQ(t->getColor(), engine::Color3B::white()) << "a text's CColor is its text colour, not the node's";
    EXPECT_EQ(t->getOpacity(), 100);
    EXPECT_TRUE(t->isShadowEnabled());
    EXPECT_EQ(t->getTTFConfig().outlineSize, 0) << "no outline without a font file";
}

// This is the counterpart to the outline check on a system font: once FontResource names a font
// file, the label becomes a TTF label and the outline's size and colour take effect.
TEST_F(LayoutV2, TextWithAFontFileGetsItsOutline) {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The font belongs to the machine and not to the fixture, so a machine without it skips here
    // and does not report a failure.
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "no " << font;
    ZKLayerJson2x* layer = load(file(screen({node("TextObjectData", "t", std::string(R"("FontResource": {"Path": ")") + font +
                                                                             R"("}, "FontSize": 24, "OutlineEnabled": true,
        "OutlineSize": 3, "OutlineColor": {"R": 0, "G": 0, "B": 255}, "LabelText": "A")")})));
    ASSERT_TRUE(layer);
    engine::Label* t = layer->getSubLabel("t");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getLabelType(), engine::Label::Type::TTF);
    EXPECT_EQ(t->getTTFConfig().fontFilePath, font);
    EXPECT_FLOAT_EQ(t->getTTFConfig().fontSize, 24);
    EXPECT_EQ(t->getTTFConfig().outlineSize, 3);
    EXPECT_EQ(t->getOutlineColor(), (engine::Color4B{0, 0, 255, 255}));
}

TEST_F(LayoutV2, BitmapFontLabelsReadTheirFontFile) {
    // The page picture must be 32 by 16, as scaleW and scaleH state in the font file written next.
    // Both have to be in the folder before load, since the layout names only the .fnt and that in
    // turn names the picture.
    writePicture("tiny.png", 32, 16);
    // The font holds a single glyph, code 65, which is the letter A. For that reason the label
    // text below uses no other letter.
    folder.write("tiny.fnt",
                 "info face=\"Tiny\" size=16\ncommon lineHeight=16 base=12 scaleW=32 scaleH=16 pages=1\n"
                 "page id=0 file=\"tiny.png\"\nchars count=1\n"
                 "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n");
    ZKLayerJson2x* layer = load(file(screen({
        node("TextBMFontObjectData", "b", fileData("LabelBMFontFile_CNB", "tiny.fnt") + R"(, "LabelText": "AA")"),
        node("TextBMFontObjectData", "empty"),
    })));
    ASSERT_TRUE(layer);
    engine::Label* b = layer->getSubLabel("b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getLabelType(), engine::Label::Type::BMFONT);
    EXPECT_EQ(b->getString(), "AA");
    // A bitmap label with no font file is kept, unlike particles and maps without a usable file,
    // which are dropped.
    EXPECT_TRUE(layer->getSubLabel("empty"));
}

TEST_F(LayoutV2, ParticleSystemsAndTiledMapsComeFromTheirFilesOrAreDropped) {
    // The particle file names its texture without a folder. It resolves to the pic.png that SetUp
    // wrote, because the temporary folder is on the search path.
    folder.write("one.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>maxParticles</key><integer>5</integer><key>duration</key><real>-1</real>
<key>emitterType</key><integer>0</integer><key>particleLifespan</key><real>1</real>
<key>textureFileName</key><string>pic.png</string></dict></plist>)");
    // An 8 by 8 picture cut into tiles of 4 by 4 gives four tiles, numbered from firstgid 1, so
    // the ids 1 and 2 used by the map's two cells both exist.
    writePicture("tiles.png", 8, 8);
    folder.write("map.tmx", R"(<?xml version="1.0"?>
<map version="1.0" orientation="orthogonal" width="2" height="1" tilewidth="4" tileheight="4">
<tileset firstgid="1" name="t" tilewidth="4" tileheight="4"><image source="tiles.png" width="8" height="8"/></tileset>
<layer name="ground" width="2" height="1"><data encoding="csv">1,2</data></layer></map>)");
    test::LogLines log;
    ZKLayerJson2x* layer = load(file(screen({
        node("ParticleObjectData", "sparks", fileData("FileData", "one.plist") + R"(, "BlendFunc": {"Src": 770, "Dst": 1})"),
        node("ParticleObjectData", "nothing", fileData("FileData", "none.plist")),
        node("ParticleObjectData", "nameless"),
        node("GameMapObjectData", "map", fileData("FileData", "map.tmx")),
        node("GameMapObjectData", "nomap", fileData("FileData", "none.tmx"), {node("SpriteObjectData", "onmap")}),
    })));
    ASSERT_TRUE(layer);
    engine::ParticleSystem* sparks = layer->getSubParticle("sparks");
    ASSERT_TRUE(sparks);
    EXPECT_EQ(sparks->getBlendFunc(), (engine::BlendFunc{770, 1}));
    EXPECT_EQ(sparks->getLocalZOrder(), 10);
    EXPECT_FALSE(layer->getSubNode("nothing"));
    EXPECT_FALSE(layer->getSubNode("nameless"));
    ASSERT_TRUE(layer->getSubTMXTiledMap("map"));
    // Two particle nodes stand between "sparks" and "map", but both were dropped and took no step,
    // so the map follows directly at 20.
    EXPECT_EQ(layer->getSubTMXTiledMap("map")->getLocalZOrder(), 20);
    EXPECT_FALSE(layer->getSubNode("nomap"));
    // The sprite under the failed map is valid in itself, but it is lost with its parent.
    EXPECT_FALSE(layer->getSubNode("onmap"));
    // The log gives the node's name in quotes, so a maintainer can find the entry in the layout
    // even when the file path alone would not tell which node failed.
    EXPECT_TRUE(log.contains("\"nothing\""));
    EXPECT_TRUE(log.contains("\"nomap\""));
}

// Adds the asset pack to the search path on top of the fixture's temporary folder, for layouts
// that need real skeletons. The base TearDown puts back the paths saved in the base SetUp, which
// removes the pack's path too.
class PackSkeletonLayouts : public LayoutV2 {
protected:
    void SetUp() override {
        LayoutV2::SetUp();
        // A skip inside the base SetUp only returns from that method, so it has to be checked
        // again before going on.
        if (IsSkipped()) return;
        // The probe looks for the very skeleton used below, so a pack folder that lacks it counts
        // as no pack.
        if (!std::filesystem::exists(std::string(VELORINE_ASSETS) + "/game/skeleton/hairFront/hairFront.json"))
            SKIP_OUTSIDE_CI("no asset pack at " << VELORINE_ASSETS);
        engine::FileUtils::getInstance()->addSearchPath(VELORINE_ASSETS, false);
    }
    void TearDown() override {
        // The cache is a singleton and outlives the fixture. Emptying it keeps skeletons loaded
        // here from being served to a later test.
        ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
        LayoutV2::TearDown();
    }
};

// Six nodes cover the outcomes: playing, not playing, dropped as EditorOnly, reduced to a plain
// node as LayoutOnly, and dropped with a log line when the file is not named or cannot be found.
TEST_F(PackSkeletonLayouts, SkeletonsLoadWithTheirSkinAndAnimationOrAreDropped) {
    test::LogLines log;
    const std::string json = fileData("JsonFile", "game/skeleton/hairFront/hairFront.json");
    ZKLayerJson2x* layer = load(file(screen({
        node("QZSpineObjectData", "hair", json + R"(, "Skin": "hair03", "Animation": "aniIdle", "Loop": true)"),
        node("QZSpineObjectData", "still", json + R"(, "AutoPlay": false, "Animation": "aniIdle")"),
        node("QZSpineObjectData", "editor", json + R"(, "EditorOnly": true)"),
        node("QZSpineObjectData", "frame", json + R"(, "LayoutOnly": true)"),
        node("QZSpineObjectData", "nofile"),
        node("QZSpineObjectData", "broken", fileData("JsonFile", "game/skeleton/none/none.json")),
    })));
    ASSERT_TRUE(layer);
    ZKSkeletonAnimation* hair = layer->getSubSkeleton("hair");
    ASSERT_TRUE(hair);
    ASSERT_TRUE(hair->getSkeleton()->getSkin());
    EXPECT_EQ(hair->getSkeleton()->getSkin()->getName(), "hair03");
    EXPECT_EQ(hair->getAnimationName(0), "aniIdle");
    // The layout names only the JSON file. The atlas path is derived from it by changing the
    // ending, so the two files must share a folder and a base name.
    EXPECT_EQ(hair->getAtlasFile(), "game/skeleton/hairFront/hairFront.atlas");
    ZKSkeletonAnimation* still = layer->getSubSkeleton("still");
    ASSERT_TRUE(still);
    // AutoPlay set to false wins over a named Animation, while "hair", which leaves AutoPlay out,
    // does play.
    EXPECT_EQ(still->getAnimationName(0), "");
    EXPECT_FALSE(layer->getSubNode("editor"));
    ASSERT_TRUE(layer->getSubNode("frame"));
    EXPECT_FALSE(layer->getSubSkeleton("frame"));
    EXPECT_FALSE(layer->getSubNode("nofile"));
    EXPECT_FALSE(layer->getSubNode("broken"));
    EXPECT_TRUE(log.contains("\"nofile\""));
    EXPECT_TRUE(log.contains("\"broken\""));
}

// A nested file becomes a layer with its own name index and its own timeline. To reach an inner
// node, ask the outer layer for the nested one first, then search there.
TEST_F(LayoutV2, NestedLayoutsKeepTheirOwnIndexAndTimeline) {
    folder.write("inner.json", file(screen({node("SpriteObjectData", "innerSprite", R"("ActionTag": 5)")}),
                                    R"({"Duration": 30, "Timelines": []})", R"({"Name": "spin", "StartIndex": 0, "EndIndex": 30})"));
    ZKLayerJson2x* layer = load(file(screen({
        node("ProjectNodeObjectData", "nested", fileData("FileData", "inner.json") + R"(, "Position": {"X": 5, "Y": 6})"),
        node("ProjectNodeObjectData", "gone", fileData("FileData", "missing.json")),
    })));
    ASSERT_TRUE(layer);
    ZKLayerJson* nested = layer->getSubLayerJson("nested");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->getPosition(), Vec2(5, 6));
    // Name and position come from the outer node object and replace what the inner root set, which
    // was called "root".
    EXPECT_EQ(nested->getName(), "nested");
    EXPECT_TRUE(nested->getSubSprite("innerSprite"));
    EXPECT_FALSE(layer->getSubNode("innerSprite")) << "the outer index does not list inner nodes";
    ASSERT_TRUE(nested->getActionTimeline());
    // The range "spin" runs from frame 0 to frame 30, and 30 frames at 60 a second make 0.5
    // seconds.
    EXPECT_FLOAT_EQ(nested->getAnimationDuration("spin"), 0.5f);
    ZKLayerJson* gone = layer->getSubLayerJson("gone");
    ASSERT_TRUE(gone) << "a nested file that cannot be read leaves an empty layer";
    EXPECT_EQ(gone->getSubNodeCount(), 0);
}

// Only the nesting is cut off. The inner layer still exists and is indexed, and siblings that come
// after it are read as usual.
TEST_F(LayoutV2, ALayoutNestedInItselfStopsInsteadOfRecursing) {
    test::LogLines log;
    // The file must be saved as loop.json, the name its own child refers to. Under the default
    // layout.json the child would point to a file that does not exist, and no loop would arise.
    ZKLayerJson2x* layer = load(
        file(screen({node("ProjectNodeObjectData", "self", fileData("FileData", "loop.json")), node("SpriteObjectData", "after")})),
        "loop.json");
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->getSubLayerJson("self"));
    EXPECT_TRUE(layer->getSubSprite("after"));
    EXPECT_TRUE(log.contains("nested in itself"));
}

}  // namespace
}  // namespace layout_v2
