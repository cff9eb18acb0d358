// EventDispatcher.h — delivers touches, device keys and custom events to listeners in priority
// order. One per director (main thread only); the view feeds it touches and keys, nodes pause,
// resume and remove their listeners from their lifecycle. Safe against listeners added, removed
// or dispatching again from inside a callback.
#pragma once

#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Order of delivery: fixed priorities below 0 (ascending), then scene-graph listeners with the
    // node drawn on top first, then fixed priorities above 0 (ascending); ties in order of adding.

    // Called while `node` is running and not paused. The node is not retained; its destructor
    // removes the listener. The listener is retained until removed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `fixedPriority` must not be 0, which is the scene graph's.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A listener at fixed priority 1 for the custom events called `eventName`; the dispatcher owns
    // it. Null when the callback is empty.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    // A removed listener is never called again, even by the dispatch that is under way; it is
    // released once no dispatch is running.
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    // For fixed-priority listeners only; 0 is refused.
    void setPriority(EventListener* listener, int fixedPriority);

    // A disabled dispatcher drops touches and keys (scene transitions disable it). Custom events
    // still arrive: their senders, such as the preloader, count on every notification.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Listeners added during a dispatch take part from the next one.
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

private:
    // Held by dispatches and bulk removals; removed listeners are released when the last one ends.
    struct BusyScope;

    void addListener(EventListener* listener, Node* node, int fixedPriority);
    void unregister(EventListener* listener);
    void purgeRemovedListeners();
    void collectListenersOfTarget(Node* target, bool recursive, std::vector<EventListener*>& out) const;

    // Whether a listener in a dispatch's order is still to be called: one added (or removed and
    // added again) since the dispatch began waits for the next.
    static bool takesPart(const EventListener* listener, unsigned joinedBefore);
    // The active listeners that `accepts`, in delivery order.
    std::vector<EventListener*> orderedListeners(
        const std::function<bool(const EventListener*)>& accepts) const;
    // Every registered listener in delivery order, sorted again only after a listener was added,
    // removed or given another priority, or a tree changed its draw order.
    const std::vector<EventListener*>& deliveryOrder() const;
    void dispatchTouchEvent(EventTouch* event);
    void dispatchKeyboardEvent(EventKeyboard* event);
    void dispatchCustomEventToListeners(EventCustom* event);

    std::vector<EventListener*> _listeners;  // retained, in order of adding; removed ones until purged
    std::unordered_map<const Node*, std::vector<EventListener*>> _listenersByNode;  // registered only
    unsigned _nextOrderOfAddition = 0;
    mutable std::vector<EventListener*> _deliveryOrder;  // registered only; see deliveryOrder()
    mutable bool _deliveryOrderDirty = true;
    mutable uint64_t _deliveryOrderTreeChanges = 0;  // Node::drawOrderChanges() it was sorted at
    int _busyDepth = 0;
    bool _hasRemovedListeners = false;
    bool _enabled = true;
};

}  // namespace engine
