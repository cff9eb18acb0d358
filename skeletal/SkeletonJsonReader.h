// SkeletonJsonReader.h — the state of one skeleton JSON read, shared by the structure reader
// (SkeletonJson.cpp) and the animation reader (SkeletonJsonAnimation.cpp). Internal.
#pragma once

#include "skeletal/AttachmentLoader.h"
#include "skeletal/JsonValues.h"
#include "skeletal/SkeletonData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace skeletal {

// Holds the state and the steps of reading one skeleton JSON into a SkeletonData. The steps share
// _data, which they both fill and search by name, so a step can refer only to things that an
// earlier one has loaded. Failure travels up as a false or null result, with the message kept by
// the json::Reader base.
class Animation;
class CurveTimeline;

class SkeletonJsonReader : public json::Reader {
public:
    // The loader is kept by reference and must outlive the reader. scale multiplies lengths;
    // angles, mixes and percentages are left alone.
    SkeletonJsonReader(AttachmentLoader& loader, float scale) : _loader(loader), _scale(scale) {}

    std::unique_ptr<SkeletonData> read(const json::Value& root);

private:
    // Keeps what is needed to find a mesh's parent later, with skin and parent held as names. mesh
    // owns nothing, so the attachment must stay alive until the entry is used.
    struct PendingLinkedMesh {
        MeshAttachment* mesh;
        std::string skin;  // empty: the default skin
        int slotIndex;
        std::string parent;
    };

    bool readSkeleton(const json::Value& root);
    bool readBones(const json::Value& root);
    bool readSlots(const json::Value& root);
    // SkeletonJsonConstraints.cpp
    bool readBoneList(const json::Value& map, const std::string& owner, std::vector<const BoneData*>& out);
    bool readIk(const json::Value& root);
    bool readTransformConstraints(const json::Value& root);
    bool readPathConstraints(const json::Value& root);

    bool readSkins(const json::Value& root);
    // A 3.8 skin's list of names of `key` (bones or constraints), found with `find`.
    template <class T>
    bool readSkinList(const json::Value& map, const char* key, const std::string& skin,
                      const T* (SkeletonData::*find)(const std::string&) const, std::vector<const T*>& out) {
        // An absent list succeeds and leaves out unchanged, while one of the wrong type fails.
        const json::Value* names = array(map, key);
        if (!names) return error().empty();
        for (const json::Value& name : names->GetArray()) {
            // find is a pointer to a member function of SkeletonData, which lets one body serve
            // bones and constraints alike. An entry that is not a string fails like an unknown
            // name.
            const T* item = name.IsString() ? ((*_data).*find)(name.GetString()) : nullptr;
            if (!item) return fail("skin '" + skin + "': an entry of '" + key + "' is not found");
            out.push_back(item);
        }
        return true;
    }
    bool readSkin(const std::string& name, const json::Value& skin, bool listForm);
    bool readAttachments(Skin& skin, const json::Value& attachments);
    std::unique_ptr<Attachment> readAttachment(Skin& skin, int slotIndex, const std::string& key,
                                               const json::Value& map, bool& skipped);
    bool readPath(const json::Value& map, PathAttachment& path);
    bool readVertices(const json::Value& map, VertexAttachment& attachment, int vertexCount);
    bool resolveLinkedMeshes();
    bool readEvents(const json::Value& root);

    // SkeletonJsonAnimation.cpp
    bool readAnimations(const json::Value& root);
    std::unique_ptr<Animation> readAnimation(const std::string& name, const json::Value& map);
    bool readCurve(const json::Value& key, CurveTimeline& timeline, std::size_t frame);
    bool readTime(const json::Value& key, const std::vector<float>& times, float& time);
    // Writing class before Timeline lets the type be named here without its definition.
    bool readBoneTimelines(const json::Value& bones, std::vector<std::unique_ptr<class Timeline>>& out);
    bool readSlotTimelines(const json::Value& slots, std::vector<std::unique_ptr<class Timeline>>& out);
    bool readIkTimelines(const json::Value& iks, std::vector<std::unique_ptr<class Timeline>>& out);
    bool readTransformTimelines(const json::Value& constraints,
                                std::vector<std::unique_ptr<class Timeline>>& out);
    bool readPathTimelines(const json::Value& constraints, std::vector<std::unique_ptr<class Timeline>>& out);
    bool readDeformTimelines(const json::Value& deform, std::vector<std::unique_ptr<class Timeline>>& out);
    bool readDrawOrderTimeline(const json::Value& keys, std::vector<std::unique_ptr<class Timeline>>& out);
    bool readEventTimeline(const json::Value& keys, std::vector<std::unique_ptr<class Timeline>>& out);

    AttachmentLoader& _loader;
    float _scale;
    // Must be set before a step runs, since the steps use it without a null check.
    std::unique_ptr<SkeletonData> _data;
    std::vector<PendingLinkedMesh> _linkedMeshes;
    // The slot is part of the key, so one attachment used in two slots gets two numbers.
    std::map<std::pair<int, const VertexAttachment*>, int> _deformTargets;  // (slot, attachment) -> number
    // All deform keys of a file together; real exports stay far below.
    static constexpr std::size_t kMaxDeformValues = std::size_t(1) << 24;
    // Running total over all animations, compared with kMaxDeformValues as each deform key is
    // read.
    std::size_t _deformValues = 0;
};

}  // namespace skeletal
