// Device keys and named custom events.
#include "tests/engine/events/DispatchFixture.h"

namespace engine::testing {
namespace {

using Key = EventKeyboard::KeyCode;
using Calls = std::vector<std::string>;

class KeyAndCustomEvents : public DispatchFixture {};

// Each key is sent as a press and then a release, and the two callbacks write different words, so
// a swapped or doubled callback would show in the list.
TEST_F(KeyAndCustomEvents, BackAndMenuArriveAsPressAndRelease) {
    auto* listener = EventListenerKeyboard::create();
    // Builds a callback that labels its entry with the given word. The word is captured as a
    // pointer, which is fine for the string literals passed below because they live for the whole
    // program.
    auto record = [this](const char* what) {
        return [this, what](Key key, Event*) {
            calls.push_back(std::string(what) + (key == Key::BACK   ? " back"
                                                 : key == Key::MENU ? " menu"
                                                                    : " other"));
        };
    };
    listener->onKeyPressed = record("pressed");
    listener->onKeyReleased = record("released");
    dispatcher->addEventListenerWithSceneGraphPriority(listener, addNode());

    for (Key key : {Key::BACK, Key::MENU}) {
        EventKeyboard press(key, true);
        dispatcher->dispatchEvent(&press);
        releaseKey(key);
    }
    EXPECT_EQ(calls, (Calls{"pressed back", "released back", "pressed menu", "released menu"}));
}

// Both nodes share the same z-order, so the one added later is on top and hears the key first.
// Stopping propagation there keeps the event from the node beneath.
TEST_F(KeyAndCustomEvents, StopPropagationKeepsTheKeyFromLowerListeners) {
    auto* dialog = EventListenerKeyboard::create();
    dialog->onKeyReleased = [this](Key, Event* event) {
        calls.push_back("dialog");
        event->stopPropagation();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("scene"), addNode());
    dispatcher->addEventListenerWithSceneGraphPriority(dialog, addNode());
    EXPECT_EQ(callsOfOneKey(), (Calls{"dialog"}));
}

TEST_F(KeyAndCustomEvents, CustomEventsReachTheirNameOnlyWithTheUserData) {
    std::vector<std::pair<std::string, void*>> heard;
    // Each entry joins the name registered with the name the event carries, so an event delivered
    // to the wrong listener would show as a mismatched pair. The name is captured by copy because
    // the parameter is gone by the time the callback runs.
    auto listen = [&](const std::string& name) {
        return dispatcher->addCustomEventListener(name, [&heard, name](EventCustom* event) {
            heard.emplace_back(name + " " + event->getEventName(), event->getUserData());
        });
    };
    EventListenerCustom* more = listen("qzMoreGameEvent");
    listen("AsyncPreloadStartNotification");
    // The same name is registered twice on purpose: both listeners must hear the event, which
    // gives two equal entries below.
    listen("AsyncPreloadStartNotification");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->getEventName(), "qzMoreGameEvent");
    EXPECT_TRUE(more->isRegistered());

    int payload = 7;
    dispatcher->dispatchCustomEvent("qzMoreGameEvent", &payload);
    dispatcher->dispatchCustomEvent("AsyncPreloadStartNotification");
    // An event without listeners is simply dropped and leaves no entry.
    dispatcher->dispatchCustomEvent("nobody listens");
    using Heard = std::vector<std::pair<std::string, void*>>;
    EXPECT_EQ(heard, (Heard{{"qzMoreGameEvent qzMoreGameEvent", &payload},
                            {"AsyncPreloadStartNotification AsyncPreloadStartNotification", nullptr},
                            {"AsyncPreloadStartNotification AsyncPreloadStartNotification", nullptr}}));

    heard.clear();
    // Removal by name takes both listeners of that name at once and leaves the other name's
    // listener working.
    dispatcher->removeCustomEventListeners("AsyncPreloadStartNotification");
    dispatcher->dispatchCustomEvent("AsyncPreloadStartNotification");
    dispatcher->dispatchCustomEvent("qzMoreGameEvent", &payload);
    EXPECT_EQ(heard, (Heard{{"qzMoreGameEvent qzMoreGameEvent", &payload}}));
}

// The null touch is left out of the event's list, which is then empty. Together, the null event
// and the event without touches produce exactly two log lines and no crash.
TEST_F(KeyAndCustomEvents, NullEventsAndTouchesAreLoggedAndSkipped) {
    test::LogLines log;
    dispatcher->dispatchEvent(nullptr);
    EventTouch event(EventTouch::EventCode::BEGAN, {nullptr});
    EXPECT_TRUE(event.getTouches().empty());
    dispatcher->dispatchEvent(&event);
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace engine::testing
