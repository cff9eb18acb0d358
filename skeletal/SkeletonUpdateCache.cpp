// SkeletonUpdateCache.cpp — which bones and constraints are active for the current skin, and the
// order they are updated in: constraints in their shared `order`, each after the bones it reads,
// with the bones below the ones it moves computed again after it.
#include "skeletal/Skeleton.h"

#include <algorithm>
#include <tuple>

namespace skeletal {
namespace {

template <class T>
bool lists(const std::vector<const T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Sorting state: which bones are already in the cache (inactive ones count as placed).
class CacheBuilder {
public:
    CacheBuilder(const std::vector<std::unique_ptr<Bone>>& bones, std::vector<Skeleton::UpdateStep>& cache)
        : _bones(bones), _cache(cache), _placed(bones.size()) {
        for (std::size_t i = 0; i < bones.size(); ++i) _placed[i] = !bones[i]->active;
    }

    // Appends the bone after its ancestors, unless it is there already.
    void place(Bone& bone) {
        auto index = std::size_t(bone.getData().index);
        if (_placed[index]) return;
        if (bone.getParent()) place(*bone.getParent());
        _cache.emplace_back(&bone);
        _placed[index] = 1;
    }

    // The constraint computes `bones`; everything below them must be computed again after it.
    template <class Constraint>
    void placeConstraint(Constraint* constraint, const std::vector<Bone*>& bones) {
        for (Bone* bone : bones) place(*bone);
        _cache.emplace_back(constraint);
        std::vector<char>& moved = _moved;
        moved.assign(_bones.size(), 0);
        for (Bone* bone : bones) moved[std::size_t(bone->getData().index)] = 1;
        // Parents come before children, so one pass reaches every descendant.
        for (std::size_t i = 0; i < _bones.size(); ++i) {
            const Bone* parent = _bones[i]->getParent();
            if (moved[i] || !parent || !moved[std::size_t(parent->getData().index)]) continue;
            moved[i] = 1;
            if (_bones[i]->active) _placed[i] = 0;
        }
    }

    void placeAll() {
        for (const auto& bone : _bones) place(*bone);
    }

    // The bones weighting any path `skin` holds for the slot: a path constraint reads them.
    void placePathWeights(const Skin& skin, int slotIndex) {
        for (const auto& [key, attachment] : skin.getAttachments(slotIndex)) {
            if (attachment->getType() != AttachmentType::Path) continue;
            // Per vertex: an influence count, then that many bone indices.
            const std::vector<int>& weights = static_cast<const PathAttachment&>(*attachment).bones;
            for (std::size_t i = 0; i < weights.size(); i += std::size_t(weights[i]) + 1)
                for (std::size_t k = 1; k <= std::size_t(weights[i]); ++k)
                    place(*_bones[std::size_t(weights[i + k])]);
        }
    }

private:
    const std::vector<std::unique_ptr<Bone>>& _bones;
    std::vector<Skeleton::UpdateStep>& _cache;
    std::vector<char> _placed, _moved;
};

}  // namespace

void Skeleton::updateCache() {
    const Skin* skin = _skin;
    for (auto& bone : _bones) {
        const BoneData& data = bone->getData();
        // A bone below a skin bone goes with it.
        bone->active = (!data.skinRequired || (skin && lists(skin->bones, &data))) &&
                       (!bone->getParent() || bone->getParent()->active);
    }
    auto bonesActive = [](const std::vector<Bone*>& bones) {
        return std::all_of(bones.begin(), bones.end(), [](const Bone* b) { return b->active; });
    };
    for (auto& ik : _ikConstraints) {
        const IkConstraintData& data = ik->getData();
        ik->active = (!data.skinRequired || (skin && lists(skin->ikConstraints, &data))) &&
                     ik->getTarget()->active && bonesActive(ik->getBones());
    }
    for (auto& transform : _transformConstraints) {
        const TransformConstraintData& data = transform->getData();
        transform->active = (!data.skinRequired || (skin && lists(skin->transformConstraints, &data))) &&
                            transform->getTarget()->active && bonesActive(transform->getBones());
    }
    for (auto& path : _pathConstraints) {
        const PathConstraintData& data = path->getData();
        path->active = (!data.skinRequired || (skin && lists(skin->pathConstraints, &data))) &&
                       path->getTarget()->getBone().active && bonesActive(path->getBones());
    }

    // The three kinds in one sequence by `order`; equal orders keep IK, transform, path.
    enum Kind { kIk, kTransform, kPath };
    struct Entry {
        int order;
        Kind kind;
        std::size_t index;
    };
    std::vector<Entry> order;
    for (std::size_t i = 0; i < _ikConstraints.size(); ++i)
        if (_ikConstraints[i]->active) order.push_back({_ikConstraints[i]->getData().order, kIk, i});
    for (std::size_t i = 0; i < _transformConstraints.size(); ++i)
        if (_transformConstraints[i]->active)
            order.push_back({_transformConstraints[i]->getData().order, kTransform, i});
    for (std::size_t i = 0; i < _pathConstraints.size(); ++i)
        if (_pathConstraints[i]->active) order.push_back({_pathConstraints[i]->getData().order, kPath, i});
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.order, a.kind) < std::tie(b.order, b.kind);
    });

    _updateCache.clear();
    CacheBuilder builder(_bones, _updateCache);
    for (const Entry& entry : order) {
        if (entry.kind == kIk) {
            IkConstraint* ik = _ikConstraints[entry.index].get();
            builder.place(*ik->getTarget());
            builder.placeConstraint(ik, ik->getBones());
        } else if (entry.kind == kTransform) {
            TransformConstraint* transform = _transformConstraints[entry.index].get();
            builder.place(*transform->getTarget());
            builder.placeConstraint(transform, transform->getBones());
        } else {
            PathConstraint* path = _pathConstraints[entry.index].get();
            Slot& slot = *path->getTarget();
            builder.place(slot.getBone());
            for (const Skin* source : {skin, _data.defaultSkin})
                if (source) builder.placePathWeights(*source, slot.getData().index);
            builder.placeConstraint(path, path->getBones());
        }
    }
    builder.placeAll();
}

}  // namespace skeletal
