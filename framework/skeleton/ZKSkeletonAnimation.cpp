// ZKSkeletonAnimation.cpp — creation, animation helpers, the per-frame step (bound nodes and
// fades), opacity and geometry queries, cloning.
#include "framework/skeleton/ZKSkeletonAnimation.h"

#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "framework/skeleton/ZKSkeletonHooks.h"
#include "framework/touch/ZKCreate.h"

#include "skeletal/Animation.h"

#include <algorithm>
#include <cmath>

namespace {

// Drives a skeleton node through its frames: the runtime's step moves the bones, bound nodes are
// placed from that pose, then slot fades change alpha on the unscaled delta. The creators lead to
// two kinds of init, on given skeleton data or on JSON read for one node, and that origin later
// decides how a clone is made. Bind and fade records hold bare pointers into the skeleton, so they
// are good only while it lives; bound nodes are watched by a destruction observer.
constexpr float kDegreesToRadians = 0.017453292f;

// Sum of the rotations of a node and all its ancestors.
float chainRotation(const engine::Node* node) {
    float sum = 0;
    for (; node; node = node->getParent()) sum += node->getRotation();
    return sum;
}

// Products of the scales of a node and all its ancestors.
engine::Vec2 chainScale(const engine::Node* node) {
    // Each axis is multiplied on its own, and rotation between the levels is left out.
    engine::Vec2 product{1, 1};
    for (; node; node = node->getParent()) {
        product.x *= node->getScaleX();
        product.y *= node->getScaleY();
    }
    return product;
}

}  // namespace

// ----- Creation -----

ZKSkeletonAnimation* ZKSkeletonAnimation::createWithFile(const char* json, const char* atlas, float) {
    ZKSkeletonData* data = ZKSkeletonDataCache::getInstance()->addSkeletonData(json, atlas);
    ZKSkeletonAnimation* node = data ? createWithData(data) : nullptr;
    if (node) {
        node->_skeletonDataFile = json;
        node->_atlasFile = atlas;
    }
    return node;
}

ZKSkeletonAnimation* ZKSkeletonAnimation::createWithFile(const char* name, float scale) {
    std::string base = name;
    return createWithFile((base + ".json").c_str(), (base + ".atlas").c_str(), scale);
}

ZKSkeletonAnimation* ZKSkeletonAnimation::createWithFile(const char* json, const skeletal::Atlas* atlas,
                                                         float scale) {
    ZKSkeletonHooks::install();
    ZKSkeletonAnimation* node = zkAutoreleasedOrNull(new ZKSkeletonAnimation(), [&](ZKSkeletonAnimation* n) {
        return atlas && n->initWithJsonFile(json, *atlas, scale) && n->initAnimation();
    });
    if (node) node->_skeletonDataFile = json;
    return node;
}

ZKSkeletonAnimation* ZKSkeletonAnimation::createWithData(ZKSkeletonData* data) {
    // The conditional yields the runtime's data pointer, so this picks the other overload. The
    // record is stored afterwards and keeps the shared data alive.
    ZKSkeletonAnimation* node = createWithData(data ? data->getSkeletonData() : nullptr);
    if (node) node->_skeletonData = data;
    return node;
}

ZKSkeletonAnimation* ZKSkeletonAnimation::createWithData(const skeletal::SkeletonData* data) {
    ZKSkeletonHooks::install();  // slot pictures build atlases through the page hook
    return zkAutoreleasedOrNull(new ZKSkeletonAnimation(), [&](ZKSkeletonAnimation* node) {
        return node->initWithData(data) && node->initAnimation();
    });
}

ZKSkeletonAnimation* ZKSkeletonAnimation::createWithDataOf(const ZKSkeletonAnimation& source) {
    // With a cache record the copy retains it too; without one it only points at the source's
    // skeleton data, whose holder must then outlive the copy.
    ZKSkeletonAnimation* copy = source._skeletonData ? createWithData(source._skeletonData.get())
                                                     : createWithData(source.getSkeletonData());
    if (!copy) return nullptr;
    copy->_skeletonDataFile = source._skeletonDataFile;
    copy->_atlasFile = source._atlasFile;
    return copy;
}

