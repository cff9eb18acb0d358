// BezierTest.cpp — sampling a cubic bezier, and path files read into point lists and move actions.
#include "framework/platform/ZKUtils.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/MoveActions.h"
#include "engine/nodes/Node.h"
#include "tests/framework/platform/PlatformTestSupport.h"
#include "tests/support/AutoreleaseTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// The cases check how ZKUtils samples a cubic bezier and how it reads path files. plist() builds a
// property list with a points array and a curves array, and write() stores it in a temporary
// folder and returns the path for the readers. A point is three braced pairs, the anchor, the
// in-handle and the out-handle, and a curve is a comma-separated list of indices into the points.
// All points of kLine lie on the x axis, so expected positions can be worked out by hand.
std::string plist(const std::vector<std::string>& points, const std::vector<std::string>& curves) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>points</key><array>";
    for (const auto& p : points) xml += "<string>" + p + "</string>";
    xml += "</array><key>curves</key><array>";
    for (const auto& c : curves) xml += "<string>" + c + "</string>";
    return xml + "</array></dict></plist>";
}

// Three points on a line; handles a third of the way to the neighbours.
const std::vector<std::string> kLine = {"{0,0}|{-30,0}|{30,0}", "{90,0}|{60,0}|{120,0}", "{180,0}|{150,0}|{210,0}"};

TEST(ZKUtilsBezier, PointsAreSpacedByTheLengthEstimate) {
    std::vector<Vec2> out;
    // The estimated length 60 divided by the spacing 7 is 8.57, cut to 8 points.
    ZKUtils::getPointVector(out, {0, 0}, {30, 0}, {60, 0}, {90, 0}, 7, 3);
    // Length 60 from samples at 0, 1/3, 2/3: 8 points, 90 itself not among them.
    ASSERT_EQ(out.size(), 8u);
    for (size_t i = 0; i < out.size(); ++i) {
        // Evenly spaced control points make x = 90t. With t moving in eighths each step is 90 / 8
        // = 11.25, and the last sample is 78.75.
        EXPECT_NEAR(out[i].x, 11.25f * float(i), 1e-3) << i;
        EXPECT_NEAR(out[i].y, 0, 1e-4);
    }
}

TEST(ZKUtilsBezier, SpacingAndStepsHaveFloors) {
    std::vector<Vec2> clamped, floors;
    // A spacing of 0.2 and 0 steps must act like a spacing of 1 and 2 steps, the values passed on
    // the next line.
    ZKUtils::getPointVector(clamped, {0, 0}, {3, 0}, {6, 0}, {9, 0}, 0.2f, 0);
    ZKUtils::getPointVector(floors, {0, 0}, {3, 0}, {6, 0}, {9, 0}, 1, 2);
    EXPECT_EQ(clamped, floors);
    std::vector<Vec2> none;
    // Four equal points have length 0, so not even the start point is put out.
    ZKUtils::getPointVector(none, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 1, 10);
    EXPECT_TRUE(none.empty());
}

// The actions a file is read into are autoreleased.
class ZKUtilsBezierFile : public test::AutoreleaseTest {
protected:
    // The file name is fixed, so a test that needs several files side by side calls folder.write
    // with its own names, as the bad-file case does.
    std::string write(const std::vector<std::string>& points, const std::vector<std::string>& curves) {
        return folder.write("path.plist", plist(points, curves));
    }
    test::TempFolder folder;
};

TEST_F(ZKUtilsBezierFile, PreReadCopiesThePointsOfEachCurve) {
    auto curves = ZKUtils::preReadBezierPlist(write(kLine, {"0,1,2", "2,0"}));
    ASSERT_EQ(curves.size(), 2u);
    ASSERT_EQ(curves[0].size(), 3u);
    EXPECT_EQ(curves[0][1].endPosition, Vec2(90, 0));
    EXPECT_EQ(curves[0][1].controlPoint1, Vec2(60, 0));   // in-handle
    EXPECT_EQ(curves[0][1].controlPoint2, Vec2(120, 0));  // out-handle
    // The second curve is "2,0": records follow the order of the curve's indices, not the order of
    // the points array.
    EXPECT_EQ(curves[1][0].endPosition, Vec2(180, 0));
}

