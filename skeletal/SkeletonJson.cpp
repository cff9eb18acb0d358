// SkeletonJson.cpp — the structure of a skeleton file: skeleton, bones, slots, skins with their
// attachments, linked meshes and events. Constraints are in SkeletonJsonConstraints.cpp,
// animations in SkeletonJsonAnimation.cpp.
#include "skeletal/SkeletonJson.h"

#include "skeletal/Animation.h"
#include "skeletal/Resources.h"
#include "skeletal/SkeletonJsonReader.h"

#include "engine/platform/Log.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>

namespace skeletal {

using json::Value;

// Turns skeleton JSON into a SkeletonData. The text is parsed into a document, and a
// SkeletonJsonReader then fills one shared _data section by section. Later sections look up bones,
// slots and constraints stored by earlier ones, so the order of the sections matters; linked
// meshes are queued while skins are read and bound once all skins exist. The first error stops the
// load: a step returns false or null, its callers add where it happened, and the caller of the
// load gets null with the text in _error. Bone and attachment lengths are scaled as they are
// stored, angles and weights are not.
std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonData(const std::string& text) {
    // Drops the text of an earlier failed load, so getError() is empty after a success.
    _error.clear();
    // Some editors save a UTF-8 byte order mark; JSON itself has none.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    rapidjson::Document document;
    // Iterative parsing: deeply nested input cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data() + start, text.size() - start);
    if (document.HasParseError()) {
        _error = "not JSON (offset " + std::to_string(document.GetErrorOffset()) +
                 "): " + rapidjson::GetParseError_En(document.GetParseError());
        return nullptr;
    }
    // The reader gathers state during a load (the data, the queued linked meshes, the error), so
    // each call starts with a new one.
    SkeletonJsonReader reader(_loader, _scale);
    auto data = reader.read(document);
    if (!data) _error = reader.error();
    return data;
}

// Reads the whole file into memory, then takes the same route as text passed in directly. Both
// kinds of failure put the path in the error, so a message from a batch of loads can be traced to
// its file.
std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonDataFile(const std::string& path) {
    std::string text;
    if (!readSkeletalFile(path, text)) {
        _error = "cannot read skeleton " + path;
        return nullptr;
    }
    auto data = readSkeletonData(text);
    if (!data) _error = path + ": " + _error;
    return data;
}

// Runs the sections in dependency order; || stops at the first one that fails. Constraints come
// before skins because a 3.8 skin lists constraints by name, and linked meshes come after skins
// because a parent may sit in a skin read later.
std::unique_ptr<SkeletonData> SkeletonJsonReader::read(const Value& root) {
    if (!root.IsObject()) {
        fail("the top level is not an object");
        return nullptr;
    }
    _data = std::make_unique<SkeletonData>();
    if (!readSkeleton(root) || !readBones(root) || !readSlots(root) || !readIk(root) ||
        !readTransformConstraints(root) || !readPathConstraints(root) || !readSkins(root) ||
        !resolveLinkedMeshes() || !readEvents(root) || !readAnimations(root))
        return nullptr;
    // _data is a member, so it needs an explicit move to leave the reader.
    return std::move(_data);
}

bool SkeletonJsonReader::readSkeleton(const Value& root) {
    const Value* skeleton = object(root, "skeleton");
    // object() gives null both for a missing key and for a value of the wrong kind; only the
    // second sets an error. A missing section is therefore accepted, and the defaults in
    // SkeletonData stay.
    if (!skeleton) return error().empty();
    return string(*skeleton, "hash", "", _data->hash) && string(*skeleton, "spine", "", _data->version) &&
           number(*skeleton, "x", 0, _data->x) && number(*skeleton, "y", 0, _data->y) &&
           number(*skeleton, "width", 0, _data->width) && number(*skeleton, "height", 0, _data->height) &&
           number(*skeleton, "fps", 30, _data->fps);
}

// Reads bones in file order and insists that a parent comes before its children, which is the
// order SkeletonData promises. Code that walks the vector from front to back can then rely on a
// parent having been visited first.
bool SkeletonJsonReader::readBones(const Value& root) {
    const Value* bones = array(root, "bones");
    // Unlike most sections, bones are required: a missing key gets its own message, while a value
    // of the wrong kind keeps the one array() has set.
    if (!bones) return error().empty() ? fail("no bones") : false;
    for (const Value& map : bones->GetArray()) {
        if (!map.IsObject()) return fail("a bone is not an object");
        auto bone = std::make_unique<BoneData>();
        // Taken before the push at the end of the loop, so the index equals the bone's position in
        // the vector.
        bone->index = int(_data->bones.size());
        std::string parentName, transform;
        bool inheritRotation, inheritScale;
        if (!string(map, "name", "", bone->name) || !string(map, "parent", "", parentName) ||
            !number(map, "length", 0, bone->length) || !number(map, "x", 0, bone->x) ||
            !number(map, "y", 0, bone->y) || !number(map, "rotation", 0, bone->rotation) ||
            !number(map, "scaleX", 1, bone->scaleX) || !number(map, "scaleY", 1, bone->scaleY) ||
            !number(map, "shearX", 0, bone->shearX) || !number(map, "shearY", 0, bone->shearY) ||
            !string(map, "transform", "", transform) || !boolean(map, "skin", false, bone->skinRequired) ||
            !boolean(map, "inheritRotation", true, inheritRotation) ||
            !boolean(map, "inheritScale", true, inheritScale))
            return context("bone '" + bone->name + "'");
        if (bone->name.empty()) return fail("a bone has no name");
        // The new bone is not in the vector yet, so this finds only earlier ones. For the same
        // reason a bone that names itself as parent is refused below.
        if (_data->findBone(bone->name)) return fail("bone '" + bone->name + "' is defined twice");
        if (!parentName.empty()) {
            bone->parent = _data->findBone(parentName);
            if (!bone->parent)
                return fail("bone '" + bone->name + "': parent '" + parentName + "' is not an earlier bone");
        } else if (!_data->bones.empty()) {
            // Only the first bone may lack a parent, so the skeleton has exactly one root and it
            // is at index 0.
            return fail("bone '" + bone->name + "' has no parent but is not the first bone");
        }
        // Only distances are scaled. Rotation and shear are angles and scaleX and scaleY are
        // factors, so they stay as read.
        bone->length *= _scale;
        bone->x *= _scale;
        bone->y *= _scale;
        static const std::pair<const char*, TransformMode> modes[] = {
            {"normal", TransformMode::Normal},
            {"onlyTranslation", TransformMode::OnlyTranslation},
            {"noRotationOrReflection", TransformMode::NoRotationOrReflection},
            {"noScale", TransformMode::NoScale},
            {"noScaleOrReflection", TransformMode::NoScaleOrReflection}};
        // When the transform key is present it decides alone, and the two inherit flags are
        // ignored.
        if (!transform.empty()) {
            auto it = std::find_if(std::begin(modes), std::end(modes),
                                   [&](auto& m) { return transform == m.first; });
            if (it == std::end(modes))
                return fail("bone '" + bone->name + "': unknown transform '" + transform + "'");
            bone->transformMode = it->second;
        } else if (!inheritRotation || !inheritScale) {  // files older than the transform key
            // With both flags false only translation is left. Rotation alone false gives
            // NoRotationOrReflection, and scale alone false gives NoScale.
            bone->transformMode = !inheritRotation && !inheritScale ? TransformMode::OnlyTranslation
                                  : !inheritRotation                ? TransformMode::NoRotationOrReflection
                                                                    : TransformMode::NoScale;
        }
        _data->bones.push_back(std::move(bone));
    }
    if (_data->bones.empty()) return fail("no bones");
    return true;
}

// Needs the bones to be read already, since each slot is tied to one by name. File order becomes
// the setup draw order and the slot index that skins use as a key.
bool SkeletonJsonReader::readSlots(const Value& root) {
    const Value* slots = array(root, "slots");
    if (!slots) return error().empty();
    for (const Value& map : slots->GetArray()) {
        if (!map.IsObject()) return fail("a slot is not an object");
        auto slot = std::make_unique<SlotData>();
        slot->index = int(_data->slots.size());
        std::string boneName, blend;
        if (!string(map, "name", "", slot->name) || !string(map, "bone", "", boneName) ||
            !color(map, "color", {1, 1, 1, 1}, slot->color) ||
            !string(map, "attachment", "", slot->attachmentName) || !string(map, "blend", "normal", blend))
            return context("slot '" + slot->name + "'");
        if (slot->name.empty()) return fail("a slot has no name");
        if (_data->findSlot(slot->name)) return fail("slot '" + slot->name + "' is defined twice");
        slot->boneData = _data->findBone(boneName);
        if (!slot->boneData) return fail("slot '" + slot->name + "': bone '" + boneName + "' not found");
        // Presence of the key matters, not just its value: a slot with a black dark colour still
        // has hasDarkColor set, while one without the key does not.
        if (Reader::find(map, "dark")) {
            if (!color(map, "dark", {0, 0, 0, 1}, slot->darkColor))
                return context("slot '" + slot->name + "'");
            // Overwrites whatever alpha the file gave, as the dark colour's alpha is unused.
            slot->darkColor.a = 1;
            slot->hasDarkColor = true;
        }
        static const std::pair<const char*, BlendMode> blends[] = {{"normal", BlendMode::Normal},
                                                                   {"additive", BlendMode::Additive},
                                                                   {"multiply", BlendMode::Multiply},
                                                                   {"screen", BlendMode::Screen}};
        auto it =
            std::find_if(std::begin(blends), std::end(blends), [&](auto& b) { return blend == b.first; });
        // A missing blend key reads as "normal" and passes, but an unknown name fails the load
        // instead of falling back to normal blending.
        if (it == std::end(blends)) return fail("slot '" + slot->name + "': unknown blend '" + blend + "'");
        slot->blendMode = it->second;
        _data->slots.push_back(std::move(slot));
    }
    return true;
}

// Accepts both shapes of the skins section, so it uses find(), which leaves the check of the
// value's kind to the branches below. A file without skins is valid.
bool SkeletonJsonReader::readSkins(const Value& root) {
    const Value* skins = Reader::find(root, "skins");
    if (!skins) return true;
    if (skins->IsObject()) {  // 3.5 - 3.7: skin name -> slots
        for (auto it = skins->MemberBegin(); it != skins->MemberEnd(); ++it)
            if (!readSkin(it->name.GetString(), it->value, false)) return false;
    } else if (skins->IsArray()) {  // 3.8: a list of named skins
        for (const Value& skin : skins->GetArray()) {
            std::string name;
            if (!skin.IsObject()) return fail("a skin is not an object");
            if (!string(skin, "name", "", name)) return false;
            if (name.empty()) return fail("a skin has no name");
            if (!readSkin(name, skin, true)) return false;
        }
    } else {
        return fail("'skins' must be an object or an array");
    }
    // Looked up only after all skins are stored, because the default skin can stand anywhere in
    // the list. It stays null when no skin has that name. Linked meshes that name no skin depend
    // on it.
    _data->defaultSkin = _data->findSkin("default");
    return true;
}

// Builds one skin from either shape and stores it only when complete. In the object form the map
// itself holds the slots; in the list form they are one level down.
bool SkeletonJsonReader::readSkin(const std::string& name, const Value& map, bool listForm) {
    if (!map.IsObject()) return fail("skin '" + name + "' is not an object");
    if (_data->findSkin(name)) return fail("skin '" + name + "' is defined twice");
    auto skin = std::make_unique<Skin>(name);
    // The 3.8 form nests the slots under "attachments" beside lists of skin-only bones and constraints.
    const Value* attachments = &map;
    if (listForm) {
        attachments = object(map, "attachments");
        // A list-form skin may have no attachments, for instance when it only adds bones, so null
        // alone is no failure. The error text tells a missing key from a wrong kind of value.
        if (!error().empty()) return false;
        // The same helper serves all four lists; the member function passed in decides which kind
        // of part a name is looked up among.
        if (!readSkinList(map, "bones", name, &SkeletonData::findBone, skin->bones) ||
            !readSkinList(map, "ik", name, &SkeletonData::findIkConstraint, skin->ikConstraints) ||
            !readSkinList(map, "transform", name, &SkeletonData::findTransformConstraint,
                          skin->transformConstraints) ||
            !readSkinList(map, "path", name, &SkeletonData::findPathConstraint, skin->pathConstraints))
            return false;
    }
    if (attachments && !readAttachments(*skin, *attachments)) return context("skin '" + name + "'");
    _data->skins.push_back(std::move(skin));
    return true;
}

// Walks slot name, then placeholder name. Slot names become indices here, so a name that matches
// no slot fails the load rather than leaving an attachment that can't be reached.
bool SkeletonJsonReader::readAttachments(Skin& skin, const Value& slots) {
    for (auto slotIt = slots.MemberBegin(); slotIt != slots.MemberEnd(); ++slotIt) {
        std::string slotName = slotIt->name.GetString();
        int slotIndex = _data->findSlotIndex(slotName);
        if (slotIndex < 0) return fail("slot '" + slotName + "' not found");
        if (!slotIt->value.IsObject()) return fail("slot '" + slotName + "' does not hold attachments");
        for (auto it = slotIt->value.MemberBegin(); it != slotIt->value.MemberEnd(); ++it) {
            std::string key = it->name.GetString();
            bool skipped = false;
            auto attachment = readAttachment(skin, slotIndex, key, it->value, skipped);
            // A null attachment has two meanings. With skipped set the entry is left out and
            // reading goes on; without it an error has been recorded and the load stops.
            if (skipped) continue;
            if (!attachment) return context("attachment '" + key + "' in slot '" + slotName + "'");
            skin.setAttachment(slotIndex, key, std::move(attachment));
        }
    }
    return true;
}

// Creates one attachment through the loader and fills it according to its type. Returns null with
// an error on bad input, or null with skipped set when the type is unknown.
std::unique_ptr<Attachment> SkeletonJsonReader::readAttachment(Skin& skin, int slotIndex,
                                                               const std::string& key, const Value& map,
                                                               bool& skipped) {
    if (!map.IsObject()) {
        fail("not an object");
        return nullptr;
    }
    std::string name, type, path;
    // The defaults form a chain, so name must be read before path. Under the key "head", an entry
    // with neither gets name and path "head"; one with name "head-b" and no path gets path
    // "head-b".
    if (!string(map, "name", key, name) || !string(map, "type", "region", type) ||
        !string(map, "path", name, path))
        return nullptr;
    std::string loaderError;

    if (type == "region") {
        // The loader gives null when it can't supply the region, and its own text becomes the load
        // error. Meshes are handled the same way.
        auto region = _loader.newRegionAttachment(&skin, name, path, loaderError);
        if (!region) {
            fail(loaderError);
            return nullptr;
        }
        if (!number(map, "x", 0, region->x) || !number(map, "y", 0, region->y) ||
            !number(map, "rotation", 0, region->rotation) || !number(map, "scaleX", 1, region->scaleX) ||
            !number(map, "scaleY", 1, region->scaleY) || !number(map, "width", 32, region->width) ||
            !number(map, "height", 32, region->height) || !color(map, "color", {1, 1, 1, 1}, region->color))
            return nullptr;
        region->x *= _scale;
        region->y *= _scale;
        region->width *= _scale;
        region->height *= _scale;
        // Comes last, when the position and size have been read and scaled.
        region->updateOffset();
        return region;
    }

    // "mesh" and "skinnedmesh" take the same route: whether the vertices are weighted is worked
    // out from how many numbers there are, not from the type.
    if (type == "mesh" || type == "linkedmesh" || type == "skinnedmesh") {
        auto mesh = _loader.newMeshAttachment(&skin, name, path, loaderError);
        if (!mesh) {
            fail(loaderError);
            return nullptr;
        }
        if (!color(map, "color", {1, 1, 1, 1}, mesh->color) || !number(map, "width", 0, mesh->width) ||
            !number(map, "height", 0, mesh->height))
            return nullptr;
        mesh->width *= _scale;
        mesh->height *= _scale;
        // A linked mesh has no geometry of its own in the file. It is queued with its slot index
        // and parent name and returns before uvs and triangles are asked for;
        // resolveLinkedMeshes() gives it its parent.
        if (type == "linkedmesh") {
            PendingLinkedMesh pending{mesh.get(), "", slotIndex, ""};
            if (!string(map, "skin", "", pending.skin) || !string(map, "parent", "", pending.parent) ||
                !boolean(map, "deform", true, mesh->inheritDeform))
                return nullptr;
            if (pending.parent.empty()) {
                fail("linked mesh without a parent");
                return nullptr;
            }
            _linkedMeshes.push_back(pending);
            return mesh;
        }
        const Value* uvs = array(map, "uvs");
        const Value* triangles = array(map, "triangles");
        if (!uvs || !triangles) {
            fail("a mesh needs uvs and triangles");
            return nullptr;
        }
        // Triangle indices are stored as 16-bit numbers. With at most 65535 vertices the highest
        // index is 65534, which fits.
        if (uvs->Size() % 2 != 0 || uvs->Size() / 2 > 65535) {
            fail("uvs must be pairs, at most 65535 of them");
            return nullptr;
        }
        int vertexCount = int(uvs->Size() / 2);
        for (const Value& uv : uvs->GetArray()) {
            float value;
            if (!toFloat(uv, "uvs", value)) return nullptr;
            mesh->regionUVs.push_back(value);
        }
        if (triangles->Size() % 3 != 0) {
            fail("triangles must come in threes");
            return nullptr;
        }
        for (const Value& index : triangles->GetArray()) {
            // Keeps every stored index inside the vertex list and makes the narrowing to uint16_t
            // lossless. With 4 vertices, 0 to 3 pass and 4 is refused.
            if (!index.IsInt() || index.GetInt() < 0 || index.GetInt() >= vertexCount) {
                fail("a triangle index is not a vertex");
                return nullptr;
            }
            mesh->triangles.push_back(uint16_t(index.GetInt()));
        }
        if (!integer(map, "hull", 0, mesh->hullLength) || !readVertices(map, *mesh, vertexCount))
            return nullptr;
        // Needs regionUVs filled, so it follows the loop that reads the uvs.
        mesh->updateUVs();
        return mesh;
    }

    if (type == "boundingbox" || type == "path" || type == "clipping") {
        // These three types differ in a few keys but share the vertex format, so each is created
        // as its own type and then held as a VertexAttachment for the common part below.
        std::unique_ptr<VertexAttachment> shape;
        if (type == "boundingbox") {
            shape = _loader.newBoundingBoxAttachment(&skin, name);
        } else if (type == "path") {
            auto curves = _loader.newPathAttachment(&skin, name);
            // Done while the pointer still has its own type, since closed, constantSpeed and
            // lengths can't be reached through the base type.
            if (!readPath(map, *curves)) return nullptr;
            shape = std::move(curves);
        } else {
            auto clipping = _loader.newClippingAttachment(&skin, name);
            std::string end;
            if (!string(map, "end", "", end)) return nullptr;
            if (!end.empty()) {
                // Slots were read before skins, so an end slot may be any slot of the skeleton,
                // including one drawn later.
                clipping->endSlot = _data->findSlot(end);
                if (!clipping->endSlot) {
                    fail("end slot '" + end + "' not found");
                    return nullptr;
                }
            }
            shape = std::move(clipping);
        }
        int vertexCount;
        if (!integer(map, "vertexCount", 0, vertexCount)) return nullptr;
        // Checked before readVertices(), which doubles the count and compares it as an unsigned
        // number; a negative count would turn into a huge one there.
        if (vertexCount < 0 || vertexCount > 65535) {
            fail("vertexCount must be 0 to 65535");
            return nullptr;
        }
        if (!readVertices(map, *shape, vertexCount)) return nullptr;
        // A vertexCount of 6 makes two knots, while 7 is refused. The check comes after the
        // vertices are read, so a fault in those is reported first.
        if (type == "path" && vertexCount % 3 != 0) {
            fail("a path needs three vertices a knot");
            return nullptr;
        }
        return shape;
    }

    if (type == "point") {
        auto point = _loader.newPointAttachment(&skin, name);
        if (!number(map, "x", 0, point->x) || !number(map, "y", 0, point->y) ||
            !number(map, "rotation", 0, point->rotation))
            return nullptr;
        point->x *= _scale;
        point->y *= _scale;
        return point;
    }
    // An unknown type is logged and dropped instead of failing the load, so the rest of the
    // skeleton stays usable.
    engine::log("skeletal", "attachment '%s': unknown type '%s', ignored", key.c_str(), type.c_str());
    skipped = true;
    return nullptr;
}

bool SkeletonJsonReader::readPath(const Value& map, PathAttachment& path) {
    if (!boolean(map, "closed", false, path.closed) ||
        !boolean(map, "constantSpeed", true, path.constantSpeed))
        return false;
    const Value* lengths = array(map, "lengths");
    if (!lengths) return error().empty();
    for (const Value& length : lengths->GetArray()) {
        float value;
        if (!toFloat(length, "lengths", value)) return false;
        // Lengths are distances along the path, so they must be scaled like the vertices or the
        // two would disagree.
        path.lengths.push_back(value * _scale);
    }
    return true;
}

// Reads plain or weighted vertices and tells them apart by count. A plain vertex takes 2 numbers
// and a weighted one at least 5 (a bone count and one group of four), so 4 vertices are plain with
// 8 numbers and weighted with 20 or more. Plain vertices leave bones and weights untouched.
bool SkeletonJsonReader::readVertices(const Value& map, VertexAttachment& attachment, int vertexCount) {
    const Value* vertices = array(map, "vertices");
    if (!vertices) return error().empty() ? fail("no vertices") : false;
    std::size_t numbers = vertices->Size();
    std::vector<float> values(numbers);
    for (std::size_t i = 0; i < numbers; ++i)
        if (!toFloat((*vertices)[rapidjson::SizeType(i)], "vertices", values[i])) return false;
    auto at = [&](std::size_t i) { return values[i]; };
    // Two numbers per vertex, x and y, however many bones move it.
    attachment.setWorldVerticesLength(vertexCount * 2);
    if (numbers == std::size_t(vertexCount) * 2) {
        for (std::size_t i = 0; i < numbers; ++i) attachment.vertices.push_back(at(i) * _scale);
        return true;
    }
    // A weighted list is longer than a plain one, so fewer numbers can be neither form.
    if (numbers < std::size_t(vertexCount) * 2) return fail("fewer vertices than the mesh has points");
    // Weighted: per vertex a bone count, then (bone, x, y, weight) for each bone.
    std::size_t i = 0;
    int boneCount = int(_data->bones.size());
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
        if (i >= numbers) return fail("weighted vertices end early");
        float countValue = at(i++);
        // Tested as a float before the cast, because converting an out-of-range float to int is
        // undefined. Written as a negated range so that NaN fails too; 0, 2.5 and a count above
        // the number of bones are refused.
        if (!(countValue >= 1 && countValue <= float(boneCount)) || countValue != std::floor(countValue))
            return fail("bad bone count in weighted vertices");
        int count = int(countValue);
        // Makes sure the whole vertex is there before the inner loop reads it without further
        // bounds checks. A count of 2 needs 8 more numbers.
        if (i + std::size_t(count) * 4 > numbers) return fail("bad bone count in weighted vertices");
        // The count goes into the same list as the indices. A vertex moved by bones 3 and 5 adds
        // 2, 3, 5 to bones, two x, y pairs to vertices and two entries to weights, so readers must
        // step through all three together.
        attachment.bones.push_back(count);
        for (int k = 0; k < count; ++k) {
            float boneValue = at(i);
            if (!(boneValue >= 0 && boneValue < float(boneCount)) || boneValue != std::floor(boneValue))
                return fail("bad bone index in weighted vertices");
            int bone = int(boneValue);
            attachment.bones.push_back(bone);
            // x and y are lengths and get scaled; the weight is a share and does not.
            attachment.vertices.push_back(at(i + 1) * _scale);
            attachment.vertices.push_back(at(i + 2) * _scale);
            attachment.weights.push_back(at(i + 3));
            i += 4;
        }
    }
    // Leftover numbers mean the counts and the vertexCount disagree, so the list was probably
    // split in the wrong places.
    if (i != numbers) return fail("weighted vertices have numbers left over");
    return true;
}

