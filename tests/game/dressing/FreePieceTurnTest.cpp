// FreePieceTurnTest.cpp — a free piece dragged onto the princess turns under two fingers that
// turn round it, as a child turns it on a tablet.
#include "tests/game/dressing/DressingRun.h"

namespace {

using namespace dressingtest;

class FreePieceTurn : public DressingRun {};

TEST_F(FreePieceTurn, TwoFingersTurningRoundAPieceOnHerTurnItByTheirAngle) {
    seedSettings(writable, "00!00!00!00!00!00!00!00!00!");
    Script s;
    const float shown = toDressing(s, 1);
    s.at(panelOpenAt(shown, 1)).tap(kPanelX, kIconY[2]).at(s.now() + kCategoryOpens);
    dragPieceOut(s, 0, 330, 420);
    s.dump("dropped");
    s.turn(330, 420, 60, 40, 0.5f).at(s.now() + 0.6f).dump("turned");
    ASSERT_TRUE(play(s)) << log;

    const std::string piece = "03_skirtUpper/skirtUpper/skirtUpper";
    const std::vector<PictureNode> before = findPictures(dumpFile("dropped"), piece),
                                   after = findPictures(dumpFile("turned"), piece);
    ASSERT_EQ(before.size(), 1u) << "one piece on her";
    ASSERT_EQ(after.size(), 1u);
    // Rotations are kept in [0, 360); the touch model takes its start angle from the first moves.
    const double turned = std::fmod(after[0].rotation - before[0].rotation + 540, 360) - 180;
    EXPECT_NEAR(turned, -40, 4) << "turned 40 degrees counter-clockwise";
}

}  // namespace
