// PathConstraint.cpp — the path as cubic Bézier curves in world space, distances along it
// (measured by sampling, or from the setup lengths when the path is not constant-speed), and
// the bones moved and turned onto it.
#include "skeletal/PathConstraint.h"

#include "skeletal/Bone.h"
#include "skeletal/MathUtil.h"
#include "skeletal/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace skeletal {
namespace {

// Also the stride of `_segmentEnds`: curve i owns the entries from i * 16 to i * 16 + 15.
constexpr std::size_t kSegments = 16;  // samples a curve is measured with
// Lengths, gaps and derivatives below this count as zero, which keeps them out of divisions and
// angles.
constexpr float kTiny = 1e-5f;

}  // namespace

// `data` is held by reference and must outlive the constraint. The skeleton's slots and bones must
// already exist, since they are looked up by index without a check.
PathConstraint::PathConstraint(const PathConstraintData& data, Skeleton& skeleton)
    : _data(data), _target(skeleton.getSlots()[std::size_t(data.target->index)].get()) {
    for (const BoneData* bone : data.bones)
        _bones.push_back(skeleton.getBones()[std::size_t(bone->index)].get());
    // One more than the bones, because `apply` also places a point after the last bone for it to
    // turn towards.
    _placements.reserve(_bones.size() + 1);
    setToSetupPose();
}

void PathConstraint::setToSetupPose() {
    position = _data.position;
    spacing = _data.spacing;
    rotateMix = _data.rotateMix;
    translateMix = _data.translateMix;
}

// Each knot takes three vertices of two floats, hence the division by 6. 24 floats are 4 knots: 3
// curves when open, 4 when closed.
bool PathConstraint::measure(const PathAttachment& path) {
    std::size_t knots = std::size_t(path.getWorldVerticesLength()) / 6;
    // Subtracting the comparison and not a plain 1 keeps an empty path at 0 instead of wrapping
    // the unsigned count round.
    std::size_t curves = path.closed ? knots : knots - (knots > 0);
    if (curves == 0) return false;
    _world.resize(std::size_t(path.getWorldVerticesLength()));
    path.computeWorldVertices(*_target, _world.data());
    // Knot k is vertex 3k + 1, its handles 3k (in) and 3k + 2 (out).
    _curves.resize(curves * 8);
    for (std::size_t i = 0; i < curves; ++i) {
        // The modulo joins the last curve of a closed path to knot 0. With 4 knots, curve 3 uses
        // vertices 10, 11, 0 and 1.
        std::size_t from = 3 * i + 1, to = 3 * ((i + 1) % knots) + 1;
        const std::size_t points[4] = {from, from + 1, to - 1, to};
        for (int p = 0; p < 4; ++p) {
            _curves[i * 8 + std::size_t(p) * 2] = _world[points[p] * 2];
            _curves[i * 8 + std::size_t(p) * 2 + 1] = _world[points[p] * 2 + 1];
        }
    }
    _curveEnds.resize(curves);
    // Stored lengths serve only when the path is not constant-speed and has one for each curve;
    // otherwise the curves are sampled.
    _measured = path.constantSpeed || path.lengths.size() < curves;
    if (!_measured) {
        // These are read as cumulative lengths, like the measured ones, but they do not follow the
        // path's present world shape.
        std::copy(path.lengths.begin(), path.lengths.begin() + long(curves), _curveEnds.begin());
    } else {
        _segmentEnds.resize(curves * kSegments);
        // The total runs on across curves, so a segment's end is a distance from the start of the
        // path and can be compared directly with the distance sought.
        float total = 0;
        for (std::size_t i = 0; i < curves; ++i) {
            Placement previous = onCurve(i, 0);
            for (std::size_t s = 1; s <= kSegments; ++s) {
                Placement next = onCurve(i, float(s) / kSegments);
                total += std::hypot(next.x - previous.x, next.y - previous.y);
                _segmentEnds[i * kSegments + s - 1] = total;
                previous = next;
            }
            _curveEnds[i] = total;
        }
    }
    // Without length there is nothing to place bones on, and `placeAt` would take a remainder by
    // zero, so `apply` stops on false.
    return _curveEnds.back() > kTiny;
}

// Weighs the four control points with the cubic Bernstein polynomials; t = 0 gives the first knot
// and t = 1 the last.
PathConstraint::Placement PathConstraint::onCurve(std::size_t curve, float t) const {
    const float* p = &_curves[curve * 8];
    float u = 1 - t;
    float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    float x = b0 * p[0] + b1 * p[2] + b2 * p[4] + b3 * p[6];
    float y = b0 * p[1] + b1 * p[3] + b2 * p[5] + b3 * p[7];
    // Derivative; where the handles sit on their knots it vanishes, so fall back to the chord.
    float dx = 3 * (u * u * (p[2] - p[0]) + 2 * u * t * (p[4] - p[2]) + t * t * (p[6] - p[4]));
    float dy = 3 * (u * u * (p[3] - p[1]) + 2 * u * t * (p[5] - p[3]) + t * t * (p[7] - p[5]));
    if (std::fabs(dx) < kTiny && std::fabs(dy) < kTiny) {
        dx = p[6] - p[0];
        dy = p[7] - p[1];
    }
    return {x, y, atan2Degrees(dy, dx)};
}

