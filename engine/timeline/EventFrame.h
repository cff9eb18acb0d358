// EventFrame.h — a keyframe that names an event: when playback reaches it, the timeline action's
// frame-event callback receives the frame. It changes nothing on its node.
#pragma once

#include "engine/timeline/Frame.h"

#include <string>

namespace engine {

class EventFrame : public Frame {
public:
    static EventFrame* create();
    bool init() { return true; }

    Frame* clone() const override;
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;

    const std::string& getEvent() const { return _event; }
    void setEvent(const std::string& event) { _event = event; }

private:
    std::string _event;
};

}  // namespace engine
