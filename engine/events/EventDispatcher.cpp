// EventDispatcher.cpp — registration, priority order and delivery of events to listeners.
// Removed listeners stay in `_listeners`, unregistered, until no dispatch or bulk removal is
// under way, so that a callback can remove any listener (its own included) or destroy its node.
#include "engine/events/EventDispatcher.h"

#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

// Each listener is held in `_listeners`, which owns the reference, and scene-graph ones also in
// `_listenersByNode` for lookups by node. A dispatch takes a filtered copy of the cached delivery
// order and tests each entry again just before calling it, since an earlier callback may have
// removed, paused or disabled it. Removal clears the registration and leaves the release to the
// outermost BusyScope. Code that unregisters must therefore hold a BusyScope, and a change to
// registration or priority must set `_deliveryOrderDirty`.
constexpr const char* kLogTag = "EventDispatcher";

// Fixed priority 0 marks a scene-graph listener, which also needs a running node; for other
// priorities the node is not looked at. The test runs when a dispatch builds its list and again
// before each call, so a change made by one callback already counts for the next listener.
bool isActive(const EventListener* listener) {
    if (!listener->isRegistered() || !listener->isEnabled() || listener->isPaused()) return false;
    const Node* node = listener->getAssociatedNode();
    return listener->getFixedPriority() != 0 || (node && node->isRunning());
}

// Numbers the nodes of `marked` in the order a visit draws them: children below local z-order 0,
// the node, then the other children, each list sorted as the visit sorts it.
void numberInDrawOrder(Node* node, const std::unordered_map<const Node*, std::vector<EventListener*>>& marked,
                       std::unordered_map<const Node*, unsigned>& drawIndex, unsigned& next) {
    // Sorting must come first: the loop below stops at the first child with local z-order 0 or
    // more, which splits the list correctly only when it is sorted.
    node->sortAllChildren();
    const auto& children = node->getChildren().raw();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i], marked, drawIndex, next);
    // With childless children at -1, 0 and 2, all marked, the child at -1 gets 0, the node 1 and
    // the other two 2 and 3. An unmarked node takes no number, but its children are still visited.
    if (marked.count(node)) drawIndex[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], marked, drawIndex, next);
}

Node* rootOf(Node* node) {
    while (node->getParent()) node = node->getParent();
    return node;
}

}  // namespace

// Counts nested dispatches and removals. A removal inside a callback takes the depth from 1 to 2
// and back to 1, so nothing is purged; the dispatch itself later brings it to 0 and purges. As a
// stack object it also lowers the count on early returns.
struct EventDispatcher::BusyScope {
    explicit BusyScope(EventDispatcher& owner) : dispatcher(owner) { ++dispatcher._busyDepth; }
    ~BusyScope() {
        if (--dispatcher._busyDepth == 0 && dispatcher._hasRemovedListeners)
            dispatcher.purgeRemovedListeners();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    EventDispatcher& dispatcher;
};

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    assert(_busyDepth == 0 && "event dispatcher destroyed during a dispatch");
    // The list moves to a local and all back pointers are cleared before the first release. A
    // release may run destructors that call into this dispatcher again; they then find no
    // listeners by node, and removeEventListener returns because `_owner` is null.
    std::vector<EventListener*> listeners;
    listeners.swap(_listeners);
    _listenersByNode.clear();
    for (EventListener* listener : listeners) {
        listener->_registered = false;
        listener->_node = nullptr;
        listener->_owner = nullptr;
    }
    for (EventListener* listener : listeners) listener->release();
}

