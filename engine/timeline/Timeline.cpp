// Timeline.cpp — sorted keyframes, the keyframe that governs a frame, and the entry calls.
#include "engine/timeline/Timeline.h"

#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"
#include "engine/timeline/ActionTimeline.h"

#include <algorithm>

namespace engine {

namespace {

// Keeps keyframes in index order and uses binary searches over them to show a frame or announce
// the keyframes passed. Every edit of the list goes through framesChanged, which forgets the
// keyframe last shown and raises the revision that enterFrames watches. The searches rely on
// sorted indices, so an index changed in place must be followed by sortFrames.
bool indexBefore(int index, const Frame* frame) { return index < frame->getFrameIndex(); }
// The arguments are swapped against indexBefore because lower_bound passes the element first and
// upper_bound the searched value first.
bool frameBefore(const Frame* frame, int index) { return frame->getFrameIndex() < index; }

}  // namespace

Timeline* Timeline::create() { return createAutoreleased<Timeline>(); }

Timeline::~Timeline() {
    // Someone else may still hold a frame; it must not reach back into us.
    for (Frame* frame : _frames) frame->_timeline = nullptr;
}

Timeline* Timeline::clone() const {
    Timeline* copy = create();
    copy->_actionTag = _actionTag;
    // Fresh clones belong to no timeline, so addFrame accepts them, and inserting in order
    // preserves the order of ties.
    for (const Frame* frame : _frames) copy->addFrame(frame->clone());
    return copy;
}

void Timeline::addFrame(Frame* frame) {
    if (!frame) {
        log("Timeline", "addFrame: null frame ignored");
        return;
    }
    if (frame->_timeline) {
        log("Timeline", "addFrame: the frame at %d is already in a timeline, ignored",
            frame->getFrameIndex());
        return;
    }
    const auto& frames = _frames.raw();
    // With frames at 0, 10, 10 and 20, a new frame at 10 goes to position 3, behind its equals.
    auto after = std::upper_bound(frames.begin(), frames.end(), frame->getFrameIndex(), indexBefore);
    _frames.insert(static_cast<std::size_t>(after - frames.begin()), frame);
    frame->_timeline = this;
    framesChanged();
}

void Timeline::removeFrame(Frame* frame) {
    if (!frame || frame->_timeline != this) return;
    // The back pointer is cleared first, since erasing may release the last reference to the
    // frame.
    frame->_timeline = nullptr;
    _frames.eraseObject(frame);
    framesChanged();
}

void Timeline::setActionTag(int tag) {
    if (tag == _actionTag) return;
    int previous = _actionTag;
    _actionTag = tag;
    // The old tag goes along because the action has to find the timeline where it was filed
    // before.
    if (_actionTimeline) _actionTimeline->refileTimeline(this, previous);
}

void Timeline::setNode(Node* node) {
    _node = node;
    _shownFrame = nullptr;
}

void Timeline::showFrame(int frameIndex, bool reapply) {
    if (!_node || _frames.empty()) return;
    const auto& frames = _frames.raw();
    // With keyframes at 0, 10 and 20, frame 14 yields key 10, next 20 and percent 0.4. Frame 10
    // yields key 10 itself, as upper_bound steps past equal indices.
    auto after = std::upper_bound(frames.begin(), frames.end(), frameIndex, indexBefore);
    // Before the first keyframe its value holds.
    Frame* key = after == frames.begin() ? frames.front() : *(after - 1);
    Frame* next = after != frames.begin() && after != frames.end() ? *after : nullptr;
    // Here next lies beyond frameIndex and key before it, so the divisor is above zero. Exactly on
    // a keyframe its own value is applied instead.
    if (next && key->isTween() && key->interpolates() && frameIndex > key->getFrameIndex()) {
        float percent = static_cast<float>(frameIndex - key->getFrameIndex()) /
                        static_cast<float>(next->getFrameIndex() - key->getFrameIndex());
        key->applyTween(*next, key->easedProgress(percent));
        // A blended value is now on the node, so landing on this keyframe later must apply it
        // again.
        _shownFrame = nullptr;
        return;
    }
    if (!reapply && key == _shownFrame) return;
    _shownFrame = key;
    key->apply();
}

void Timeline::enterFrames(int first, int last, int currentFrameIndex) {
    if (first > last) return;
    unsigned revision = _revision;
    const auto& frames = _frames.raw();
    auto start = std::lower_bound(frames.begin(), frames.end(), first, frameBefore);
    for (auto i = static_cast<std::size_t>(start - frames.begin()); i < _frames.size(); ++i) {
        // onEnter may remove this very frame; the reference keeps it alive until the call returns.
        RefPtr<Frame> frame = _frames[i];
        if (frame->getFrameIndex() > last) break;
        frame->onEnter(i + 1 < _frames.size() ? _frames[i + 1] : nullptr, currentFrameIndex);
        // After a change, i could point at another frame, so the rest of the range is dropped.
        if (_revision != revision) return;
    }
}

void Timeline::sortFrames() {
    std::stable_sort(_frames.raw().begin(), _frames.raw().end(),
                     [](const Frame* a, const Frame* b) { return a->getFrameIndex() < b->getFrameIndex(); });
    framesChanged();
}

void Timeline::framesChanged() {
    ++_revision;
    _shownFrame = nullptr;
}

}  // namespace engine
