// UiArt.h — buttons, dialogs, frames, icons, highlights, speech bubbles and the full-screen
// backgrounds. Layout code names these pictures through the path constants in UiPaths.h.
#pragma once

#include "tools/assetgen/Canvas.h"

#include <string>

namespace assetgen {

constexpr int kDesignW = 768, kDesignH = 1363;
constexpr int kTalkBubbleW = 330, kTalkBubbleH = 150;  // a princess's speech bubble
constexpr double kTalkMargin = 12;                      // between a speech bubble and the screen's edge
// Where the three princesses stand on the selection scene, left to right.
constexpr double kSelectionPrincessX[] = {140, kDesignW / 2.0, 628};
// The centre of princess 1-3's bubble above her head, wholly on the screen: the princesses at the
// sides stand nearer its edge than half a bubble.
double talkBubbleCentreX(int princess);
// Where the tail of princess 1-3's bubble points, as a share of the bubble's width: at her.
double talkBubbleTailTip(int princess);

namespace ui {
// The interface colours that buttons, pills and bubbles share.
inline const Color kPink = rgb(0xff6fae), kViolet = rgb(0xa47bff), kBlue = rgb(0x4dbdf5), kGreen = rgb(0x4fd08a),
                   kGold = rgb(0xffb938), kRed = rgb(0xff5c7a);
}  // namespace ui

enum class Glyph {
    Menu, MenuOpen, Home, Back, MusicOn, MusicOff, Star, Trophy, Grid, Reset, Camera, Close, Mail, Share,
    Lock, Crown, Info, SoundOn, SoundOff, Next, Last, Play, Book, Trash, Phone
};

Canvas drawButton(Glyph glyph, Color color, int size, bool pressed);
Canvas drawTextButton(const char* text, Color color, int width, int height);
Canvas drawBackground(const std::string& theme);  // 768 x 1363
Canvas drawFrame(int group);                        // the fairy's picture frame, 1..3
Canvas drawCategoryIcon(const char* key, int group);
Canvas drawHighlight(int kind);                     // 1 choose, 2 choose02, 3 choose03
// `tailTip`: where the tail points, as a share of the width.
Canvas drawSpeechBubble(const char* text, Color color, int width, int height, double tailTip);
Canvas drawNumber(int n);
Canvas drawPanel(int width, int height, Color color, const char* title);
Canvas drawEmblem(int princess, int size);          // flower, leaf, butterfly, or a star for 4
Canvas drawAppIcon(int size);

}  // namespace assetgen