// --- Registration. ---

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log(kLogTag, "a scene-graph listener needs a node; not added");
        return;
    }
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (fixedPriority == 0) {
        log(kLogTag, "fixed priority 0 is the scene graph's; listener not added");
        return;
    }
    addListener(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    if (!callback) {
        log(kLogTag, "custom event listener for \"%s\" has no callback; not added", eventName.c_str());
        return nullptr;
    }
    // create() returns an autoreleased listener; the retain in addListener is what keeps the
    // returned pointer valid while the listener is registered.
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Both public add functions end here. Every refusal comes before the first write, so a rejected
// listener is neither changed nor retained.
void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
    if (!listener) {
        log(kLogTag, "cannot add a null listener");
        return;
    }
    // Callbacks of touch and key listeners are public and can be emptied after this check, so the
    // dispatch functions test them again before calling.
    if (!listener->checkAvailable()) {
        log(kLogTag, "listener has no callback to call; not added");
        return;
    }
    if (listener->_registered) {
        log(kLogTag, "listener is already registered; not added again");
        return;
    }
    // A removed listener keeps its owner until the purge. Accepting it in that time would set
    // `_registered` again, and the other dispatcher's purge would then keep it in its list as
    // well.
    if (listener->_owner && listener->_owner != this) {
        log(kLogTag, "listener still belongs to another dispatcher; not added");
        return;
    }
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    // A fresh number puts the listener last among ties. It is also not below the `joinedBefore` of
    // a dispatch under way, which keeps the listener out of that dispatch.
    listener->_orderOfAddition = _nextOrderOfAddition++;
    // On a node that is not running yet the listener starts paused, until
    // resumeEventListenersForTarget clears the flag. Fixed-priority listeners have no node and
    // start unpaused.
    listener->_paused = node && !node->isRunning();
    // A listener removed during this dispatch and added again is still held.
    if (!listener->_owner) {
        // This retain pairs with the single release in the purge or the destructor. Retaining
        // again a listener that is still in the list would leave one reference too many.
        listener->_owner = this;
        listener->retain();
        _listeners.push_back(listener);
    }
    if (node) _listenersByNode[node].push_back(listener);
    _deliveryOrderDirty = true;
}

// Leaves the listener in `_listeners`, so callers may loop over that vector while calling this. A
// second call for the same listener does nothing.
void EventDispatcher::unregister(EventListener* listener) {
    if (!listener->_registered) return;
    listener->_registered = false;
    if (listener->_node) {
        // The lookup needs no test for a miss: addListener files a listener under its node
        // whenever it sets `_node`, and the two are undone together here.
        auto found = _listenersByNode.find(listener->_node);
        std::erase(found->second, listener);
        // An empty entry must go: its key would outlive the node, and numberInDrawOrder takes the
        // mere presence of a key as a node with listeners.
        if (found->second.empty()) _listenersByNode.erase(found);
        listener->_node = nullptr;
    }
    // Claims end with the registration, so a listener that is added again does not receive the
    // rest of a touch it claimed earlier.
    if (listener->_type == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouchIds.clear();
    _hasRemovedListeners = true;
    _deliveryOrderDirty = true;
}

// Works in two steps: the unregistered listeners are first taken out of `_listeners`, then
// released from a local list. Releasing inside the erase could run destructors that use the vector
// while it is being compacted.
void EventDispatcher::purgeRemovedListeners() {
    std::vector<EventListener*> removed;
    std::erase_if(_listeners, [&removed](EventListener* listener) {
        if (listener->_registered) return false;
        listener->_owner = nullptr;
        removed.push_back(listener);
        return true;
    });
    // Cleared before the releases, because a destructor that unregisters another listener sets it
    // again, and the end of the scope below then starts a further purge.
    _hasRemovedListeners = false;
    // Releasing may destroy nodes whose destructors remove more listeners: those wait for this scope.
    BusyScope busy(*this);
    for (EventListener* listener : removed) listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // The owner still matches for a listener that waits for the purge; unregister then returns at
    // once. Outside a dispatch the listener is released before this function returns, so a caller
    // without its own reference must not use it afterwards.
    if (!listener || listener->_owner != this) return;
    BusyScope busy(*this);
    unregister(listener);
}

// Fills a separate list, a node's listeners before those of its children, because unregister
// erases from the per-node vectors and would upset a loop over them. Children are visited even
// when the target itself has no listeners.
void EventDispatcher::collectListenersOfTarget(Node* target, bool recursive,
                                               std::vector<EventListener*>& out) const {
    auto found = _listenersByNode.find(target);
    if (found != _listenersByNode.end()) out.insert(out.end(), found->second.begin(), found->second.end());
    if (!recursive) return;
    for (Node* child : target->getChildren()) collectListenersOfTarget(child, true, out);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    std::vector<EventListener*> listeners;
    collectListenersOfTarget(target, recursive, listeners);
    BusyScope busy(*this);
    for (EventListener* listener : listeners) unregister(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Unregistering leaves `_listeners` unchanged, so the loop stays valid; the purge can only
    // come when this scope ends, after the loop.
    BusyScope busy(*this);
    for (EventListener* listener : _listeners) {
        if (listener->_type == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom*>(listener)->_eventName == eventName)
            unregister(listener);
    }
}

void EventDispatcher::removeAllEventListeners() {
    BusyScope busy(*this);
    for (EventListener* listener : _listeners) unregister(listener);
}

// Reaches scene-graph listeners only, since fixed-priority ones are not filed under a node. The
// delivery order needs no new sort: isActive reads the flag at each dispatch.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    std::vector<EventListener*> listeners;
    collectListenersOfTarget(target, recursive, listeners);
    for (EventListener* listener : listeners) listener->_paused = true;
}

// The pause is a flag and not a count, so one resume undoes any number of pauses.
void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    std::vector<EventListener*> listeners;
    collectListenersOfTarget(target, recursive, listeners);
    for (EventListener* listener : listeners) listener->_paused = false;
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (!listener || !listener->_registered || listener->_owner != this) {
        log(kLogTag, "setPriority: the listener is not registered here; ignored");
        return;
    }
    if (listener->_node) {
        log(kLogTag, "setPriority: a scene-graph listener keeps its node's order; ignored");
        return;
    }
    // With priority 0 and no node, the listener would be sorted among the scene-graph ones, where
    // rootOf would start from a null node.
    if (fixedPriority == 0) {
        log(kLogTag, "setPriority: fixed priority 0 is the scene graph's; the listener keeps %d",
            listener->_fixedPriority);
        return;
    }
    // A dispatch under way keeps its own copy of the order, so the new priority counts from the
    // next one.
    listener->_fixedPriority = fixedPriority;
    _deliveryOrderDirty = true;
}

