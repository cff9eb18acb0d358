// The animated skeleton node without drawing: its per-frame step, time scale, node and
// per-entry listeners, and a listener that removes the node while it updates.
#include "skeletal/SkeletonAnimation.h"

#include "tests/skeletal/SkeletalFixture.h"

#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skeletal;
using skeletal::testing::loadSkeleton;

namespace {

// "wave" turns the arm at 100 degrees a second, so its angle tells the track time directly: 25
// degrees is 0.25 s. "rest" holds a steady -20.
const char* const kJson = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
  "events": {"tap": {"string": "one"}},
  "animations": {
    "wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 100}]}},
             "events": [{"time": 0.5, "name": "tap"}]},
    "rest": {"bones": {"arm": {"rotate": [{"time": 0, "angle": -20}, {"time": 1, "angle": -20}]}}}
  }})";

// Holds one node on the inline skeleton. The node is made from a raw pointer to data that loaded
// owns, so the node has to go first: TearDown releases it, and loaded is destroyed only with the
// fixture afterwards.
class AnimatedNode : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = loadSkeleton(kJson);
        ASSERT_TRUE(loaded.data) << loaded.error;
        node = SkeletonAnimation::createWithData(loaded.data.get());
        ASSERT_TRUE(node);
        // The fixture's own reference, which keeps the node alive when a test clears the
        // autorelease pool.
        node->retain();
    }
    void TearDown() override {
        // Null when SetUp failed early or when a test has given up the fixture's reference itself.
        if (node) node->release();
        engine::AutoreleasePool::current().clear();
    }
    float rotation() const { return node->findBone("arm")->getWorldRotationX(); }

    skeletal::testing::Loaded loaded;
    SkeletonAnimation* node = nullptr;
};

}  // namespace

TEST_F(AnimatedNode, UpdatePosesTheSkeletonScaledByTheNodesTimeScale) {
    node->setAnimation(0, "wave", false);
    node->update(0.25f);
    EXPECT_NEAR(rotation(), 25, 1e-3f);
    node->setTimeScale(2);
    // The track moves by 0.25 * 2 = 0.5 s, from 0.25 to 0.75. The step at -1 below takes 0.5 s
    // back to 0.25.
    node->update(0.25f);
    EXPECT_NEAR(rotation(), 75, 1e-3f);
    node->setTimeScale(-1);
    node->update(0.5f);
    EXPECT_NEAR(rotation(), 25, 1e-3f) << "negative runs backwards";
    EXPECT_FALSE(node->setAnimation(0, "fly", false)) << "unknown names are refused";
}

TEST_F(AnimatedNode, NodeAndEntryListenersHearTheirNotifications) {
    std::vector<std::string> heard;
    // The node's listeners are set before the first setAnimation, so that "start wave" is heard
    // too.
    node->setStartListener([&](TrackEntry* e) { heard.push_back("start " + e->getAnimation()->getName()); });
    node->setCompleteListener(
        [&](TrackEntry* e) { heard.push_back("complete " + e->getAnimation()->getName()); });
    node->setEndListener([&](TrackEntry* e) { heard.push_back("end " + e->getAnimation()->getName()); });
    node->setEventListener([&](TrackEntry*, const Event* e) { heard.push_back("event " + e->stringValue); });
    TrackEntry* wave = node->setAnimation(0, "wave", false);
    int entryCompletions = 0, entryDisposals = 0;
    node->setTrackCompleteListener(wave, [&](TrackEntry*) { ++entryCompletions; });
    node->setTrackDisposeListener(wave, [&](TrackEntry*) { ++entryDisposals; });
    // A single step crosses both the event at 0.5 and the end at 1, and the listeners must still
    // hear them in that order.
    node->update(1.1f);
    node->setAnimation(0, "rest", true);
    // The replaced entry ends only after "rest" has started, in the updates that follow. Together
    // they are far shorter than the one second of "rest", so no second completion is expected.
    node->update(0.1f);
    node->update(0.1f);
    // Compares the whole list, so a missing, repeated or misplaced notification fails.
    EXPECT_EQ(heard, (std::vector<std::string>{"start wave", "event one", "complete wave", "start rest",
                                               "end wave"}));
    EXPECT_EQ(entryCompletions, 1);
    EXPECT_EQ(entryDisposals, 1);

    // The disposed entry's listeners are gone: a new entry (which may reuse its memory) starts clean.
    TrackEntry* again = node->setAnimation(0, "wave", false);
    // The new entry completes in this step, yet the count has to stay at 1, because the listener
    // was given for the first entry only.
    node->update(1.1f);
    EXPECT_EQ(entryCompletions, 1) << (again == wave ? "reused entry kept old listeners" : "");
}

TEST_F(AnimatedNode, CompleteListenerMayRemoveTheNodeFromItsParent) {
    engine::Node* parent = engine::Node::create();
    parent->retain();
    parent->addChild(node);
    // Clearing the pool drops the references it still holds. After the release below, the parent's
    // is the only one left, so removal from the parent frees the node.
    engine::AutoreleasePool::current().clear();
    node->release();  // only the parent holds it now
    SkeletonAnimation* watched = node;
    // Keeps TearDown from releasing a reference the test has already given back.
    node = nullptr;
    watched->setCompleteListener([&](TrackEntry*) { watched->removeFromParent(); });
    watched->setAnimation(0, "wave", false);
    // The listener runs inside this call, so update must keep the node alive until it is done.
    // Afterwards watched points to a freed node, and only the parent may be asked.
    watched->update(1.5f);  // completes, is removed and freed at the end of its own update
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->release();
}
