// LabelRenderTest.cpp — labels drawn headless: Chinese text through installed fonts and through a
// Latin font file with per-glyph fallback, sizes that follow the text, alignment, wrapping,
// outline, colours, the shared glyph atlas and its batching, and fonts that cannot be used.
#include "engine/nodes/Label.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NodeFacts.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/FontAtlas.h"
#include "engine/textures/FontAtlasCache.h"
#include "engine/textures/FontFreeTypeSystem.h"
#include "engine/textures/Texture2D.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"
#include "tests/engine/labels/LabelInk.h"
#include "tests/support/GLTestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

// DejaVu has no Han characters: Chinese in it exercises the fallback.
const std::string kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kChinese = "公主的裙子";  // five characters

// Figures of the last frame drawn, so read them after show() or gl.step() and before another
// frame.
const engine::Renderer::FrameStats& stats() {
    return engine::Director::getInstance()->getRenderer()->getFrameStats();
}

class LabelRender : public test::GLTest {
protected:
    // Shows `label` alone with its bottom left at (100, 300) and draws a frame.
    test::Ink show(Label* label) {
        engine::RefPtr<Label> keep(label);  // running a scene drains the autorelease pool
        engine::Scene* scene = gl.runScene();
        // A label shown a second time still hangs in the earlier scene, and has to leave it before
        // it can be added to the new one.
        label->removeFromParent();
        // The anchor makes the position the label's bottom left corner, so ink bounds compare
        // directly with 100 and 300 plus the content size.
        label->setAnchorPoint({0, 0});
        label->setPosition(100, 300);
        scene->addChild(label);
        gl.step();
        return test::inkOnScreen();
    }
};

TEST_F(LabelRender, ChineseRendersWithAWidthThatGrowsByCharacterAndALineHigh) {
    struct Case {
        const char* what;
        // Builds a label for any text, so the five- and ten-character labels of a case differ in
        // nothing but length.
        std::function<Label*(const std::string&)> make;
    };
    const Case cases[] = {
        {"system font", [](const std::string& text) { return Label::createWithSystemFont(text, "", 40); }},
        {"unknown family",
         [](const std::string& text) { return Label::createWithSystemFont(text, "Arial", 40); }},
        {"Latin font file, Han from the fallback",
         [](const std::string& text) { return Label::createWithTTF(text, kLatinFont, 40); }},
    };
    for (const Case& c : cases) {
        Label* five = c.make(kChinese);
        Label* ten = c.make(kChinese + kChinese);
        ASSERT_TRUE(five && ten) << c.what;
        Size size = five->getContentSize();
        EXPECT_NEAR(size.width, 5 * 40, 20) << c.what << ": a Han character is about one em";
        // Both labels are measured before show(), which drains the autorelease pool; after that
        // nothing holds the ten-character label.
        EXPECT_NEAR(ten->getContentSize().width, 2 * size.width, 2) << c.what;
        EXPECT_EQ(size.height, five->getLineHeight()) << c.what;
        EXPECT_GE(five->getLineHeight(), 40) << c.what;
        EXPECT_LE(five->getLineHeight(), 70) << c.what;

        test::Ink ink = show(five);
        EXPECT_GT(ink.pixels, 500) << c.what;
        EXPECT_GT(ink.width(), 0.8f * size.width) << c.what;
        // The few points of slack here and below allow for glyph edges that spill slightly over
        // the measured box.
        EXPECT_LE(ink.width(), size.width + 4) << c.what;
        EXPECT_GT(ink.height(), 25) << c.what;
        EXPECT_GE(ink.minX, 98) << c.what;
        EXPECT_LE(ink.maxY, 300 + size.height + 4) << c.what;
    }
}

TEST_F(LabelRender, HanFallbackPicksNotoSansCJK) {
    // Asks for a font that has 裙 when the starting family lacks it. The check needs Noto Sans CJK
    // installed on the machine.
    engine::FontLocation han = engine::findFallbackFont("DejaVu Sans", U'裙');
    EXPECT_NE(han.path.find("NotoSansCJK"), std::string::npos) << han.path;
    EXPECT_NE(engine::findSystemFont("").path, "");
}

