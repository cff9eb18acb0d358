// BitmapFontTest.cpp — the .fnt reader on well-formed and malformed text, and bitmap-font labels
// measured and drawn from a tiny font: two letters on a 32 × 16 white page.
#include "engine/nodes/Label.h"
#include "engine/textures/BitmapFontFile.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/FontAtlas.h"
#include "engine/textures/Image.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"
#include "tests/engine/labels/LabelInk.h"
#include "tests/support/GLTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::BitmapFontData;
using engine::Label;
using engine::Size;

// 'A' is 8 × 10 and moves the pen 10, 'B' 6 × 10 and 8; B after A pulls in by 2.
const std::string kTinyFont =
    "info face=\"Tiny\" size=16 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=16 base=12 scaleW=32 scaleH=16 pages=1 packed=0\r\n"
    "page id=0 file=\"tiny page.png\"\r\n"
    "chars count=3\r\n"
    "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15 letter=\"A\"\r\n"
    "char id=66 x=10 y=0 width=6 height=10 xoffset=1 yoffset=2 xadvance=8 page=0 chnl=15\r\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=65 second=66 amount=-2\r\n";

// The text parsed here ends its lines in CRLF and carries keys that the checks pass over, such as
// chnl and letter; the parse must still succeed and leave the error text empty.
TEST(BitmapFontFile, ReadsMetricsPagesCharactersAndKerning) {
    BitmapFontData font;
    std::string error;
    ASSERT_TRUE(engine::parseBitmapFont(kTinyFont, font, error)) << error;
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(font.lineHeight, 16);
    EXPECT_EQ(font.base, 12);
    EXPECT_EQ(font.pageWidth, 32);
    EXPECT_EQ(font.pageHeight, 16);
    ASSERT_EQ(font.pages.size(), 1u);
    EXPECT_EQ(font.pages[0], "tiny page.png") << "quoted names keep their spaces";
    // Asserting the count first ends the test when 'B' is absent, so the lookups below cannot
    // compare fields of an entry the parser did not make.
    ASSERT_EQ(font.chars.count(U'B'), 1u);
    EXPECT_EQ(font.chars[U'B'].x, 10);
    EXPECT_EQ(font.chars[U'B'].xAdvance, 8);
    // Kerning belongs to an ordered pair: the file lists 65 before 66 and not the reverse, so A
    // then B gives -2 while B then A falls back to 0.
    EXPECT_EQ(font.kerning(U'A', U'B'), -2);
    EXPECT_EQ(font.kerning(U'B', U'A'), 0);
}

