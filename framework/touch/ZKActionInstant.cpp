// ZKActionInstant.cpp — the instant actions and the random delay.
#include "framework/touch/ZKActionInstant.h"

#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKBase.h"

namespace {

// Implements actions that change one thing when they fire, plus a delay of random length. Each
// init only stores its arguments, and the work waits for update; the delay instead draws its
// length in init and again at every start. Show and hide act on the node they were given, the
// z-order, enabled and user tag actions on the running target. The last two need the target's
// ZKBase part and log when there is none, leaving the node as it was.
ZKBase* touchPartOf(engine::Node* target, const char* action) {
    ZKBase* base = ZKBase::convertToZKBase(target);
    if (!base) ZKLog(action, "the target is not a touchable node, nothing changed");
    return base;
}

}  // namespace

ZKActionShow* ZKActionShow::create(engine::Node* node) { return engine::createAutoreleased<ZKActionShow>(node); }

bool ZKActionShow::init(engine::Node* node) {
    _node = node;
    return true;
}

// Works on _node, not on the target. A null node is logged and the action still completes.
void ZKActionShow::update(float) {
    if (_node)
        _node->setVisible(true);
    else
        ZKLog("ZKActionShow", "no node to show");
}

ZKActionHide* ZKActionHide::create(engine::Node* node) { return engine::createAutoreleased<ZKActionHide>(node); }

bool ZKActionHide::init(engine::Node* node) {
    _node = node;
    return true;
}

void ZKActionHide::update(float) {
    if (_node)
        _node->setVisible(false);
    else
        ZKLog("ZKActionHide", "no node to hide");
}

ZKActionSetZOrder* ZKActionSetZOrder::create(int z) { return engine::createAutoreleased<ZKActionSetZOrder>(z); }

bool ZKActionSetZOrder::init(int z) {
    _z = z;
    return true;
}

// The target is used without a test, so the action must have been started on a node.
void ZKActionSetZOrder::update(float) { _target->setLocalZOrder(_z); }

ZKActionSetEnabled* ZKActionSetEnabled::create(bool enabled, bool recursive) {
    return engine::createAutoreleased<ZKActionSetEnabled>(enabled, recursive);
}

bool ZKActionSetEnabled::init(bool enabled, bool recursive) {
    _enabled = enabled;
    _recursive = recursive;
    return true;
}

void ZKActionSetEnabled::update(float) {
    if (ZKBase* base = touchPartOf(_target, "ZKActionSetEnabled")) base->setEnabled(_enabled, _recursive);
}

ZKActionSetUserTag* ZKActionSetUserTag::create(float tag) { return engine::createAutoreleased<ZKActionSetUserTag>(tag); }

bool ZKActionSetUserTag::init(float tag) {
    _tag = tag;
    return true;
}

void ZKActionSetUserTag::update(float) {
    if (ZKBase* base = touchPartOf(_target, "ZKActionSetUserTag")) base->setUserTag(_tag);
}

ZKActionStopEffect* ZKActionStopEffect::create(unsigned int soundId) {
    return engine::createAutoreleased<ZKActionStopEffect>(soundId);
}

bool ZKActionStopEffect::init(unsigned int soundId) {
    _soundId = soundId;
    return true;
}

// Needs no target; the sound id alone selects what stops.
void ZKActionStopEffect::update(float) { ZKUtils::stopEffect(static_cast<int>(_soundId)); }

ZKActionDelayTimeRandom* ZKActionDelayTimeRandom::create(float minSeconds, float maxSeconds) {
    return engine::createAutoreleased<ZKActionDelayTimeRandom>(minSeconds, maxSeconds);
}

bool ZKActionDelayTimeRandom::init(float minSeconds, float maxSeconds) {
    _min = minSeconds;
    _max = maxSeconds;
    // This first draw gives the action a length before it starts; startWithTarget replaces it.
    return initWithDuration(getNewDuration());
}

// Counts whole steps of 1/10000 second: from 0.5 to 1.5 there are 10000 steps, and a draw of 2500
// gives 0.75 seconds.
float ZKActionDelayTimeRandom::getNewDuration() const {
    auto steps = static_cast<long>((_max - _min) * 10000);
    return _min + static_cast<float>(ZKUtils::randomInt(steps)) / 10000;
}

void ZKActionDelayTimeRandom::startWithTarget(engine::Node* target) {
    // Set before the base class starts, so that this run already uses the new length.
    setDuration(getNewDuration());
    engine::DelayTime::startWithTarget(target);
}

// The copy is not random: cloned while the duration is 0.75, it waits 0.75 seconds at every start.
engine::DelayTime* ZKActionDelayTimeRandom::clone() const { return engine::DelayTime::create(_duration); }