TEST_F(LabelRender, AlignmentMovesTheInkInsideFixedDimensions) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float centreX, centreY;  // of the ink, within the 400 × 200 area at (100, 300)
    };
    // A character is about 40 wide, so its centre sits 20 in from the left or right edge. A line
    // is taken as about 50 high, which puts the centre 25 from the top or bottom. The tolerances
    // absorb how a given font places its ink.
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 100 + 20, 300 + 175},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 100 + 200, 300 + 100},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 100 + 380, 300 + 25},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithSystemFont("中", "", 40, {400, 200}, c.h, c.v);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getContentSize(), (Size{400, 200}));
        test::Ink ink = show(label);
        EXPECT_NEAR(ink.centreX(), c.centreX, 12) << int(c.h);
        EXPECT_NEAR(ink.centreY(), c.centreY, 14) << int(c.v);
    }
}

TEST_F(LabelRender, WrappingAtAFixedWidthMakesMoreLinesWithinTheWidth) {
    const std::string text = kChinese + kChinese;  // ten characters of about 40 points
    Label* oneLine = Label::createWithSystemFont(text, "", 40);
    // The width of 130 is fixed and the height of 0 follows the text. Three characters of about 40
    // fit in a line, so ten need 3 + 3 + 3 + 1, four lines.
    Label* wrapped = Label::createWithSystemFont(text, "", 40, {130, 0});
    Label* byMaxWidth = Label::createWithSystemFont(text, "", 40);
    ASSERT_TRUE(oneLine && wrapped && byMaxWidth);
    // Limits the line width without fixing the label's dimensions, and must break the text at the
    // same places.
    byMaxWidth->setMaxLineWidth(130);
    EXPECT_EQ(oneLine->getStringNumLines(), 1);
    // Runs before show(), since the drained pool would take byMaxWidth with it.
    for (Label* label : {wrapped, byMaxWidth}) {
        EXPECT_EQ(label->getStringNumLines(), 4) << "three characters a line";
        EXPECT_EQ(label->getContentSize().height, 4 * label->getLineHeight());
    }
    test::Ink ink = show(wrapped);
    EXPECT_LE(ink.width(), 130);
    // Ink taller than three line heights shows that the fourth line was really drawn.
    EXPECT_GT(ink.height(), 3 * wrapped->getLineHeight());

    // Explicit line breaks and a chosen line height.
    Label* lines = Label::createWithSystemFont("一\n二\n三", "", 30);
    // Replaces the font's own line height, so three lines come to exactly 3 × 50 = 150.
    lines->setLineHeight(50);
    EXPECT_EQ(lines->getStringNumLines(), 3);
    EXPECT_EQ(lines->getContentSize().height, 150);
}

