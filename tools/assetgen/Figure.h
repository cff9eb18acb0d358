// Figure.h — the princess's proportions in "figure space": a 600 x 1150 picture, y down, whose
// point (300, 1120) is the skeleton origin (between her feet). Every body-slot picture is a box of
// this space, so item art is drawn in body coordinates and the skeleton writer places each region
// from the same numbers.
#pragma once

#include "tools/assetgen/Canvas.h"

namespace assetgen {

struct Box {
    int x, y, w, h;
    double cx() const { return x + w / 2.0; }
    double cy() const { return y + h / 2.0; }
};

namespace figure {
constexpr double kOriginX = 300, kOriginY = 1120;
inline double skelX(double fx) { return fx - kOriginX; }
inline double skelY(double fy) { return kOriginY - fy; }

// Bone pivots (figure space).
constexpr double kHipY = 600, kTorsoY = 590, kBeltY = 596, kSkirtY = 760, kWingsY = 430, kNeckY = 345,
                 kHeadY = 320, kFlowerY = 110;
constexpr double kHeadCX = 300, kHeadCY = 215;  // centre of the face oval
constexpr double kEyeLX = 258, kEyeRX = 342, kEyeY = 230;

// Slot boxes.
constexpr Box kBody{110, 320, 380, 810};
constexpr Box kFace{180, 80, 240, 270};
constexpr Box kEyeL{214, 192, 88, 76};
constexpr Box kEyeR{298, 192, 88, 76};
constexpr Box kBrowL{216, 164, 84, 38};
constexpr Box kBrowR{300, 164, 84, 38};
constexpr Box kLip{262, 276, 76, 44};
constexpr Box kCoat{135, 350, 330, 720};
constexpr Box kSleeve{130, 352, 340, 400};
constexpr Box kDress{100, 345, 400, 730};
constexpr Box kNecklace{240, 330, 120, 110};
constexpr Box kShoeL{228, 1068, 72, 60};
constexpr Box kShoeR{300, 1068, 72, 60};
constexpr Box kTiara{215, 28, 170, 100};
constexpr Box kMask{196, 180, 208, 96};
constexpr Box kEaringL{170, 236, 44, 96};
constexpr Box kEaringR{386, 236, 44, 96};
constexpr Box kPlaceholder{280, 560, 40, 40};  // slots the game only clears

// Free pieces and sprites (their own picture space, centred on their bone).
constexpr int kBeltW = 190, kBeltH = 80;
constexpr int kSkirtPieceW = 220, kSkirtPieceH = 240;
constexpr int kDecorationSize = 96;
constexpr int kLightSize = 170;
constexpr int kFlowerSize = 96;
constexpr int kWingW = 300, kWingH = 340;
}  // namespace figure

// A canvas for one box of figure space, with user space translated so figure coordinates work.
Canvas figureCanvas(const Box& box);

// The princesses' own looks.
struct PrincessLook {
    Color skin, blush, slip, slip2, eyeRim, accent;
    double eyeRound;  // 0 almond .. 1 round
};
const PrincessLook& princessLook(int princess);  // 1 flower, 2 leaf, 3 butterfly
Color itemColor(int item, int salt = 0);           // a bright colour for item n

}  // namespace assetgen