PathConstraint::Placement PathConstraint::placeAt(float distance, bool closed) const {
    float total = _curveEnds.back();
    if (closed) {
        // fmod keeps the sign of its first argument, so negatives are lifted by one lap: -30 on a
        // path of 100 becomes 70.
        distance = std::fmod(distance, total);
        if (distance < 0) distance += total;
    } else if (distance < 0 || distance > total) {
        // Past either end of an open path: straight on along the end's direction.
        bool before = distance < 0;
        Placement end = onCurve(before ? 0 : _curveEnds.size() - 1, before ? 0.f : 1.f);
        // Negative before the start, so the step along the direction goes backwards: a distance of
        // -10 lands 10 units behind the first knot.
        float beyond = before ? distance : distance - total;
        return {end.x + cosDegrees(end.angle) * beyond, end.y + sinDegrees(end.angle) * beyond, end.angle};
    }
    // Finds the first curve that ends at or after the distance. With ends 40 and 100, distance 70
    // picks curve 1, which starts at 40.
    auto curve =
        std::size_t(std::lower_bound(_curveEnds.begin(), _curveEnds.end(), distance) - _curveEnds.begin());
    curve = std::min(curve, _curveEnds.size() - 1);
    float start = curve > 0 ? _curveEnds[curve - 1] : 0;
    float t;
    if (!_measured) {
        float length = _curveEnds[curve] - start;
        // Spreads the distance evenly over t, so 70 between 40 and 100 gives 0.5. Equal steps in t
        // are not equal steps along the curve, so speed varies here.
        t = length > kTiny ? (distance - start) / length : 0;
    } else {
        const float* ends = &_segmentEnds[curve * kSegments];
        // Searches only this curve's own samples, then interpolates inside the one found: halfway
        // through segment 4 gives t = 4.5 / 16. The steps are short, so speed stays close to
        // constant.
        auto segment = std::size_t(std::lower_bound(ends, ends + kSegments, distance) - ends);
        segment = std::min(segment, kSegments - 1);
        float segmentStart = segment > 0 ? ends[segment - 1] : start;
        float length = ends[segment] - segmentStart;
        float within = length > kTiny ? (distance - segmentStart) / length : 0;
        t = (float(segment) + within) / kSegments;
    }
    return onCurve(curve, std::clamp(t, 0.f, 1.f));
}

void PathConstraint::apply() {
    if (rotateMix == 0 && translateMix == 0) return;
    const Attachment* attachment = _target->getAttachment();
    if (!attachment || attachment->getType() != AttachmentType::Path || _bones.empty()) return;
    const auto& path = static_cast<const PathAttachment&>(*attachment);
    if (!measure(path)) return;

    float total = _curveEnds.back();
    // In percent mode the position is a fraction of the path: 0.25 of a length of 200 is 50.
    float distance = _data.positionMode == PositionMode::Percent ? position * total : position;
    _placements.clear();
    // Runs once more than there are bones. The break must come before the switch, which reads
    // `_bones[i]`.
    for (std::size_t i = 0; i <= _bones.size(); ++i) {
        _placements.push_back(placeAt(distance, path.closed));
        if (i == _bones.size()) break;
        switch (_data.spacingMode) {
            case SpacingMode::Length:
                // Uses the length from the bone's data, without its present world scale.
                distance += _bones[i]->getData().length + spacing;
                break;
            case SpacingMode::Fixed:
                distance += spacing;
                break;
            case SpacingMode::Percent:
                distance += spacing * total;
                break;
        }
    }

    for (std::size_t i = 0; i < _bones.size(); ++i) {
        Bone& bone = *_bones[i];
        const Placement& here = _placements[i];
        const Placement& next = _placements[i + 1];
        if (translateMix != 0) {
            // Moves the bone part of the way from its present world position, so a mix of 1 puts
            // it on the path.
            bone.worldX += (here.x - bone.worldX) * translateMix;
            bone.worldY += (here.y - bone.worldY) * translateMix;
        }
        if (rotateMix != 0) {
            float angle = here.angle;
            float toNextX = next.x - here.x, toNextY = next.y - here.y;
            float gap = std::hypot(toNextX, toNextY);
            // When two placements coincide there is no direction between them, so the path's own
            // angle is kept.
            if (_data.rotateMode != RotateMode::Tangent && gap > kTiny)
                angle = atan2Degrees(toNextY, toNextX);
            // The wrapped difference turns the bone the short way, and the mix takes a share of
            // that turn.
            bone.rotateWorld(wrapDegrees(angle + _data.offsetRotation - bone.getWorldRotationX()) *
                             rotateMix);
            if (_data.rotateMode == RotateMode::ChainScale) {
                float length = bone.getData().length * bone.getWorldScaleX();
                if (length > kTiny) {
                    // With gap 150, length 100 and rotateMix 0.5 the factor is 1.25. Only a and c,
                    // the x axis, are scaled, so the bone gets longer but not wider.
                    float factor = 1 + (gap / length - 1) * rotateMix;
                    bone.a *= factor;
                    bone.c *= factor;
                }
            }
        }
        // Called after the last direct write to the world values, whichever of the mixes were in
        // use.
        bone.markWorldEdited();
    }
}

}  // namespace skeletal