TEST(BitmapFontFile, MalformedFilesAreRefusedWithAReasonOrLoseOnlyTheirBadCharacters) {
    // These three lines together make a usable font, with 'A' covering 8 × 10 of a 32 × 16 page.
    // The cases below leave out, replace, reorder or add to them, so the outcome hangs on that
    // change.
    const std::string common = "common lineHeight=16 base=12 scaleW=32 scaleH=16\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    const std::string good = "char id=65 x=0 y=0 width=8 height=10 xadvance=10\n";
    struct Case {
        const char* what;
        std::string text;
        bool usable;
        // Compared when the text is usable; the 0 in a refused case is not checked.
        std::size_t chars;
    };
    // The garbage string passes its length of 8 because a zero byte inside it would otherwise end
    // it after five. A char from x=30 that is 8 wide reaches 38 on a 32-wide page, so it is
    // dropped and 'A' stays. 1114112 is 0x110000, one past the last Unicode code point. The second
    // common line cuts the page to 8 high, which leaves no room for the 10-high 'A' read before
    // it, so bounds have to hold against the final page size.
    const Case cases[] = {
        {"empty file", "", false, 0},
        {"binary garbage", std::string("BMF\x03\x01\x00\xff\xfe", 8), false, 0},
        {"no common line", page + good, false, 0},
        {"zero-sized page", "common lineHeight=16 scaleW=0 scaleH=16\n" + page + good, false, 0},
        {"absurd page size", "common lineHeight=16 scaleW=99999999999 scaleH=16\n" + page + good, false, 0},
        {"no line height", "common scaleW=32 scaleH=16\n" + page + good, false, 0},
        {"not a number", "common lineHeight=1x scaleW=32 scaleH=16\n" + page + good, false, 0},
        {"no page", common + good, false, 0},
        {"page without a file", common + "page id=0\n" + good, false, 0},
        {"no characters", common + page, false, 0},
        {"chars and pages before common", good + page + common, true, 1},
        {"a later common shrinks the page under a char (fuzz)",
         common + page + good + "common lineHeight=8 scaleW=32 scaleH=8\n", false, 0},
        {"unclosed quote", common + "page id=0 file=\"p.png\n" + good, true, 1},
        {"char outside the page", common + page + good + "char id=66 x=30 y=0 width=8 height=10\n", true, 1},
        {"char on a missing page", common + page + good + "char id=66 x=0 y=0 width=8 height=10 page=3\n",
         true, 1},
        {"negative picture size", common + page + good + "char id=66 x=0 y=0 width=-8 height=10\n", true, 1},
        {"code point out of range", common + page + good + "char id=1114112 x=0 y=0 width=1 height=1\n", true,
         1},
        {"unknown tags and keys",
         "whatever a=b\n" + common + page + "char id=65 x=0 y=0 width=8 height=10 foo\n", true, 1},
    };
    for (const Case& c : cases) {
        // A new font and error for each case keep characters or a message from an earlier case out
        // of these checks.
        BitmapFontData font;
        std::string error;
        EXPECT_EQ(engine::parseBitmapFont(c.text, font, error), c.usable) << c.what << ": " << error;
        if (c.usable) {
            EXPECT_EQ(font.chars.size(), c.chars) << c.what;
        } else {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
}

class BitmapFontLabel : public test::GLTest {
protected:
    // Writes the page image and the font text into the same folder before each test, since the
    // font names its page by a relative path.
    void SetUp() override {
        GLTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be
        // checked here before going on.
        if (IsSkipped()) return;
        // Four bytes per pixel, all 255, give an opaque white page. Any letter rectangle cut from
        // it draws as a solid block, which lets the drawing test count exact pixels.
        std::vector<uint8_t> white(32 * 16 * 4, 255);
        engine::RefPtr<engine::Image> picture(new engine::Image());
        // Gives up the reference that came with new, leaving the RefPtr to free the image at the
        // end of SetUp.
        picture->release();
        picture->initWithRawData(white.data(), 32, 16, true);
        // The name has to match the page line of kTinyFont, space included.
        picture->saveToFile(folder.path() + "tiny page.png");
        fnt = folder.write("tiny.fnt", kTinyFont);
    }

    test::TempFolder folder;
    std::string fnt;
};

TEST_F(BitmapFontLabel, MeasuresFromTheFontFile) {
    struct Case {
        const char* text;
        Size size;
        int lines;
    };
    // Width is the sum of the advances plus kerning, taken from the widest line, and height is 16
    // per line. "A A" is 10 + 5 + 10 = 25, and "AB\nA" is as wide as its first line, 16, and 2 ×
    // 16 = 32 high.
    const Case cases[] = {
        {"A", {10, 16}, 1},   {"AB", {16, 16}, 1},  // 10 + 8 - 2 kerning
        {"BA", {18, 16}, 1},  {"AB\nA", {16, 32}, 2},
        {"A A", {25, 16}, 1}, {"AZA", {20, 16}, 1},  // a missing letter takes no room
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithBMFont(fnt, c.text);
        ASSERT_TRUE(label) << c.text;
        EXPECT_EQ(label->getLabelType(), Label::Type::BMFONT);
        EXPECT_EQ(label->getContentSize(), c.size) << c.text;
        EXPECT_EQ(label->getStringNumLines(), c.lines) << c.text;
        EXPECT_EQ(label->getLineHeight(), 16);
    }
    // "A A" takes 25 of the 26 points and another space and letter would make 40, so the third A
    // wraps. The content is 25 wide, the widest line rather than the limit.
    Label* wrapped = Label::createWithBMFont(fnt, "A A A", engine::TextHAlignment::LEFT, 26);
    EXPECT_EQ(wrapped->getStringNumLines(), 2);
    EXPECT_EQ(wrapped->getContentSize(), (Size{25, 32}));
}

TEST_F(BitmapFontLabel, DrawsEachLetterWhereTheFileSays) {
    engine::Scene* scene = gl.runScene();
    Label* label = Label::createWithBMFont(fnt, "A");
    ASSERT_TRUE(label);
    // With the anchor at the bottom left, the position is the corner of the label, so the 16-point
    // line spans y 200 to 216.
    label->setAnchorPoint({0, 0});
    label->setPosition(200, 200);
    scene->addChild(label);
    gl.step();
    test::Ink ink = test::inkOnScreen();
    // Line top at y 216; the 8 × 10 picture starts 1 right of the pen and 2 below the top.
    EXPECT_EQ(ink.minX, 201);
    // Both bounds are inclusive: columns 201 to 208 are the 8 of the picture.
    EXPECT_EQ(ink.maxX, 208);
    // The picture's top edge is 216 - 2 = 214, so its highest pixel row is 213 and the tenth row
    // down is 204.
    EXPECT_EQ(ink.maxY, 213);
    EXPECT_EQ(ink.minY, 204);
    EXPECT_EQ(ink.pixels, 80);
}

TEST_F(BitmapFontLabel, FontsThatCannotBeUsedGiveNullAndALog) {
    // The text itself is well formed; the font fails because its page image was not written to the
    // folder.
    std::string noPage =
        folder.write("nopage.fnt",
                     "common lineHeight=16 scaleW=32 scaleH=16\npage id=0 file=\"gone.png\"\n"
                     "char id=65 x=0 y=0 width=8 height=10 xadvance=10\n");
    // Seen from sub/, this path leads to the page that SetUp did write, so the refusal comes from
    // leaving the font's folder and not from a missing file.
    std::string climbing = folder.write("sub/climb.fnt",
                                        "common lineHeight=16 scaleW=32 scaleH=16\n"
                                        "page id=0 file=\"../tiny page.png\"\n"
                                        "char id=65 x=0 y=0 width=8 height=10 xadvance=10\n");
    std::string zeroPage =
        folder.write("zero.fnt",
                     "common lineHeight=16 scaleW=0 scaleH=0\npage id=0 file=\"tiny page.png\"\n"
                     "char id=65 x=0 y=0 width=0 height=0 xadvance=10\n");
    // Set up before the calls whose messages are looked for below.
    test::LogLines log;
    EXPECT_EQ(Label::createWithBMFont(folder.path() + "missing.fnt", "A"), nullptr);
    EXPECT_EQ(Label::createWithBMFont(noPage, "A"), nullptr);
    EXPECT_TRUE(log.contains("gone.png"));
    EXPECT_EQ(Label::createWithBMFont(climbing, "A"), nullptr);
    EXPECT_TRUE(log.contains("outside the font's folder"));
    EXPECT_EQ(Label::createWithBMFont(zeroPage, "A"), nullptr);
    EXPECT_TRUE(log.contains("page size"));

    // An empty label asked to take a broken font keeps its own.
    Label* label = Label::create();
    EXPECT_FALSE(label->setBMFontFilePath(noPage));
    EXPECT_EQ(label->getLabelType(), Label::Type::SYSTEM_FONT);
    // The same label still accepts a good font after the refusal, and "AB" then measures 10 + 8 -
    // 2 = 16.
    EXPECT_TRUE(label->setBMFontFilePath(fnt));
    label->setString("AB");
    EXPECT_EQ(label->getContentSize(), (Size{16, 16}));
}

}  // namespace
