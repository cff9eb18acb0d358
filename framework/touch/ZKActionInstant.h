// ZKActionInstant.h — small actions for engine sequences that change a node's state at a precise
// point of an animation: show or hide a given node, set the target's z-order, enable it, set its
// user tag, stop a sound effect; and a delay whose length is drawn anew each time it starts.
// Used by ZKBase::restoreSavedPosition and by game code.
#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

// Makes the node given to create visible, whichever node runs the action. The node is not
// retained: it must outlive the action's firing.
class ZKActionShow : public engine::ActionInstant {
public:
    static ZKActionShow* create(engine::Node* node);
    bool init(engine::Node* node);
    void update(float time) override;

private:
    engine::Node* _node = nullptr;  // not retained
};

// Hides the node given to create (not retained).
class ZKActionHide : public engine::ActionInstant {
public:
    static ZKActionHide* create(engine::Node* node);
    bool init(engine::Node* node);
    void update(float time) override;

private:
    engine::Node* _node = nullptr;  // not retained
};

// The running target's local z-order.
class ZKActionSetZOrder : public engine::ActionInstant {
public:
    static ZKActionSetZOrder* create(int z);
    bool init(int z);
    void update(float time) override;

private:
    int _z = 0;
};

// setEnabled on the target's ZKBase part.
class ZKActionSetEnabled : public engine::ActionInstant {
public:
    static ZKActionSetEnabled* create(bool enabled, bool recursive);
    bool init(bool enabled, bool recursive);
    void update(float time) override;

private:
    bool _enabled = true;
    bool _recursive = false;
};

// setUserTag on the target's ZKBase part.
class ZKActionSetUserTag : public engine::ActionInstant {
public:
    static ZKActionSetUserTag* create(float tag);
    bool init(float tag);
    void update(float time) override;

private:
    float _tag = 0;
};

class ZKActionStopEffect : public engine::ActionInstant {
public:
    static ZKActionStopEffect* create(unsigned int soundId);
    bool init(unsigned int soundId);
    void update(float time) override;

private:
    unsigned int _soundId = 0;
};

// Waits a time drawn from [min, max) in steps of 0.1 ms, drawn again at every start.
class ZKActionDelayTimeRandom : public engine::DelayTime {
public:
    static ZKActionDelayTimeRandom* create(float minSeconds, float maxSeconds);
    bool init(float minSeconds, float maxSeconds);
    void startWithTarget(engine::Node* target) override;
    // A plain delay of the current duration.
    engine::DelayTime* clone() const override;
    float getNewDuration() const;

private:
    float _min = 0, _max = 0;
};