ZKSkeletonAnimation::~ZKSkeletonAnimation() {
    // The observers capture this node, so a bound node that outlives it would otherwise call into
    // freed memory when destroyed.
    for (const BindRecord& bind : _bindNodes) bind.node->removeDestructionObserver(this);
}

// ----- Animation -----

skeletal::TrackEntry* ZKSkeletonAnimation::playAnimation(const char* name, bool loop, int track) {
    // playAnimationReverse leaves the time scale at -1, which would run the new animation
    // backwards. -1 becomes 1, while 0 stays 0, so a node paused by pauseAllAnimation remains
    // paused.
    if (getTimeScale() < 0) setTimeScale(-getTimeScale());
    return setAnimation(track, name, loop);
}

skeletal::TrackEntry* ZKSkeletonAnimation::addAnimation(const char* name, bool loop, int track, float delay) {
    return SkeletonAnimation::addAnimation(track, name, loop, delay);
}

void ZKSkeletonAnimation::stopAnimation(int track) { clearTrack(track); }

void ZKSkeletonAnimation::stopAllAnimation() { clearTracks(); }

skeletal::TrackEntry* ZKSkeletonAnimation::playAnimationReverse(const char* name, bool loop) {
    skeletal::TrackEntry* entry = playAnimation(name, loop, 0);
    if (!entry) return nullptr;
    // playAnimation only flips negative scales; a paused scale of 0 would keep the step below from
    // advancing.
    setTimeScale(1);
    // The step stops 0.01 s short of the end, so a 2 s animation is put at 1.99 s. Looped, it is
    // put at 19999.99 s, which leaves about ten thousand laps to run back through.
    float duration = entry->getAnimation()->getDuration();
    // Only the animation is advanced: fades and bound nodes keep their own time.
    SkeletonAnimation::update(loop ? duration * 10000 - 0.01f : duration - 0.01f);
    setTimeScale(-1);
    return entry;
}

const skeletal::Animation* ZKSkeletonAnimation::getAnimation(const char* name) const {
    return findAnimation(name);
}

const skeletal::EventData* ZKSkeletonAnimation::getEvent(const char* name) const {
    return getSkeletonData()->findEvent(name);
}

float ZKSkeletonAnimation::getAnimationEventTime(const char* animation, const char* event, const char* text,
                                                 int timelineIndex) const {
    const skeletal::Animation* found = getAnimation(animation);
    if (!found) return -1;
    const auto& timelines = found->getTimelines();
    for (std::size_t i = 0; i < timelines.size(); ++i) {
        // The index counts all timelines of the animation, not only the event ones: if timeline 3
        // moves a bone, asking for 3 finds no events and ends in -1.
        if (timelineIndex != -1 && std::size_t(timelineIndex) != i) continue;
        const auto* events = dynamic_cast<const skeletal::EventTimeline*>(timelines[i].get());
        if (!events) continue;
        for (const skeletal::Event& key : events->getEvents()) {
            if (key.data->name != event) continue;
            if (text && key.stringValue != text) continue;
            return key.time;
        }
    }
    return -1;
}

std::string ZKSkeletonAnimation::getPlayingAnimationName(int track) const {
    skeletal::TrackEntry* entry = getCurrent(track);
    return entry && entry->getAnimation() ? entry->getAnimation()->getName() : std::string();
}

std::string ZKSkeletonAnimation::getAnimationName(int track) const {
    // Unlike getPlayingAnimationName this does not ask the track: the stop methods do not erase
    // from the map, so a cleared track still gives its last name.
    auto it = _trackAnimationNames.find(track);
    return it == _trackAnimationNames.end() ? std::string() : it->second;
}

void ZKSkeletonAnimation::setAnimationMix(const char* from, const char* to, float duration, int) {
    setMix(from, to, duration);
}

void ZKSkeletonAnimation::setAnimationMix(const char* const* names, int count, float duration, int unused) {
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
            if (i != j) setAnimationMix(names[i], names[j], duration, unused);
}

