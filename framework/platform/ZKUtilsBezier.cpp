// ZKUtilsBezier.cpp — bezier paths from property-list files ("points": "{a}|{in}|{out}" strings,
// "curves": "0,1,2" index lists), sampled into points or turned into move actions.
#include "framework/platform/ZKUtils.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/MoveActions.h"
#include "engine/io/PropertyList.h"
#include "framework/platform/ZKLog.h"

namespace {

// Whoever takes this struct from readBezierFile may index points without checking, since the
// indices were tested while reading.
struct BezierFile {
    std::vector<ZKBezierPoint> points;
    std::vector<std::vector<int>> curves;  // every index is a valid position in points
};

// Splits "{10,20}|{5,20}|{15,20}" into the anchor (10,20), the incoming handle controlPoint1
// (5,20) and the outgoing handle controlPoint2 (15,20). A missing part is handed to the position
// parser as an empty string.
ZKBezierPoint parsePoint(const std::string& text) {
    ZKBezierPoint point;
    size_t first = text.find('|');
    // Without a first '|' the search must not go on: npos + 1 wraps to 0 and would start again at
    // the beginning.
    size_t second = first == std::string::npos ? first : text.find('|', first + 1);
    std::string anchor = text.substr(0, first);
    // If there is no second '|', the computed length is huge and substr cuts it at the end of the
    // text, so the rest becomes the incoming handle.
    std::string in = first == std::string::npos ? "" : text.substr(first + 1, second - first - 1);
    std::string out = second == std::string::npos ? "" : text.substr(second + 1);
    ZKUtils::parsePositionCString(anchor.c_str(), point.endPosition.x, point.endPosition.y);
    ZKUtils::parsePositionCString(in.c_str(), point.controlPoint1.x, point.controlPoint1.y);
    ZKUtils::parsePositionCString(out.c_str(), point.controlPoint2.x, point.controlPoint2.y);
    return point;
}

// Empty for a missing or malformed file; a curve with an index outside "points" is dropped.
BezierFile readBezierFile(const std::string& file) {
    BezierFile result;
    engine::PlistValue root = engine::loadPropertyListFile(file);
    if (!root["points"].isArray() || !root["curves"].isArray()) {
        ZKLog("readBezierPlist", "%s has no \"points\" and \"curves\" arrays", file.c_str());
        return result;
    }
    // Points come before curves because the index check below needs the final number of points. A
    // point's position in the array is the index the curves use.
    for (const engine::PlistValue& entry : root["points"].asArray()) result.points.push_back(parsePoint(entry.asString()));
    for (const engine::PlistValue& entry : root["curves"].asArray()) {
        std::vector<int> indices;
        ZKUtils::parseIntString(entry.asString(), indices);
        bool valid = true;
        // The test for negative values comes first, since a negative index cast to size_t would
        // turn into a huge number. An empty index list passes and yields an empty curve.
        for (int index : indices) valid = valid && index >= 0 && size_t(index) < result.points.size();
        // A dropped curve leaves no gap: later curves move up, so a position in the result can be
        // lower than the one in the file.
        if (valid)
            result.curves.push_back(std::move(indices));
        else
            ZKLog("readBezierPlist", "%s: curve '%s' names a point that is not there; skipped", file.c_str(),
                  entry.asString().c_str());
    }
    return result;
}

// Cubic Bezier: t = 0 gives p0 and t = 1 gives p3. At t = 0.5 the four weights are 0.125, 0.375,
// 0.375 and 0.125, which add up to 1.
engine::Vec2 bezierAt(const engine::Vec2& p0, const engine::Vec2& c1, const engine::Vec2& c2, const engine::Vec2& p3,
                      float t) {
    float u = 1 - t;
    return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t);
}

}  // namespace