// Binds each queued mesh to its parent, but only once the parent is no longer queued itself. If A
// links to B and B to a plain mesh C, the first round binds B and the second binds A.
bool SkeletonJsonReader::resolveLinkedMeshes() {
    // A parent may itself be linked: resolve in rounds until nothing changes.
    std::vector<PendingLinkedMesh> pending = std::move(_linkedMeshes);
    while (!pending.empty()) {
        std::vector<PendingLinkedMesh> waiting;
        for (const PendingLinkedMesh& link : pending) {
            // A link that names no skin means the default skin; when there is none, the load fails
            // here with an empty skin name in the message.
            const Skin* skin = link.skin.empty() ? _data->defaultSkin : _data->findSkin(link.skin);
            if (!skin)
                return fail("linked mesh '" + link.mesh->getName() + "': skin '" + link.skin + "' not found");
            const Attachment* parent = skin->getAttachment(link.slotIndex, link.parent);
            // The parent is looked up under the link's own slot. The type check is what makes the
            // static_cast below valid.
            if (!parent || parent->getType() != AttachmentType::Mesh)
                return fail("linked mesh '" + link.mesh->getName() + "': parent mesh '" + link.parent +
                            "' not found");
            auto* parentMesh = static_cast<const MeshAttachment*>(parent);
            // Searches the full list of this round, including meshes bound a moment ago, so the
            // result doesn't depend on the order of the queue. A child of such a mesh just waits
            // one more round.
            bool parentWaits =
                std::any_of(pending.begin(), pending.end(), [&](auto& p) { return p.mesh == parentMesh; });
            if (parentWaits)
                waiting.push_back(link);
            else
                link.mesh->setParentMesh(parentMesh);
        }
        // A round that binds nothing would repeat forever. If A links to B and B to A, both wait,
        // 2 equals 2, and the load fails.
        if (waiting.size() == pending.size()) return fail("linked meshes form a cycle");
        pending = std::move(waiting);
    }
    return true;
}

// Events are keyed by name in an object, so the name comes from the member itself. The values read
// here are the event's defaults, and the section may be missing.
bool SkeletonJsonReader::readEvents(const Value& root) {
    const Value* events = object(root, "events");
    if (!events) return error().empty();
    for (auto it = events->MemberBegin(); it != events->MemberEnd(); ++it) {
        auto event = std::make_unique<EventData>();
        event->name = it->name.GetString();
        const Value& map = it->value;
        if (!map.IsObject()) return fail("event '" + event->name + "' is not an object");
        if (!integer(map, "int", 0, event->intValue) || !number(map, "float", 0, event->floatValue) ||
            !string(map, "string", "", event->stringValue) || !string(map, "audio", "", event->audioPath) ||
            !number(map, "volume", 1, event->volume) || !number(map, "balance", 0, event->balance))
            return context("event '" + event->name + "'");
        _data->events.push_back(std::move(event));
    }
    return true;
}

}  // namespace skeletal