bool ZKSkeletonAnimation::isAnimationLoop(int track) const {
    skeletal::TrackEntry* entry = getCurrent(track);
    return entry && entry->getLoop();
}

bool ZKSkeletonAnimation::isSkeletonAniCompleted(int track) const {
    skeletal::TrackEntry* entry = getCurrent(track);
    // An empty track counts as completed. Otherwise only track time is compared and the loop flag
    // is not looked at: a 2 s animation is completed once track time reaches 2.
    if (!entry || !entry->getAnimation()) return true;
    return entry->getTrackTime() >= entry->getAnimation()->getDuration();
}

// The earlier scale is not stored, so resumeAllAnimation has to be told it. Slot fades run on,
// since updateSlotFades gets the unscaled delta.
void ZKSkeletonAnimation::pauseAllAnimation() { setTimeScale(0); }

void ZKSkeletonAnimation::resumeAllAnimation(float timeScale) { setTimeScale(timeScale); }

void ZKSkeletonAnimation::pauseAnimation(skeletal::TrackEntry* entry) {
    if (entry) entry->setTimeScale(0);
}

void ZKSkeletonAnimation::resumeAnimation(skeletal::TrackEntry* entry, float timeScale) {
    if (entry) entry->setTimeScale(timeScale);
}

void ZKSkeletonAnimation::seekAnimation(skeletal::TrackEntry* entry, float time) {
    if (entry) entry->setTrackTime(time);
}

void ZKSkeletonAnimation::onAnimationStateEvent(skeletal::TrackEntry* entry, skeletal::EventType type,
                                                const skeletal::Event* event) {
    SkeletonAnimation::onAnimationStateEvent(entry, type, event);
    if (type != skeletal::EventType::Start) return;
    int track = entry->getTrackIndex();
    // The track is asked again after the runtime's handling: if a listener has put something else
    // on it meanwhile, that newer name is recorded.
    skeletal::TrackEntry* current = getCurrent(track);
    if (current && current->getAnimation()) _trackAnimationNames[track] = current->getAnimation()->getName();
}

// ----- Per-frame step -----

void ZKSkeletonAnimation::update(float delta) {
    // A listener may remove this node; it stays alive until the bound nodes and fades are done.
    retain();
    SkeletonAnimation::update(delta);
    updateBindNodes();
    if (delta > 0) updateSlotFades(delta);
    release();
}

void ZKSkeletonAnimation::updateBindNodes() {
    if (_bindNodes.empty()) return;
    float ownRotation = chainRotation(this);
    engine::Vec2 ownScale = chainScale(this);
    for (const BindRecord& bind : _bindNodes) {
        engine::Node* parent = bind.node->getParent();
        // Without a parent there is no space to convert into; the binding stays and takes effect
        // once the node is added somewhere.
        if (!parent) continue;
        const skeletal::Bone& root = *bind.root;
        const skeletal::Bone& bone = *bind.bone;
        engine::Vec2 local{bone.worldX, bone.worldY};
        // The attachment's x and y are relative to its bone, so the bone's transform must carry
        // them over before the offset is added.
        if (bind.attachment) local = bone.localToWorld({bind.attachment->x, bind.attachment->y});
        engine::Vec2 skeletonPoint{root.worldX + local.x + bind.offset.x,
                                   root.worldY + local.y + bind.offset.y};
        // Goes by way of world space because the bound node may hang under another parent than
        // this skeleton.
        bind.node->setPosition(parent->convertToNodeSpace(convertToWorldSpace(skeletonPoint)));

        if (bind.followRotation) {
            float r = -bone.getWorldRotationX() - root.getWorldRotationX() + bind.rotationOffset;
            if (bind.attachment) r -= bind.attachment->rotation;
            // Adds this skeleton's chain and takes off what the node inherits. With r 45, own
            // chain 30 and parent chain 10 the node gets 65, which shows as 10 + 65 = 75, the same
            // as 30 + 45.
            bind.node->setRotation(r + ownRotation - chainRotation(parent));
        }
        if (bind.followScale) {
            float sx = bone.getWorldScaleX() * root.getWorldScaleX();
            float sy = bone.getWorldScaleY() * root.getWorldScaleY();
            if (bind.attachment) {
                sx *= bind.attachment->scaleX;
                sy *= bind.attachment->scaleY;
            }
            engine::Vec2 parentScale = chainScale(parent);
            // The same by division: bone scale 1.5, own chain 2 and parent chain 0.5 give 6, which
            // shows as 6 x 0.5 = 3, before bind.scale. No scale in the parent's chain may be 0.
            bind.node->setScale(sx * ownScale.x / parentScale.x * bind.scale,
                                sy * ownScale.y / parentScale.y * bind.scale);
        }
    }
}