// Works in two passes: the first measures the curve roughly with straight pieces, the second
// appends length / spacing points. Existing entries in out are kept, and p3 itself is left to the
// caller.
void ZKUtils::getPointVector(std::vector<engine::Vec2>& out, const engine::Vec2& p0, const engine::Vec2& c1,
                             const engine::Vec2& c2, const engine::Vec2& p3, float spacing, int steps) {
    if (spacing < 1) spacing = 1;
    if (steps < 2) steps = 2;
    // The estimate stops at the last sample before p3, as the paths were drawn with it.
    float length = 0, t = 0;
    const float step = 1.0f / float(steps);
    engine::Vec2 previous = p0;
    // The first round samples t = 0 and adds no distance. An evenly drawn straight line of 100
    // with 10 steps thus measures about 90; a spacing of 20 then gives 4 points, at t = 0, 0.25,
    // 0.5 and 0.75.
    for (int i = 0; i < steps; ++i) {
        engine::Vec2 point = bezierAt(p0, c1, c2, p3, t);
        length += previous.distance(point);
        previous = point;
        t += step;
    }
    // Rounds down, so a curve measured shorter than the spacing adds no points, and the division
    // by count below is not reached.
    const int count = int(length / spacing);
    t = 0;
    for (int i = 0; i < count; ++i) {
        out.push_back(bezierAt(p0, c1, c2, p3, t));
        // Steps are equal in t, not in distance, so points lie closer together where the curve
        // moves slowly.
        t += 1.0f / float(count);
    }
}

std::vector<std::vector<ZKBezierPoint>> ZKUtils::preReadBezierPlist(const std::string& file) {
    BezierFile path = readBezierFile(file);
    std::vector<std::vector<ZKBezierPoint>> curves;
    for (const std::vector<int>& indices : path.curves) {
        // The reference is used only until the next emplace_back, which may move the outer
        // vector's elements.
        std::vector<ZKBezierPoint>& curve = curves.emplace_back();
        for (int index : indices) curve.push_back(path.points[size_t(index)]);
    }
    return curves;
}

std::vector<std::vector<engine::Vec2>> ZKUtils::readBezierPonitsFromPlist(const std::string& file, float spacing,
                                                                        int steps) {
    std::vector<std::vector<engine::Vec2>> lists;
    for (const std::vector<ZKBezierPoint>& curve : preReadBezierPlist(file)) {
        std::vector<engine::Vec2>& points = lists.emplace_back();
        // A curve with fewer than two points has no segment but keeps its empty list, so list
        // positions match those of preReadBezierPlist.
        if (curve.size() < 2) continue;
        // Each segment leaves its start by that point's outgoing handle and reaches the next point
        // by that one's incoming handle.
        for (size_t k = 0; k + 1 < curve.size(); ++k)
            getPointVector(points, curve[k].endPosition, curve[k].controlPoint2, curve[k + 1].controlPoint1,
                           curve[k + 1].endPosition, spacing, steps);
        // Each segment omits its end point, which the next segment supplies as its start. Only the
        // last one has no successor, so its end is added here.
        points.push_back(curve.back().endPosition);
    }
    return lists;
}

std::vector<engine::RefVector<engine::FiniteTimeAction>> ZKUtils::readBezierActionPlist(const std::string& file,
                                                                                       float duration, bool closed) {
    BezierFile path = readBezierFile(file);
    std::vector<engine::RefVector<engine::FiniteTimeAction>> lists;
    // Must come before back(), which is undefined on an empty vector.
    if (path.points.empty()) return lists;
    // The last point stored in the file, which need not be the last point of a given curve.
    const ZKBezierPoint& lastPoint = path.points.back();
    for (const std::vector<int>& indices : path.curves) {
        engine::RefVector<engine::FiniteTimeAction>& actions = lists.emplace_back();
        if (indices.empty()) continue;
        // Puts the node on the curve's first point at once, so that the first move starts from
        // there.
        actions.pushBack(engine::Place::create(path.points[size_t(indices[0])].endPosition));
        for (size_t k = 1; k < indices.size(); ++k) {
            const size_t index = size_t(indices[k]);
            engine::BezierConfig move;
            // When closed, the last move ends at point 0 whatever index stands there, and leaves
            // by the handle of the file's last point. With three points and the curve "0,1,2,0"
            // that is the way from point 2 back to point 0.
            if (closed && k + 1 == indices.size()) {
                move = {path.points[0].endPosition, lastPoint.controlPoint2, path.points[0].controlPoint1};
            } else {
                // The handle comes from the point stored before this one; index 0 wraps to the last.
                const ZKBezierPoint& before = index == 0 ? lastPoint : path.points[index - 1];
                move = {path.points[index].endPosition, before.controlPoint2, path.points[index].controlPoint1};
            }
            // The duration applies to each move, not to the whole curve: four indices at 0.5
            // seconds give three moves, 1.5 seconds when run in sequence.
            actions.pushBack(engine::BezierTo::create(duration, move));
        }
    }
    return lists;
}
