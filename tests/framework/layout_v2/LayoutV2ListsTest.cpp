// LayoutV2ListsTest.cpp — version-2 buttons and the three scroll kinds: pictures, title and state
// of buttons; direction, page mode, items, the list view's alignment to its top and the still
// background of lists.
#include "tests/framework/layout_v2/LayoutV2Fixture.h"

#include "engine/nodes/Label.h"
#include "framework/touch/ZKButton.h"
#include "framework/touch/ZKScrollLayer.h"

namespace layout_v2 {
namespace {

using engine::Vec2;

// The click effect a button starts with is read from a fresh one, so the second button is compared
// with the class default and not with a fixed value. Only the pressed picture differs in kind
// between the two: "own" names another file than its normal picture, "same" repeats it.
TEST_F(LayoutV2, ButtonsTakeTheirPicturesTitleAndState) {
    ZKButton* fresh = ZKButton::create();
    ASSERT_TRUE(fresh);
    const bool defaultEffect = fresh->getClickEffect();
    ZKLayerJson2x* layer = load(file(screen({
        node("ButtonObjectData", "own",
             fileData("NormalFileData", "pic.png") + ", " + fileData("PressedFileData", "pressed.png") + ", " +
                 fileData("DisabledFileData", "pressed.png") +
                 R"(, "ButtonText": "Go", "FontSize": 30, "TextColor": {"R": 1, "G": 2, "B": 3}, "DisplayState": false)"),
        node("ButtonObjectData", "same", fileData("NormalFileData", "pic.png") + ", " + fileData("PressedFileData", "pic.png")),
    })));
    ASSERT_TRUE(layer);
    ZKButton* own = layer->getSubButton("own");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->getNormalFileName(), "pic.png");
    EXPECT_FALSE(own->getClickEffect()) << "its own pressed picture replaces the move effect";
    EXPECT_FALSE(own->isEnabled());
    ASSERT_TRUE(own->getTitleControl());
    EXPECT_EQ(own->getTitleControl()->getString(), "Go");
    EXPECT_FLOAT_EQ(own->getTitleControl()->getSystemFontSize(), 30);
    EXPECT_EQ(own->getTitleControl()->getColor(), (engine::Color3B{1, 2, 3}));

    ZKButton* same = layer->getSubButton("same");
    ASSERT_TRUE(same);
    EXPECT_EQ(same->getClickEffect(), defaultEffect) << "a pressed picture equal to the normal one keeps the effect";
    EXPECT_TRUE(same->isEnabled());
    // The index finds a button through the sprite lookup as well as the button lookup.
    EXPECT_TRUE(layer->getSubSprite("same"));
}

// Each kind reads its own direction member. A scroll view follows ScrollDirectionType, so
// DirectionType leaves it horizontal, while a list view does follow DirectionType. Without a
// direction the list view is horizontal, and only the page view turns page mode on.
TEST_F(LayoutV2, ScrollKindsBecomeListsOfTheirDirection) {
    struct Case {
        const char* ctype;
        const char* members;
        bool horizontal, pages;
    };
    const Case cases[] = {
        {"ScrollViewObjectData", R"("ScrollDirectionType": "Vertical")", false, false},
        {"ScrollViewObjectData", R"("DirectionType": "Vertical")", true, false},
        {"ListViewObjectData", R"("DirectionType": "Vertical")", false, false},
        {"ListViewObjectData", "", true, false},
        {"PageViewObjectData", R"("DirectionType": "Horizontal")", true, true},
    };
    for (const Case& c : cases) {
        // The comma is added only when the row has members of its own, because a trailing comma
        // before the closing brace would not be valid JSON.
        ZKLayerJson2x* layer = load(file(screen({node(c.ctype, "list",
                                                      std::string(R"("Size": {"X": 100, "Y": 100}, "ClipAble": true)") +
                                                          (*c.members ? ", " : "") + c.members,
                                                      {node("SpriteObjectData", "item", fileData("FileData", "pic.png"))})})));
        ASSERT_TRUE(layer) << c.ctype << c.members;
        ZKScrollLayer* list = layer->getSubScrollLayer("list");
        ASSERT_TRUE(list) << c.ctype << c.members;
        EXPECT_EQ(list->isHScrollbox(), c.horizontal) << c.ctype << c.members;
        EXPECT_EQ(list->_pageMode, c.pages) << c.ctype << c.members;
        EXPECT_EQ(list->getItemCount(), 1) << "items are made of the children";
        EXPECT_TRUE(list->isClipAreaEnabled());
        // A scroll list is also found through the plain layer lookup.
        EXPECT_TRUE(layer->getSubLayer("list"));
    }
}

// The list is 100 high and the picture 8, and with the default anchor at the lower left an item's
// top is its y plus 8. All items move down by the same overshoot, so the gap of 60 between them
// stays: vertically a goes from 110 to 92 and b from 50 to 32. The horizontal list leaves both
// where the file put them.
TEST_F(LayoutV2, AVerticalListViewMovesItemsThatReachAboveItsTopDown) {
    for (const char* direction : {"Vertical", "Horizontal"}) {
        ZKLayerJson2x* layer = load(file(screen({node(
            "ListViewObjectData", "list", std::string(R"("Size": {"X": 100, "Y": 100}, "DirectionType": ")") + direction + "\"",
            {node("SpriteObjectData", "a", fileData("FileData", "pic.png") + R"(, "Position": {"X": 0, "Y": 110})"),
             node("SpriteObjectData", "b", fileData("FileData", "pic.png") + R"(, "Position": {"X": 0, "Y": 50})")})})));
        ASSERT_TRUE(layer) << direction;
        ZKSprite* a = layer->getSubSprite("a");
        ZKSprite* b = layer->getSubSprite("b");
        ASSERT_TRUE(a && b);
        // Item a's top is 110 + 8: 18 above the list's top.
        float drop = std::string(direction) == "Vertical" ? 18 : 0;
        EXPECT_FLOAT_EQ(a->getPositionY(), 110 - drop) << direction;
        EXPECT_FLOAT_EQ(b->getPositionY(), 50 - drop) << direction;
        // The saved position must follow the move, or putting the item back later would return it
        // to 110, above the list's top.
        EXPECT_FLOAT_EQ(a->getSavedPosition().y, 110 - drop) << direction;
    }
}

TEST_F(LayoutV2, ScrollBackgroundsStayLockedInView) {
    ZKLayerJson2x* layer = load(file(screen({node("ScrollViewObjectData", "list",
                                                  R"("Size": {"X": 100, "Y": 100}, "ComboBoxIndex": 1)")})));
    ASSERT_TRUE(layer);
    ZKScrollLayer* list = layer->getSubScrollLayer("list");
    ASSERT_TRUE(list);
    // The background hangs on the protected node, apart from the items, which is what keeps it
    // still while they scroll. Its presence is asserted first because the next line goes through
    // it.
    ASSERT_TRUE(list->hasProtectedNode());
    EXPECT_TRUE(list->getProtectedNode()->getChildByTag(ZKLayerJson2x::kBackgroundTag));
}

}  // namespace
}  // namespace layout_v2