void ZKSkeletonAnimation::updateSlotFades(float delta) {
    // Finished slots are gathered first, as stopSlotFadeTo erases from _slotFades and would
    // invalidate the running loop.
    std::vector<const skeletal::Slot*> finished;
    for (FadeRecord& fade : _slotFades) {
        // Steps from the alpha the slot has now, so whatever else writes the colour shifts the
        // fade. At rate -2 and delta 0.1, alpha 0.15 would become -0.05; it is set to the target 0
        // instead and the fade ends.
        float alpha = fade.slot->color.a + fade.rate * delta;
        if ((fade.rate > 0 && alpha >= fade.target) || (fade.rate < 0 && alpha <= fade.target)) {
            alpha = fade.target;
            finished.push_back(fade.slot);
        }
        fade.slot->color.a = alpha;
    }
    for (const skeletal::Slot* slot : finished) stopSlotFadeTo(slot);
}

// ----- Bound nodes -----

bool ZKSkeletonAnimation::bindNodeToBone(engine::Node* node, const char* bone, const engine::Vec2& offset,
                                         bool followRotation, float rotationOffset, bool followScale,
                                         float scale) {
    const skeletal::Bone* target = findBone(bone);
    const skeletal::Bone* root = findBone("root");
    if (!node || !target || !root) return false;
    addBindRecord({node, root, target, offset, followRotation, rotationOffset, followScale, scale, nullptr});
    return true;
}

bool ZKSkeletonAnimation::bindNodeToSlotAttachment(engine::Node* node, const char* slot,
                                                   const char* attachment, bool followRotation,
                                                   bool followScale, const engine::Vec2& offset,
                                                   float rotationOffset, float scale) {
    const skeletal::Slot* found = findSlot(slot);
    const skeletal::Bone* root = findBone("root");
    if (!node || !found || !root) return false;
    // Resolved once, when binding; updateBindNodes does not look again at what the slot shows. It
    // reads region fields, so other types are refused, which also makes the cast below valid.
    const skeletal::Attachment* target = findSlotAttachment(*found, attachment);
    if (!target || target->getType() != skeletal::AttachmentType::Region) return false;
    addBindRecord({node, root, &found->getBone(), offset, followRotation, rotationOffset, followScale, scale,
                   static_cast<const skeletal::RegionAttachment*>(target)});
    return true;
}

bool ZKSkeletonAnimation::bindNodeToSlotAttachment(engine::Node* node, const char* slot, bool followRotation,
                                                   bool followScale, const engine::Vec2& offset,
                                                   float rotationOffset, float scale) {
    return bindNodeToSlotAttachment(node, slot, nullptr, followRotation, followScale, offset, rotationOffset,
                                    scale);
}

// A bound node destroyed while still bound takes all its bindings along.
void ZKSkeletonAnimation::addBindRecord(const BindRecord& record) {
    engine::Node* node = record.node;
    _bindNodes.push_back(record);
    node->setDestructionObserver(this, [this, node] {
        std::erase_if(_bindNodes, [node](const BindRecord& bind) { return bind.node == node; });
    });
}

void ZKSkeletonAnimation::removeBindNode(engine::Node* node) {
    auto found = std::find_if(_bindNodes.begin(), _bindNodes.end(),
                              [node](const BindRecord& bind) { return bind.node == node; });
    if (found == _bindNodes.end()) return;
    // Takes one record per call: a node bound twice needs two calls, and its observer stays until
    // the last record is gone.
    _bindNodes.erase(found);
    bool stillBound = std::any_of(_bindNodes.begin(), _bindNodes.end(),
                                  [node](const BindRecord& bind) { return bind.node == node; });
    if (!stillBound) node->removeDestructionObserver(this);
}