// --- Order. ---

std::vector<EventListener*> EventDispatcher::orderedListeners(
    const std::function<bool(const EventListener*)>& accepts) const {
    // The result is a copy because a callback may dispatch again, which can rebuild
    // `_deliveryOrder` while the outer dispatch is still walking its list. The pointers in the
    // copy stay valid because dispatchEvent's BusyScope holds off the purge.
    std::vector<EventListener*> ordered;
    for (EventListener* listener : deliveryOrder())
        if (isActive(listener) && accepts(listener)) ordered.push_back(listener);
    return ordered;
}

const std::vector<EventListener*>& EventDispatcher::deliveryOrder() const {
    // The cache is stale when the dirty flag is set or when the node trees' change count differs
    // from the one stored with it. Otherwise successive dispatches share one sort.
    if (!_deliveryOrderDirty && _deliveryOrderTreeChanges == Node::drawOrderChanges()) return _deliveryOrder;
    std::vector<EventListener*> fixed, sceneGraph;
    for (EventListener* listener : _listeners) {
        // A listener waiting for the purge has lost its node, so a scene-graph one must be left
        // out before the sort reads `_node`.
        if (!listener->isRegistered()) continue;
        (listener->_fixedPriority == 0 ? sceneGraph : fixed).push_back(listener);
    }
    // std::sort does not keep equal elements in place, and the position in `_listeners` would not
    // settle ties either: a listener removed and added again before the purge keeps its old place
    // there but has a new number.
    auto byAddition = [](const EventListener* a, const EventListener* b) {
        return a->_orderOfAddition < b->_orderOfAddition;
    };
    std::sort(fixed.begin(), fixed.end(), [&byAddition](const EventListener* a, const EventListener* b) {
        if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
        return byAddition(a, b);
    });
    if (!sceneGraph.empty()) {
        std::vector<Node*> roots;
        // Each tree is numbered once, and `next` runs on from one root to the next, so numbers
        // from separate trees can be compared.
        for (const EventListener* listener : sceneGraph) {
            Node* root = rootOf(listener->_node);
            if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
        }
        std::unordered_map<const Node*, unsigned> drawIndex;
        unsigned next = 0;
        for (Node* root : roots) numberInDrawOrder(root, _listenersByNode, drawIndex, next);
        // Front first: the higher global z-order, then the later drawn.
        std::sort(sceneGraph.begin(), sceneGraph.end(),
                  [&drawIndex, &byAddition](const EventListener* a, const EventListener* b) {
                      // At equal global z-order, draw index 5 comes before 3; a node with a higher
                      // global z-order precedes both, whatever its index. Listeners on the same
                      // node share an index and fall through to the order of adding.
                      float za = a->_node->getGlobalZOrder(), zb = b->_node->getGlobalZOrder();
                      if (za != zb) return za > zb;
                      unsigned da = drawIndex[a->_node], db = drawIndex[b->_node];
                      if (da != db) return da > db;
                      return byAddition(a, b);
                  });
    }
    // `fixed` is ascending and holds no 0, so one search splits it: -5, -1, 1, 3 become -5, -1,
    // the scene-graph listeners, then 1, 3.
    auto firstPositive = std::find_if(fixed.begin(), fixed.end(), [](const EventListener* listener) {
        return listener->_fixedPriority > 0;
    });
    _deliveryOrder.assign(fixed.begin(), firstPositive);
    _deliveryOrder.insert(_deliveryOrder.end(), sceneGraph.begin(), sceneGraph.end());
    _deliveryOrder.insert(_deliveryOrder.end(), firstPositive, fixed.end());
    _deliveryOrderDirty = false;
    // Numbering sorts children, which changes no order: read the count after it.
    _deliveryOrderTreeChanges = Node::drawOrderChanges();
    return _deliveryOrder;
}