TEST_F(LabelRender, TextColourOutlineAndTheNodesOpacityReachThePixels) {
    // The colour can come from the text or from the node, and both routes have to tint the pixels.
    for (bool byNodeColour : {false, true}) {
        Label* red = Label::createWithSystemFont("中文", "", 40);
        if (byNodeColour)
            red->setColor({255, 0, 0});
        else
            red->setTextColor({255, 0, 0, 255});
        test::Ink ink = show(red);
        // Half is enough: dim pixels on smoothed edges count as ink from 64 up, but as reddish
        // only when red exceeds green by more than 100.
        EXPECT_GT(ink.reddish, ink.pixels / 2) << byNodeColour;
    }

    // Held here because it is shown twice, and each show() starts a new scene.
    engine::RefPtr<Label> plain(Label::createWithSystemFont("中", "", 40));
    test::Ink unshadowed = show(plain.get());
    // Grey 128 is above the ink threshold of 64, so the shadow widens the ink box. With no blur
    // and a whole-point offset it is the same letter moved, which allows exact comparisons below.
    plain->enableShadow({128, 128, 128, 255}, {6, -6}, 0);
    test::Ink shadowed = show(plain.get());
    EXPECT_EQ(shadowed.maxX, unshadowed.maxX + 6) << "the shadow sits right of the letter";
    EXPECT_EQ(shadowed.minY, unshadowed.minY - 6) << "and below it";
    EXPECT_EQ(stats().quads, 2u) << "one shadow quad under one letter";
    EXPECT_EQ(stats().drawCalls, 1u);

    Label* outlined = Label::createWithTTF("HI", kLatinFont, 40);
    ASSERT_TRUE(outlined);
    // Read before the outline is turned on, to have the plain width for comparison.
    float plainWidth = outlined->getContentSize().width;
    outlined->enableOutline({255, 0, 0, 255}, 3);
    EXPECT_GT(outlined->getContentSize().width, plainWidth) << "the outline widens each letter";
    EXPECT_EQ(outlined->getTTFConfig().outlineSize, 3);
    test::Ink ink = show(outlined);
    EXPECT_GT(ink.reddish, 100) << "the red outline shows around the white letters";
    // White has equal red and green and so is not counted as reddish; at least 100 such pixels
    // must remain inside the outline.
    EXPECT_LT(ink.reddish, ink.pixels - 100) << "the white fill is drawn over it";

    engine::Scene* scene = gl.runScene();
    Label* faded = Label::createWithSystemFont("中文", "", 40);
    engine::Node* parent = engine::Node::create();
    // Without cascading, the parent's opacity of 0 would not reach the label and it would still be
    // drawn.
    parent->setCascadeOpacityEnabled(true);
    parent->addChild(faded);
    faded->setPosition(300, 300);
    scene->addChild(parent);
    parent->setOpacity(0);
    gl.step();
    EXPECT_EQ(test::inkOnScreen().pixels, 0);
}

TEST_F(LabelRender, LabelsOfOneFontAndSizeShareAtlasPageAndDrawCall) {
    // The scene starts before the labels exist, because running it drains the pool that would be
    // their only owner until addChild.
    engine::Scene* scene = gl.runScene();
    Label* first = Label::createWithSystemFont("公主", "", 36);
    Label* second = Label::createWithSystemFont("裙子公主", "", 36);
    engine::RefPtr<Label> otherSize(Label::createWithSystemFont("公主", "", 24));  // outlives the frames
    ASSERT_TRUE(first && second && otherSize);
    EXPECT_EQ(first->getFontAtlas(), second->getFontAtlas());
    // An atlas belongs to one size as well as one font, so 36 and 24 points do not share.
    EXPECT_NE(first->getFontAtlas(), otherSize->getFontAtlas());
    EXPECT_EQ(first->getFontAtlas()->getPageCount(), 1u);

    first->setPosition(200, 400);
    second->setPosition(200, 600);
    scene->addChild(first);
    scene->addChild(second);
    gl.step();
    EXPECT_EQ(stats().drawCalls, 1u) << "consecutive labels on one page batch together";
    // One quad per character: 2 + 4.
    EXPECT_EQ(stats().quads, 6u);
    // Glyph pages hold a single alpha channel; the colour comes from the label.
    EXPECT_EQ(first->getFontAtlas()->getPageTexture(0)->getPixelFormat(), engine::Texture2D::PixelFormat::A8);

    // Once no label holds it, the purge frees the atlas; one still in use stays.
    std::size_t before = engine::FontAtlasCache::getAtlasCount();
    // The order matters. Removing the children drops the scene's hold and clearing the pool drops
    // the last pending one, so the labels die and let go of their atlas before the purge looks for
    // unused ones.
    scene->removeAllChildren();
    engine::AutoreleasePool::current().clear();
    engine::Director::getInstance()->purgeCachedData();
    EXPECT_LT(engine::FontAtlasCache::getAtlasCount(), before);
    // Getting the same atlas back shows that the 24-point one survived the purge.
    EXPECT_EQ(Label::createWithSystemFont("公主", "", 24)->getFontAtlas(), otherSize->getFontAtlas());
}

