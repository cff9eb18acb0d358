// WordPictures.cpp — what the bubbles and the loading pill say, in both languages, and the job
// that draws them. The words stay short: a child sees them for a moment, a parent reads them aloud.
#include "tools/assetgen/WordPictures.h"

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/UiArt.h"
#include "tools/assetgen/UiPaths.h"

namespace assetgen {

const std::vector<WordPicture>& wordPictures() {
    using enum WordPicture::Shape;
    static const std::vector<WordPicture> pictures = {
        {ui::kLoadingText, "Loading...", "加载中...", Pill, ui::kPink, 360, 100},
        {ui::kTitle, "Pick a princess!", "选一位公主吧！", Bubble, ui::kPink, 560, 170},
        // What each princess says on the selection scene, the tail pointing at her.
        {"game/05_UI/modle001_001.png", "I love flowers!", "我喜欢花！", Bubble, ui::kPink,
         kTalkBubbleW, kTalkBubbleH, talkBubbleTailTip(1)},
        {"game/05_UI/modle001_002.png", "Dress me up!", "帮我打扮吧！", Bubble, ui::kPink,
         kTalkBubbleW, kTalkBubbleH, talkBubbleTailTip(1)},
        {"game/05_UI/modle002_001.png", "Hello, friend!", "你好呀，朋友！", Bubble, ui::kGreen,
         kTalkBubbleW, kTalkBubbleH, talkBubbleTailTip(2)},
        {"game/05_UI/modle002_002.png", "Leaves are fun!", "树叶真好玩！", Bubble, ui::kGreen,
         kTalkBubbleW, kTalkBubbleH, talkBubbleTailTip(2)},
        {"game/05_UI/modle003_001.png", "I can fly!", "我会飞哦！", Bubble, ui::kViolet,
         kTalkBubbleW, kTalkBubbleH, talkBubbleTailTip(3)},
        {"game/05_UI/modle003_002.png", "Let's be pretty!", "一起变漂亮吧！", Bubble, ui::kViolet,
         kTalkBubbleW, kTalkBubbleH, talkBubbleTailTip(3)},
        // The fairy's greeting.
        {"game/05_UI/welcome_001.png", "Welcome, friend!", "欢迎你，朋友！", Bubble, ui::kPink, 620, 260},
        {"game/05_UI/welcome_002.png", "Hello again!", "又见面啦！", Bubble, ui::kGreen, 620, 260},
        {"game/05_UI/welcome_003.png", "Pick a princess!", "选一位公主吧！", Bubble, ui::kViolet, 620, 260},
    };
    return pictures;
}

namespace {

void writeWordPicture(Pack& pack, const std::string& rel, const WordPicture& picture, const char* text) {
    if (!labelFontCovers(text)) return pack.fail(rel + ": no installed font draws '" + text + "'");
    pack.writePng(rel, picture.shape == WordPicture::Shape::Pill
                           ? drawTextButton(text, picture.color, picture.width, picture.height)
                           : drawSpeechBubble(text, picture.color, picture.width, picture.height, picture.tailTip));
}

}  // namespace

void addWordJobs(Pack& pack, std::vector<Job>& jobs) {
    jobs.push_back({"ui: words", [&pack] {
        for (const WordPicture& picture : wordPictures()) {
            writeWordPicture(pack, picture.path, picture, picture.english);
            writeWordPicture(pack, kChineseFolder + picture.path, picture, picture.chinese);
        }
    }});
}

}  // namespace assetgen