// --- Delivery. ---

bool EventDispatcher::takesPart(const EventListener* listener, unsigned joinedBefore) {
    // With `joinedBefore` at 7, listener number 6 is called, while one that a callback has just
    // added as number 7 is not.
    return isActive(listener) && listener->_orderOfAddition < joinedBefore;
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) {
        log(kLogTag, "cannot dispatch a null event");
        return;
    }
    // The flag is read only here, so a callback that disables the dispatcher does not cut short
    // the dispatch under way.
    if (!_enabled && event->getType() != Event::Type::CUSTOM) return;
    BusyScope busy(*this);
    switch (event->getType()) {
        case Event::Type::TOUCH:
            dispatchTouchEvent(static_cast<EventTouch*>(event));
            break;
        case Event::Type::KEYBOARD:
            dispatchKeyboardEvent(static_cast<EventKeyboard*>(event));
            break;
        case Event::Type::CUSTOM:
            dispatchCustomEventToListeners(static_cast<EventCustom*>(event));
            break;
    }
    // Reached after the handlers' early returns too, so the event keeps no node pointer beyond the
    // dispatch.
    event->_currentTarget = nullptr;
}

// Works in two passes: each touch goes through the one-by-one listeners, then the touches left
// over go to each all-at-once listener in a single call. One-by-one listeners thus come before
// all-at-once ones, whatever their priorities.
void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    const unsigned joinedBefore = _nextOrderOfAddition;
    const std::vector<EventListener*> listeners = orderedListeners([](const EventListener* listener) {
        return listener->_type == EventListener::Type::TOUCH_ONE_BY_ONE ||
               listener->_type == EventListener::Type::TOUCH_ALL_AT_ONCE;
    });
    const EventTouch::EventCode code = event->getEventCode();
    std::vector<Touch*> unswallowed;

    for (Touch* touch : event->getTouches()) {
        const int id = touch->getID();
        // A touch that begins again under an id no listener saw end cannot be claimed twice.
        if (code == EventTouch::EventCode::BEGAN) {
            // Goes through `_listeners` and not the filtered copy, so that paused and disabled
            // listeners lose an old claim on this id too.
            for (EventListener* listener : _listeners) {
                if (listener->_type == EventListener::Type::TOUCH_ONE_BY_ONE)
                    std::erase(static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouchIds, id);
            }
        }
        bool swallowed = false;
        for (EventListener* base : listeners) {
            if (base->_type != EventListener::Type::TOUCH_ONE_BY_ONE || !takesPart(base, joinedBefore))
                continue;
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            event->_currentTarget = listener->_node;
            if (code == EventTouch::EventCode::BEGAN) {
                const auto began = listener->onTouchBegan;  // the callback may replace it
                if (began && began(touch, event)) {
                    // A listener that removed itself in the callback keeps no claim, but the touch was taken.
                    if (listener->_registered) listener->_claimedTouchIds.push_back(id);
                    // A claim without swallowing lets the touch travel on, so several listeners
                    // can claim the same id and the all-at-once listeners see it as well.
                    swallowed = listener->_swallowTouches;
                }
            } else {
                auto claim =
                    std::find(listener->_claimedTouchIds.begin(), listener->_claimedTouchIds.end(), id);
                if (claim == listener->_claimedTouchIds.end()) continue;
                // The claim is erased before the callback runs, because the callback may remove
                // the listener or dispatch another touch, and either can change the vector and
                // invalidate `claim`.
                if (code != EventTouch::EventCode::MOVED) listener->_claimedTouchIds.erase(claim);
                const auto callback = code == EventTouch::EventCode::MOVED   ? listener->onTouchMoved
                                      : code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                             : listener->onTouchCancelled;
                if (callback) callback(touch, event);
                // Applies even when the callback is empty, so a swallowed touch stays hidden from
                // later listeners during phases its owner ignores.
                swallowed = listener->_swallowTouches;
            }
            // A stop ends the whole event, including its remaining touches and the second pass; a
            // swallow ends the round for this touch alone.
            if (event->isStopped()) return;
            if (swallowed) break;
        }
        if (!swallowed) unswallowed.push_back(touch);
    }
    if (unswallowed.empty()) return;

    for (EventListener* base : listeners) {
        if (base->_type != EventListener::Type::TOUCH_ALL_AT_ONCE || !takesPart(base, joinedBefore)) continue;
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
        const auto callback = code == EventTouch::EventCode::BEGAN   ? listener->onTouchesBegan
                              : code == EventTouch::EventCode::MOVED ? listener->onTouchesMoved
                              : code == EventTouch::EventCode::ENDED ? listener->onTouchesEnded
                                                                     : listener->onTouchesCancelled;
        if (!callback) continue;
        event->_currentTarget = listener->_node;
        callback(unswallowed, event);
        if (event->isStopped()) return;
    }
}