TEST_F(LabelRender, AnAtlasGrowsByPagesAndEveryLetterStillDraws) {
    std::string many;
    for (char32_t c = U'一'; c < U'一' + 400; ++c) {  // 400 Han characters at 64 points overflow a page
        // Encodes c as three UTF-8 bytes, which fits because the whole range lies between U+0800
        // and U+FFFF. U+4E00 becomes E4 B8 80. The closing 0 ends the string for the append.
        char bytes[4] = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F)), 0};
        many += bytes;
    }
    engine::Scene* scene = gl.runScene();
    Label* label = Label::createWithSystemFont(many, "", 64, {700, 0});
    ASSERT_TRUE(label);
    std::size_t pages = label->getFontAtlas()->getPageCount();
    EXPECT_GE(pages, 2u);
    label->setAnchorPoint({0, 0});
    // At 700 points wide the text runs to some 40 lines, far taller than the screen; at a
    // twentieth of the size the whole block is in view and every quad can be counted.
    label->setScale(0.05f);
    scene->addChild(label);
    gl.step();
    EXPECT_EQ(stats().quads, 400u);
    // Letters from different pages are mixed in the text, yet they must be grouped by page rather
    // than drawn in reading order.
    EXPECT_LE(stats().drawCalls, pages) << "one draw per page";
}

TEST_F(LabelRender, FontsThatCannotBeUsedAreLoggedAndChangeNothing) {
    test::TempFolder folder;
    std::string notAFont = folder.write("broken.ttf", "this is not a font");
    test::LogLines log;
    EXPECT_EQ(Label::createWithTTF("x", folder.path() + "missing.ttf", 20), nullptr);
    EXPECT_EQ(Label::createWithTTF("x", notAFont, 20), nullptr);
    EXPECT_EQ(Label::createWithTTF("x", "", 20), nullptr);
    // The font file is good here; the size of 0 is what gets refused.
    EXPECT_EQ(Label::createWithTTF("x", kLatinFont, 0), nullptr);
    EXPECT_TRUE(log.contains("cannot read a font from " + notAFont));

    Label* label = Label::createWithTTF("abc", kLatinFont, 20);
    ASSERT_TRUE(label);
    Size before = label->getContentSize();
    // Asks for size 40 on a label of size 20, so a change applied before the failure would show in
    // the content size.
    EXPECT_FALSE(label->setTTFConfig({notAFont, 40, 0}));
    EXPECT_EQ(label->getTTFConfig().fontFilePath, kLatinFont);
    EXPECT_EQ(label->getContentSize(), before);

    // Malformed UTF-8 loses only the bad bytes.
    label->setString(
        "a\xff\xc0"
        "b");
    // Length counts decoded characters: four bytes go in, and a and b remain.
    EXPECT_EQ(label->getStringLength(), 2);
    EXPECT_GT(label->getContentSize().width, 0);
}

TEST_F(LabelRender, AnEmptyLabelTakesItsFontLaterAndSizesFollowTheSystemFont) {
    Label* label = Label::create();
    EXPECT_EQ(engine::inspectNode(*label).text, "");
    EXPECT_EQ(label->getContentSize(), (Size{0, 0}));
    EXPECT_EQ(label->getLabelType(), Label::Type::SYSTEM_FONT);
    label->setString("公主");
    EXPECT_EQ(engine::inspectNode(*label).text, "公主") << "scene dumps show the text";
    // Measured at the default size of 12; going to 48 multiplies the width by 48 / 12 = 4, give or
    // take rounding.
    float small = label->getContentSize().width;
    EXPECT_GT(small, 0);
    label->setSystemFontSize(48);
    EXPECT_NEAR(label->getContentSize().width, small * 4, 4) << "the default size is 12";
    label->setSystemFontSize(-1);
    EXPECT_EQ(label->getSystemFontSize(), 48) << "an unusable size is refused";
    EXPECT_TRUE(label->setTTFConfig({kLatinFont, 30, 0}));
    EXPECT_EQ(label->getLabelType(), Label::Type::TTF);
    // Setting a system font size on a TTF label switches it back to the system font and clears its
    // TTF settings.
    label->setSystemFontSize(20);
    EXPECT_EQ(label->getLabelType(), Label::Type::SYSTEM_FONT);
    EXPECT_TRUE(label->getTTFConfig().fontFilePath.empty());
}

}  // namespace