// ----- Slot opacity -----

void ZKSkeletonAnimation::setSlotOpacity(const char* slot, uint8_t opacity) {
    // 51 becomes 0.2. A running fade is not stopped; it goes on from the new alpha at its old
    // rate.
    if (skeletal::Slot* found = findSlot(slot)) found->color.a = opacity / 255.f;
}

uint8_t ZKSkeletonAnimation::getSlotOpacity(const char* slot) const {
    const skeletal::Slot* found = findSlot(slot);
    // Cuts off instead of rounding: alpha 0.5 gives 127.5 and so 127.
    return found ? uint8_t(found->color.a * 255) : 255;
}

void ZKSkeletonAnimation::slotFadeTo(const char* slot, float duration, uint8_t opacity) {
    skeletal::Slot* found = findSlot(slot);
    if (!found || duration <= 0 || opacity == getSlotOpacity(slot)) return;
    // Two fades on one slot would both add their steps to the same alpha, so the earlier one goes.
    stopSlotFadeTo(found);
    float target = opacity / 255.f;
    // The rate is fixed from the alpha at this moment: from 1 to 0 in 0.5 s is -2 per second. Its
    // sign tells updateSlotFades from which side the target is reached.
    _slotFades.push_back({found, (target - found->color.a) / duration, target});
}

void ZKSkeletonAnimation::stopSlotFadeTo(const char* slot) {
    if (const skeletal::Slot* found = findSlot(slot)) stopSlotFadeTo(found);
}

void ZKSkeletonAnimation::stopSlotFadeTo(const skeletal::Slot* slot) {
    std::erase_if(_slotFades, [slot](const FadeRecord& fade) { return fade.slot == slot; });
}

void ZKSkeletonAnimation::clearSlotFadeTo() { _slotFades.clear(); }

// ----- Geometry -----

engine::Vec2 ZKSkeletonAnimation::getBonePosition(const skeletal::Bone* bone) const {
    const skeletal::Bone* root = findBone("root");
    if (!bone || !root) return {0, 0};
    // The same sum as in updateBindNodes, so a node bound to the bone with no offset stands at
    // this point; the two must change together. Root (10, 0) and bone (5, 20) give (15, 20).
    return {root->worldX + bone->worldX, root->worldY + bone->worldY};
}

engine::Vec2 ZKSkeletonAnimation::getBonePosition(const char* bone) const {
    return getBonePosition(findBone(bone));
}

engine::Vec2 ZKSkeletonAnimation::getBoneWorldPosition(const skeletal::Bone* bone) const {
    return bone ? convertToWorldSpace(getBonePosition(bone)) : engine::Vec2{0, 0};
}

engine::Vec2 ZKSkeletonAnimation::getBoneWorldPosition(const char* bone) const {
    return getBoneWorldPosition(findBone(bone));
}

engine::Vec2 ZKSkeletonAnimation::getSlotPosition(const char* slot) const {
    const skeletal::Slot* found = findSlot(slot);
    return found ? getBonePosition(&found->getBone()) : engine::Vec2{0, 0};
}

engine::Vec2 ZKSkeletonAnimation::getSlotWorldPosition(const char* slot) const {
    const skeletal::Slot* found = findSlot(slot);
    return found ? getBoneWorldPosition(&found->getBone()) : engine::Vec2{0, 0};
}

