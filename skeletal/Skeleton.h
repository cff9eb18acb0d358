// Skeleton.h — a live instance of skeleton data: bones, slots, draw order, skin and constraints,
// posed by animations and read by the drawing node. One per drawn skeleton; main thread.
#pragma once

#include "skeletal/Bone.h"
#include "skeletal/IkConstraint.h"
#include "skeletal/PathConstraint.h"
#include "skeletal/Slot.h"
#include "skeletal/TransformConstraint.h"

#include "engine/math/Geometry.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace skeletal {

class Skeleton {
public:
    // One entry of the update cache.
    using UpdateStep = std::variant<Bone*, IkConstraint*, TransformConstraint*, PathConstraint*>;

    // The data must outlive the skeleton.
    explicit Skeleton(const SkeletonData& data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    // Walks the update cache: bones from their pose, constraints in their order.
    void updateWorldTransform();
    // Rebuilds which bones and constraints are active and the order they are updated in. The
    // skin setters call it; call it after changing a skin's bones or constraints or the weights
    // of a path attachment a slot can show.
    void updateCache();
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name) const;
    IkConstraint* findIkConstraint(const std::string& name) const;
    TransformConstraint* findTransformConstraint(const std::string& name) const;
    PathConstraint* findPathConstraint(const std::string& name) const;
    const std::vector<std::unique_ptr<Bone>>& getBones() const { return _bones; }
    const std::vector<std::unique_ptr<Slot>>& getSlots() const { return _slots; }
    std::vector<Slot*>& getDrawOrder() { return _drawOrder; }
    const std::vector<Slot*>& getDrawOrder() const { return _drawOrder; }
    const std::vector<std::unique_ptr<IkConstraint>>& getIkConstraints() const { return _ikConstraints; }
    const std::vector<std::unique_ptr<TransformConstraint>>& getTransformConstraints() const {
        return _transformConstraints;
    }
    const std::vector<std::unique_ptr<PathConstraint>>& getPathConstraints() const {
        return _pathConstraints;
    }

    // Changing skins keeps what is shown where the old skin showed something; from no skin, the
    // slots take their setup attachments from the new one. Unknown name: false, nothing changes.
    bool setSkin(const std::string& name);
    // Null removes the skin.
    void setSkin(const Skin* skin);
    const Skin* getSkin() const { return _skin; }

    // The attachment of that key in the current skin, else in the default skin.
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    Attachment* getAttachment(const std::string& slotName, const std::string& name) const;
    // Empty name clears the slot. False when the slot or the attachment does not exist.
    bool setAttachment(const std::string& slotName, const std::string& name);

    // Box around the region and mesh attachments of active bones, in skeleton space; empty when
    // nothing shows.
    engine::Rect getBounds() const;

    const SkeletonData& getData() const { return _data; }

    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;  // -1 mirrors the whole skeleton
    engine::Color4F color;

private:
    const SkeletonData& _data;
    std::vector<std::unique_ptr<Bone>> _bones;
    std::vector<std::unique_ptr<Slot>> _slots;
    std::vector<Slot*> _drawOrder;
    std::vector<std::unique_ptr<IkConstraint>> _ikConstraints;
    std::vector<std::unique_ptr<TransformConstraint>> _transformConstraints;
    std::vector<std::unique_ptr<PathConstraint>> _pathConstraints;
    std::vector<UpdateStep> _updateCache;
    const Skin* _skin = nullptr;  // owned by the data
    mutable std::vector<float> _vertexScratch;
};

}  // namespace skeletal