TEST_F(ZKUtilsBezierFile, PointListsEndWithTheLastAnchor) {
    auto lists = ZKUtils::readBezierPonitsFromPlist(write(kLine, {"0,1,2", "0"}), 10, 30);
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_FALSE(lists[0].empty());
    EXPECT_EQ(lists[0].front(), Vec2(0, 0));
    // The sampler leaves out the end of a segment, so the reader has to add the last anchor
    // itself.
    EXPECT_EQ(lists[0].back(), Vec2(180, 0));
    // Strictly rising x also shows that the anchor at 90, shared by both segments, is not listed
    // twice.
    for (size_t i = 1; i < lists[0].size(); ++i) EXPECT_GT(lists[0][i].x, lists[0][i - 1].x) << i;
    EXPECT_TRUE(lists[1].empty());  // one point: no segment
}

TEST_F(ZKUtilsBezierFile, ActionsPlaceThenMoveWithTheStoredNeighboursHandles) {
    auto lists = ZKUtils::readBezierActionPlist(write(kLine, {"0,2"}), 1, false);
    ASSERT_EQ(lists.size(), 1u);
    // Two indices on an open path give one placing action and one move.
    ASSERT_EQ(lists[0].size(), 2u);
    engine::RefPtr<engine::Node> node(engine::Node::create());
    auto* place = dynamic_cast<engine::Place*>(lists[0][0]);
    ASSERT_NE(place, nullptr);
    place->startWithTarget(node.get());
    place->update(1);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    // Towards point 2 with point 1's out-handle (120) — not point 0's — and point 2's in-handle.
    auto* move = dynamic_cast<engine::BezierTo*>(lists[0][1]);
    ASSERT_NE(move, nullptr);
    // The move starts from where the node stands now, so the placing action has to run first.
    move->startWithTarget(node.get());
    move->update(0.5f);
    // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8, which gives 45 + 56.25 + 22.5 =
    // 123.75. Point 0's own out-handle at 30 would give 90 instead.
    EXPECT_NEAR(node->getPositionX(), 0.125f * 0 + 0.375f * 120 + 0.375f * 150 + 0.125f * 180, 1e-3);
    move->update(1);
    EXPECT_EQ(node->getPosition(), Vec2(180, 0));
}

TEST_F(ZKUtilsBezierFile, ClosedPathsReturnToTheFirstPoint) {
    auto lists = ZKUtils::readBezierActionPlist(write(kLine, {"0,1,2"}), 2, true);
    // Three indices still give three actions when the path is closed, and the third one leads to
    // point 0, not to the last index's point at 180.
    ASSERT_EQ(lists[0].size(), 3u);
    engine::RefPtr<engine::Node> node(engine::Node::create());
    // A new node already stands at (0,0), so it is moved away first; otherwise arriving there
    // would prove nothing.
    node->setPosition(90, 0);
    auto* back = dynamic_cast<engine::BezierTo*>(lists[0][2]);
    ASSERT_NE(back, nullptr);
    // The 2 given to the reader is the duration of this single move, not of the whole path.
    EXPECT_FLOAT_EQ(back->getDuration(), 2);
    back->startWithTarget(node.get());
    back->update(1);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

TEST_F(ZKUtilsBezierFile, BadFilesGiveNothingAndAreLogged) {
    test::LogLines log;
    EXPECT_TRUE(ZKUtils::preReadBezierPlist(folder.path() + "missing.plist").empty());
    EXPECT_TRUE(ZKUtils::preReadBezierPlist(folder.write("bad.plist", "<plist><dict><key>")).empty());
    // This file is well-formed and has its points, but the curves key is missing.
    std::string noCurves = folder.write("nocurves.plist", "<plist version=\"1.0\"><dict><key>points</key><array/></dict></plist>");
    EXPECT_TRUE(ZKUtils::readBezierActionPlist(noCurves, 1, false).empty());
    // A curve naming a point that is not there is dropped; the good one stays.
    auto lists = ZKUtils::readBezierPonitsFromPlist(write(kLine, {"0,7", "0,1"}), 10, 10);
    EXPECT_EQ(lists.size(), 1u);
    EXPECT_TRUE(log.contains("readBezierPlist"));
}

}  // namespace