engine::Vec2 ZKSkeletonAnimation::getSlotAnchorPoint(const skeletal::Slot* slot) const {
    const skeletal::Attachment* attachment = slot ? slot->getAttachment() : nullptr;
    if (!attachment || attachment->getType() != skeletal::AttachmentType::Region) return {0, 0};
    const auto& region = static_cast<const skeletal::RegionAttachment&>(*attachment);
    float w = region.width * region.scaleX, h = region.height * region.scaleY;
    if (w == 0 || h == 0) return {0, 0};
    float c = std::cos(region.rotation * kDegreesToRadians),
          s = std::sin(region.rotation * kDegreesToRadians);
    // Takes the vector from the region's centre to the bone, undoes the region's rotation and
    // measures it in box sizes from the middle, 0.5. Unrotated, x 20, y -10 and a 100 x 50 box
    // give (0.3, 0.7). Zero sides had to be refused above, as they are divisors here.
    return {(-region.x * c - region.y * s) / w + 0.5f, (-region.y * c + region.x * s) / h + 0.5f};
}

engine::Vec2 ZKSkeletonAnimation::getSlotAnchorPoint(const char* slot) const {
    return getSlotAnchorPoint(findSlot(slot));
}

bool ZKSkeletonAnimation::getSlotInfo(const char* slot, engine::Vec2& anchor, engine::Vec2& position,
                                      engine::Size& size, float& rotation) const {
    const skeletal::Slot* found = findSlot(slot);
    const skeletal::Attachment* attachment = found ? found->getAttachment() : nullptr;
    if (!attachment || attachment->getType() != skeletal::AttachmentType::Region) return false;
    const auto& region = static_cast<const skeletal::RegionAttachment&>(*attachment);
    anchor = getSlotAnchorPoint(found);
    // The size is the region's own, without its scale, though the anchor counts that scale in. The
    // position below adds only the node's position; the node's scale and rotation do not enter.
    size = {region.width, region.height};
    position = getPosition() + getBonePosition(&found->getBone());
    rotation = found->getBone().rotation;
    return true;
}

engine::Rect ZKSkeletonAnimation::getSpContentRectInNode() const { return getSkeleton()->getBounds(); }

void ZKSkeletonAnimation::setTouchAbleSize(const engine::Size& size) {
    const engine::Vec2& anchor = getAnchorPoint();
    // Shifts the rectangle so that the anchor falls on (0, 0): 100 x 40 with anchor (0.5, 0.5)
    // gives (-50, -20, 100, 40).
    setCustomizeTouchRect({-size.width * anchor.x, -size.height * anchor.y, size.width, size.height}, true);
}

engine::Size ZKSkeletonAnimation::getContentScaleSize() { return getBoundingBox().size; }

engine::Rect ZKSkeletonAnimation::getContentRectInWorld() {
    engine::Rect box = getBoundingBox();
    // The bounding box is already in the parent's space, so the parent's transform is the one to
    // apply, not this node's.
    return getParent() ? getParent()->getNodeToWorldTransform().apply(box) : box;
}

// ----- Cloning -----

ZKBase* ZKSkeletonAnimation::clone(bool copyTouch, bool copyPlainChildren) {
    // A node that read its own JSON owns that data, so the copy must not lean on it and loads
    // through the cache; both stored file names have to be set by then.
    ZKSkeletonAnimation* copy = !_skeletonData && isOwnsSkeletonData()
                                    ? createWithFile(_skeletonDataFile.c_str(), _atlasFile.c_str(), 1)
                                    : createWithDataOf(*this);
    if (!copy) return nullptr;
    copyProperties(this, copy, copyTouch);
    copy->setOpacity(getOpacity());
    copy->setColor(getColor());
    cloneSubNodes(this, copy, copyTouch, copyPlainChildren);
    return copy;
}

ZKSkeletonAnimation* ZKSkeletonAnimation::cloneWithSkeletonData(bool copyProperties, bool copyTouch) {
    ZKSkeletonAnimation* copy = createWithDataOf(*this);
    if (!copy || !copyProperties) return copy;
    // Qualified because the bool parameter of the same name hides the method. Children are not
    // copied here, unlike in clone.
    ZKBase::copyProperties(this, copy, copyTouch);
    copy->setOpacity(getOpacity());
    copy->setColor(getColor());
    return copy;
}

// ----- Engine node -----

void ZKSkeletonAnimation::onEnter() {
    doOnEnter();
    SkeletonAnimation::onEnter();
}

void ZKSkeletonAnimation::onExit() {
    doOnExit();
    SkeletonAnimation::onExit();
}