// Keys have no claims or swallowing: each active listener with a callback for this direction is
// called in turn until one stops the event.
void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event) {
    const unsigned joinedBefore = _nextOrderOfAddition;
    const std::vector<EventListener*> listeners = orderedListeners(
        [](const EventListener* listener) { return listener->_type == EventListener::Type::KEYBOARD; });
    for (EventListener* base : listeners) {
        if (!takesPart(base, joinedBefore)) continue;
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        const auto callback = event->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
        if (!callback) continue;
        event->_currentTarget = listener->_node;
        callback(event->getKeyCode(), event);
        if (event->isStopped()) return;
    }
}

void EventDispatcher::dispatchCustomEventToListeners(EventCustom* event) {
    const unsigned joinedBefore = _nextOrderOfAddition;
    const std::vector<EventListener*> listeners = orderedListeners([event](const EventListener* listener) {
        return listener->_type == EventListener::Type::CUSTOM &&
               static_cast<const EventListenerCustom*>(listener)->_eventName == event->getEventName();
    });
    for (EventListener* base : listeners) {
        if (!takesPart(base, joinedBefore)) continue;
        event->_currentTarget = base->_node;
        // Needs no null test: addListener refuses a listener without this callback, and the member
        // has no setter.
        const auto callback = static_cast<EventListenerCustom*>(base)->_onCustomEvent;
        callback(event);
        if (event->isStopped()) return;
    }
}

}  // namespace engine
