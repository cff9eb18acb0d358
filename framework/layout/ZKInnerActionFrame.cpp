// ZKInnerActionFrame.cpp — a nested layout's timeline, started from the outer one.
#include "framework/layout/ZKInnerActionFrame.h"

#include "framework/layout/ZKActionTimeline.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/platform/ZKLog.h"

ZKInnerActionFrame* ZKInnerActionFrame::create() { return engine::createAutoreleased<ZKInnerActionFrame>(); }

engine::Frame* ZKInnerActionFrame::clone() const {
    ZKInnerActionFrame* copy = create();
    copy->setInnerActionType(getInnerActionType());
    copy->setSingleFrameIndex(getSingleFrameIndex());
    copy->setEnterWithName(isEnterWithName());
    copy->setAnimationName(getAnimationName());
    copy->setStartFrameIndex(getStartFrameIndex());
    copy->setEndFrameIndex(getEndFrameIndex());
    copyFrameProperties(*copy);
    return copy;
}

// Entered frames are passed in order even when one step skips over several, so the frame starts
// its nested timeline whatever frame playback shows by then.
void ZKInnerActionFrame::onEnter(engine::Frame* nextFrame, int currentFrameIndex) {
    auto* layer = dynamic_cast<ZKLayerJson*>(getNode());
    if (!layer) {
        if (getNode())
            ZKLog("ZKInnerActionFrame::onEnter", "node \"%s\" is no nested layout, frame %d ignored",
                  getNode()->getName().c_str(), getFrameIndex());
        return;
    }
    ZKActionTimeline* stored = layer->getActionTimeline();
    if (!stored) return;
    ZKActionTimeline* inner = stored->clone();
    inner->setTag(ZKActionTimeline::kActionTag);
    // One nested play at a time: a looping outer timeline enters this frame on every pass.
    layer->stopAllAnimation();
    layer->runAction(inner);
    playInner(*inner);
}
