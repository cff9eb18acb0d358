// SkeletonJsonConstraints.cpp — the IK, transform and path constraints of a skeleton file and
// the 3.8 skins' lists of the bones and constraints they hold.
#include "skeletal/SkeletonJsonReader.h"

#include <algorithm>

namespace skeletal {

using json::Value;

namespace {

// Reads the setup data of the IK, transform and path constraints and resolves their bone and
// target names against _data, so bones and slots must be loaded first. Each reader fills a new
// object from one entry, with defaults for absent values, checks it, scales its lengths, and only
// then moves it into _data. Once complete, a list is sorted by order, and the sorted position is
// the index that the animation timelines store. An absent section is no error; the first bad entry
// ends the read.
template <class T>
void sortByOrder(std::vector<std::unique_ptr<T>>& constraints) {
    // The sort is stable, so constraints with equal order, including those that leave it at the
    // default 0, keep their order in the file. Orders 2, 0, 2 for A, B, C give B, A, C.
    std::stable_sort(constraints.begin(), constraints.end(),
                     [](const auto& a, const auto& b) { return a->order < b->order; });
}

// The value of `text` in a table of names, or false.
template <class Enum, std::size_t N>
bool lookUp(const std::pair<const char*, Enum> (&table)[N], const std::string& text, Enum& out) {
    // A linear search with an exact, case-sensitive match. On a miss out is left as it was, so
    // callers must check the result before using it.
    for (const auto& [name, value] : table)
        if (text == name) {
            out = value;
            return true;
        }
    return false;
}

}  // namespace

// Appends the listed bones to out in file order and rejects a repeated one. owner is only used to
// begin the error messages. An empty list succeeds, so a caller that needs at least one bone must
// check for itself, as readIk does.
bool SkeletonJsonReader::readBoneList(const Value& map, const std::string& owner,
                                      std::vector<const BoneData*>& out) {
    const Value* bones = array(map, "bones");
    // A missing list gets its own message here; a list of the wrong type already has one, which
    // must not be replaced.
    if (!bones) return error().empty() ? fail(owner + " has no bones") : false;
    for (const Value& name : bones->GetArray()) {
        // An entry that is not a string is treated as an unknown bone, which also keeps GetString
        // from being called on another type.
        const BoneData* bone = name.IsString() ? _data->findBone(name.GetString()) : nullptr;
        if (!bone) return fail(owner + ": a bone is not found");
        if (std::find(out.begin(), out.end(), bone) != out.end())
            return fail(owner + ": bone '" + bone->name + "' is listed twice");
        out.push_back(bone);
    }
    return true;
}

// Reads the IK constraints, whose bones must be a single bone or a parent followed by its direct
// child. Both checks run after readBoneList, and the count is tested first so that the second bone
// is looked at only when it exists.
bool SkeletonJsonReader::readIk(const Value& root) {
    const Value* iks = array(root, "ik");
    if (!iks) return error().empty();
    for (const Value& map : iks->GetArray()) {
        if (!map.IsObject()) return fail("an IK constraint is not an object");
        auto ik = std::make_unique<IkConstraintData>();
        std::string targetName;
        bool bendPositive;
        // The name is read first, so when a later value fails, the message can say which
        // constraint it belongs to.
        if (!string(map, "name", "", ik->name) || !integer(map, "order", 0, ik->order) ||
            !string(map, "target", "", targetName) || !number(map, "mix", 1, ik->mix) ||
            !number(map, "softness", 0, ik->softness) || !boolean(map, "bendPositive", true, bendPositive) ||
            !boolean(map, "compress", false, ik->compress) || !boolean(map, "stretch", false, ik->stretch) ||
            !boolean(map, "uniform", false, ik->uniform) || !boolean(map, "skin", false, ik->skinRequired))
            return context("IK '" + ik->name + "'");
        ik->softness *= _scale;
        ik->bendDirection = bendPositive ? 1 : -1;
        if (!readBoneList(map, "IK '" + ik->name + "'", ik->bones)) return false;
        if (ik->bones.empty() || ik->bones.size() > 2)
            return fail("IK '" + ik->name + "' needs one or two bones");
        if (ik->bones.size() == 2 && ik->bones[1]->parent != ik->bones[0])
            return fail("IK '" + ik->name + "': the second bone must be a child of the first");
        ik->target = _data->findBone(targetName);
        if (!ik->target) return fail("IK '" + ik->name + "': target '" + targetName + "' not found");
        _data->ikConstraints.push_back(std::move(ik));
    }
    sortByOrder(_data->ikConstraints);
    return true;
}

// Names must be present and unique here because the animation reader finds a transform constraint
// by name and takes the first match. The target is a bone, found after the bone list has been
// read.
bool SkeletonJsonReader::readTransformConstraints(const Value& root) {
    const Value* list = array(root, "transform");
    if (!list) return error().empty();
    for (const Value& map : list->GetArray()) {
        if (!map.IsObject()) return fail("a transform constraint is not an object");
        auto c = std::make_unique<TransformConstraintData>();
        std::string targetName;
        if (!string(map, "name", "", c->name) || !integer(map, "order", 0, c->order) ||
            !boolean(map, "skin", false, c->skinRequired) || !string(map, "target", "", targetName) ||
            !number(map, "rotation", 0, c->offsetRotation) || !number(map, "x", 0, c->offsetX) ||
            !number(map, "y", 0, c->offsetY) || !number(map, "scaleX", 0, c->offsetScaleX) ||
            !number(map, "scaleY", 0, c->offsetScaleY) || !number(map, "shearY", 0, c->offsetShearY) ||
            !number(map, "rotateMix", 1, c->rotateMix) || !number(map, "translateMix", 1, c->translateMix) ||
            !number(map, "scaleMix", 1, c->scaleMix) || !number(map, "shearMix", 1, c->shearMix) ||
            !boolean(map, "local", false, c->local) || !boolean(map, "relative", false, c->relative))
            return context("transform constraint '" + c->name + "'");
        std::string owner = "transform constraint '" + c->name + "'";
        if (c->name.empty()) return fail("a transform constraint has no name");
        if (_data->findTransformConstraint(c->name)) return fail(owner + " is defined twice");
        if (!readBoneList(map, owner, c->bones)) return false;
        c->target = _data->findBone(targetName);
        if (!c->target) return fail(owner + ": target '" + targetName + "' not found");
        // Only the x and y offsets are lengths. Rotation, scale and shear offsets and the mixes
        // keep the file's values; with a _scale of 0.5, an x of 100 becomes 50 and a rotation of
        // 90 stays 90.
        c->offsetX *= _scale;
        c->offsetY *= _scale;
        _data->transformConstraints.push_back(std::move(c));
    }
    sortByOrder(_data->transformConstraints);
    return true;
}

// Unlike the other two kinds, a path constraint targets a slot, not a bone. Its modes are first
// read as text and then looked up in the tables. The defaults percent, length and tangent are
// table entries themselves, so a missing mode resolves and only an unknown word fails.
bool SkeletonJsonReader::readPathConstraints(const Value& root) {
    const Value* list = array(root, "path");
    if (!list) return error().empty();
    static const std::pair<const char*, PositionMode> positionModes[] = {{"fixed", PositionMode::Fixed},
                                                                         {"percent", PositionMode::Percent}};
    static const std::pair<const char*, SpacingMode> spacingModes[] = {
        {"length", SpacingMode::Length}, {"fixed", SpacingMode::Fixed}, {"percent", SpacingMode::Percent}};
    static const std::pair<const char*, RotateMode> rotateModes[] = {{"tangent", RotateMode::Tangent},
                                                                     {"chain", RotateMode::Chain},
                                                                     {"chainScale", RotateMode::ChainScale}};
    for (const Value& map : list->GetArray()) {
        if (!map.IsObject()) return fail("a path constraint is not an object");
        auto c = std::make_unique<PathConstraintData>();
        std::string targetName, positionMode, spacingMode, rotateMode;
        if (!string(map, "name", "", c->name) || !integer(map, "order", 0, c->order) ||
            !boolean(map, "skin", false, c->skinRequired) || !string(map, "target", "", targetName) ||
            !string(map, "positionMode", "percent", positionMode) ||
            !string(map, "spacingMode", "length", spacingMode) ||
            !string(map, "rotateMode", "tangent", rotateMode) ||
            !number(map, "rotation", 0, c->offsetRotation) || !number(map, "position", 0, c->position) ||
            !number(map, "spacing", 0, c->spacing) || !number(map, "rotateMix", 1, c->rotateMix) ||
            !number(map, "translateMix", 1, c->translateMix))
            return context("path constraint '" + c->name + "'");
        std::string owner = "path constraint '" + c->name + "'";
        if (c->name.empty()) return fail("a path constraint has no name");
        if (_data->findPathConstraint(c->name)) return fail(owner + " is defined twice");
        if (!readBoneList(map, owner, c->bones)) return false;
        c->target = _data->findSlot(targetName);
        if (!c->target) return fail(owner + ": target slot '" + targetName + "' not found");
        if (!lookUp(positionModes, positionMode, c->positionMode))
            return fail(owner + ": unknown position mode '" + positionMode + "'");
        if (!lookUp(spacingModes, spacingMode, c->spacingMode))
            return fail(owner + ": unknown spacing mode '" + spacingMode + "'");
        if (!lookUp(rotateModes, rotateMode, c->rotateMode))
            return fail(owner + ": unknown rotate mode '" + rotateMode + "'");
        // Lengths scale with the skeleton; percentages do not.
        if (c->positionMode == PositionMode::Fixed) c->position *= _scale;
        // This must follow the mode lookups, since the mode decides the unit. Length and fixed
        // spacing both scale, so 10 becomes 5 at a _scale of 0.5. readPathTimelines applies the
        // same rule to animated values.
        if (c->spacingMode != SpacingMode::Percent) c->spacing *= _scale;
        _data->pathConstraints.push_back(std::move(c));
    }
    sortByOrder(_data->pathConstraints);
    return true;
}

}  // namespace skeletal
