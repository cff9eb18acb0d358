// EventFrame.cpp — hands the frame to the owning action's frame-event callback.
#include "engine/timeline/EventFrame.h"

#include "engine/timeline/ActionTimeline.h"

namespace engine {

EventFrame* EventFrame::create() { return createAutoreleased<EventFrame>(); }

Frame* EventFrame::clone() const {
    EventFrame* copy = create();
    copy->_event = _event;
    copyFrameProperties(*copy);
    return copy;
}

void EventFrame::onEnter(Frame* nextFrame, int currentFrameIndex) {
    if (ActionTimeline* action = getActionTimeline()) action->emitFrameEvent(this);
}

}  // namespace engine
