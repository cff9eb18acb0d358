// BridgeTest.cpp — the bridge through a recording transport: the parameter string of every action,
// answers delivered on the next frame to the one pending callback, the special answer codes,
// events raised for the Java side, cached answers and the first-run flags.
#include "tests/support/SkipOutsideCI.h"
#include "framework/platform/ZKUtils.h"

#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "tests/framework/platform/PlatformTestSupport.h"
#include "tests/support/GLTestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Runs ZKUtils without a Java side: a recording transport notes each request as a Call and answers
// string queries from a table the test fills. Tests compare those records, or play the platform's
// part by passing a value, a text and a type to cppcallback, then advance frames to see what is
// delivered. Calls and answers belong to the fixture and the transport only refers to them, so a
// test may install a fresh transport and keep the same lists. The pending callback is shared by
// the whole process, so it is cleared around each test.
struct Call {
    char kind;  // 'v' void, 'c' with callback, 's' string answer
    int code;
    int tag;
    std::string param;
    bool operator==(const Call&) const = default;
};

// Lets gtest print a Call readably when a comparison fails, and lets the table test name the
// failing case.
std::ostream& operator<<(std::ostream& out, const Call& call) {
    return out << call.kind << " " << call.code << " tag " << call.tag << " '" << call.param << "'";
}

// Records what the library sends and answers string queries from a table.
class RecordingTransport : public ZKBridgeTransport {
public:
    // Keeps references only, so both containers must outlive the transport. The fixture ensures
    // that by removing the transport in TearDown.
    RecordingTransport(std::vector<Call>& calls, std::map<int, std::string>& answers) : _calls(calls), _answers(answers) {}
    // This kind of request carries no tag, so 0 is recorded in its place, as it is for string
    // queries.
    void actionVoid(int code, const std::string& param) override { _calls.push_back({'v', code, 0, param}); }
    void actionVoidCallback(int code, int tag, const std::string& param) override {
        _calls.push_back({'c', code, tag, param});
    }
    std::string actionRetString(int code, const std::string& param) override {
        _calls.push_back({'s', code, 0, param});
        // Indexing the map inserts an empty string for an unknown code, so a query the test did
        // not prepare is answered with "" instead of failing.
        return _answers[code];
    }

private:
    std::vector<Call>& _calls;
    std::map<int, std::string>& _answers;
};

class ZKUtilsBridge : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ZKUtils::setBridgeTransport(std::make_unique<RecordingTransport>(calls, answers));
        // A callback left from an earlier test could otherwise receive this test's answers.
        ZKUtils::clearActionCallback();
    }
    void TearDown() override {
        // The recorder captures this fixture, so the callback has to go before the fixture does;
        // the transport follows because it refers to the fixture's lists.
        ZKUtils::clearActionCallback();
        ZKUtils::setBridgeTransport(nullptr);
        FrameTest::TearDown();
    }
    // Records the callback's answers.
    ZKUtils::ActionCallback recorder() {
        // The text is copied into a string, so the record stays valid after the callback returns.
        return [this](int value, const char* text) { received.push_back({value, text}); };
    }
    // Collects the user data of an event, a C string (code 56 and the more-games panel alike).
    static void listen(const std::string& name, std::vector<std::string>& out) {
        // The listener writes to the caller's vector by reference and is not removed here, so the
        // vector must outlive any event that can still reach it.
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name, [&out](engine::EventCustom* event) { out.push_back(static_cast<const char*>(event->getUserData())); });
    }

    std::vector<Call> calls;
    std::map<int, std::string> answers;
    std::vector<std::pair<int, std::string>> received;
};

TEST_F(ZKUtilsBridge, EveryActionSendsItsCodeAndParameterString) {
    auto noop = [](int, const char*) {};
    struct Case { std::function<void()> send; Call sent; };
    // Each entry pairs a call with the exact request it must produce. Null strings become empty
    // fields, booleans 1 or 0, and floats have six decimals. Trailing null buttons are dropped,
    // giving "T|text|Yes", but a null title keeps its separator, giving "|text|Yes|No". The mail
    // request instead keeps its trailing empty field. The separator is a bar or a comma depending
    // on the action, and text is not escaped: the URL keeps its own bar.
    const std::vector<Case> cases = {
        {[] { ZKUtils::openURL("https://example.org/a?b=1|2"); }, {'v', 1, 0, "https://example.org/a?b=1|2"}},
        {[] { ZKUtils::sendEMail("a@b.c", nullptr, "body", nullptr); }, {'v', 2, 0, "a@b.c||body|"}},
        {[] { ZKUtils::showMessage("hello"); }, {'c', 7, -1, "hello"}},
        {[] { ZKUtils::showMessage(nullptr, "hello"); }, {'c', 7, -1, "hello"}},
        {[] { ZKUtils::showMessage("T", "hello"); }, {'c', 7, -1, "T|hello"}},
        {[&] { ZKUtils::showMessageYesNo("T", "sure?", 4, noop); }, {'c', 3, 4, "T|sure?"}},
        {[&] { ZKUtils::showMessageYesNo("sure?", 4, noop); }, {'c', 3, 4, "sure?"}},
        {[&] { ZKUtils::showMessage3Button("T", "text", "Yes", nullptr, nullptr, 5656, noop); },
         {'c', 27, 5656, "T|text|Yes"}},
        {[&] { ZKUtils::showMessage3Button(nullptr, "text", "Yes", "No", nullptr, 1212, noop); },
         {'c', 27, 1212, "|text|Yes|No"}},
        {[&] { ZKUtils::showMessage3Button("text", 3, noop); }, {'c', 27, 3, "text"}},
        {[] { ZKUtils::sharePhoto("p.png", "hi", "app"); }, {'v', 8, 0, "app|p.png|hi"}},
        {[] { ZKUtils::richSharePhoto("p.png", "hi"); }, {'v', 8, 0, "|p.png|hi"}},
        {[] { ZKUtils::hideMoreGameButton(); }, {'v', 20, 0, ""}},
        {[] { ZKUtils::checkRatingOnStartup(nullptr, "", "market://x", false); }, {'v', 22, 0, ",,market://x,0"}},
        {[] { ZKUtils::firstTimeRating("a", "b", "l"); }, {'v', 22, 0, "a,b,l,0"}},
        {[] { ZKUtils::setMoreGameFolder("f/"); }, {'v', 24, 0, "f/"}},
        {[] { ZKUtils::showMoreGameDialog("id", "l"); }, {'v', 25, 0, "id,l"}},
        {[] { ZKUtils::showAwardDialog("id", "http://a"); }, {'v', 29, 0, "id|http://a"}},
        {[] { ZKUtils::umengEvent("openAward", {"home"}); }, {'v', 43, 0, "openAward,home"}},
        {[] { ZKUtils::umengEvent0("x"); }, {'v', 43, 0, "x"}},
        {[] { ZKUtils::umengEvent1("x", nullptr); }, {'v', 43, 0, "x,"}},
        {[&] { ZKUtils::talkingStartRecord(1, 2.5f, 3, true, 4, 9, noop); },
         {'c', 45, 9, "1.000000,2.500000,3.000000,1,4.000000"}},
        {[] { ZKUtils::talkingStopPlaying(true); }, {'v', 48, 0, "1"}},
        {[] { ZKUtils::clearAllLocalNotifications(); }, {'v', 49, 0, ""}},
        {[] { ZKUtils::addLocalNotification("come back", 60, false, "k"); }, {'v', 50, 0, "come back|60.000000|0|k"}},
        {[] { ZKUtils::showForParentDialog("id", "http://p"); }, {'v', 63, 0, "id|http://p"}},
        {[] { ZKUtils::setMoreGameDialogClickCallbackEnabled(true); }, {'v', 83, 0, "1"}},
        {[] { ZKUtils::setRateClickCallbackEnabled(false); }, {'v', 86, 0, "0"}},
        {[] { ZKUtils::setMoreGameEventCallbackEnabled(); }, {'v', 89, 0, ""}},
        {[] { ZKUtils::showVerificationDialog(12); }, {'v', 108, 0, "12"}},
        {[] { ZKUtils::playVibrateEffect(); }, {'v', 117, 0, ""}},
        {[&] { ZKUtils::selectPhotoFromDeviceAlbum(2, noop, true); },
         {'c', 30, 2, "|0.000000|0.000000|0.000000|0.000000|0.000000|OPEN_ALBUM,1"}},
        {[] { ZKUtils::callaction_void(14, nullptr); }, {'v', 14, 0, ""}},
    };
    for (const Case& c : cases) {
        // Clearing first makes the size check count this case's requests alone; it is fatal
        // because the next line reads element 0.
        calls.clear();
        c.send();
        ASSERT_EQ(calls.size(), 1u) << c.sent;
        EXPECT_EQ(calls[0], c.sent);
    }
}

TEST_F(ZKUtilsBridge, RatingOnRequestAlsoReportsTheEvent) {
    ZKUtils::promptForRating("t", nullptr, "l", true);
    // Comparing the whole list fixes the order as well: the rating request goes out before the
    // event.
    EXPECT_EQ(calls, (std::vector<Call>{{'v', 23, 0, "t,,l,1"}, {'v', 43, 0, "initiativeRate"}}));
}

TEST_F(ZKUtilsBridge, MoreGameDataWithoutAnAppIdWarnsFirstAndStillSends) {
    // Both the empty id and this placeholder count as not set. The warning is sent as an ordinary
    // message with tag -1, and the id is then passed on unchanged, so the second round ends in
    // ",1,debug_appid".
    for (const char* id : {"", "debug_appid"}) {
        calls.clear();
        ZKUtils::updateMoreGameData("", true, id);
        ASSERT_EQ(calls.size(), 2u) << id;
        EXPECT_EQ(calls[0], (Call{'c', 7, -1, "ERROR|please set APPID"}));
        EXPECT_EQ(calls[1], (Call{'v', 21, 0, std::string(",1,") + id}));
    }
    // With a real id the list must hold the data request alone, without a warning.
    calls.clear();
    ZKUtils::updateMoreGameData("", true, "app42");
    EXPECT_EQ(calls, (std::vector<Call>{{'v', 21, 0, ",1,app42"}}));
}

TEST_F(ZKUtilsBridge, AnswerRunsThePendingCallbackOnTheNextFrame) {
    ZKUtils::showMessage3Button("T", "text", "Yes", "No", nullptr, 5656, recorder());
    // The remembered type is the action code of the last request that took a callback, here 27,
    // not its tag 5656.
    EXPECT_EQ(ZKUtils::getLastActionCallbackType(), 27);
    ZKUtils::cppcallback(5656, "1", 27);
    EXPECT_TRUE(received.empty());  // never inside the answer
    frames(1);
    EXPECT_EQ(received, (std::vector<std::pair<int, std::string>>{{5656, "1"}}));
    // Further frames must not deliver the same answer again.
    frames(2);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(ZKUtilsBridge, TwoAnswersInOneFrameRunItOnceWithTheSecond) {
    ZKUtils::showMessageYesNo("q", 1, recorder());
    ZKUtils::cppcallback(1, "first", 3);
    // Both answers arrive before a frame has run, so the second overwrites the first in the single
    // waiting slot. Its value 2 differs from the request's tag 1 and is delivered all the same:
    // answers are not matched to tags.
    ZKUtils::cppcallback(2, "second", 3);
    frames(1);
    EXPECT_EQ(received, (std::vector<std::pair<int, std::string>>{{2, "second"}}));
}

TEST_F(ZKUtilsBridge, OneCallbackForTheProcessUntilCleared) {
    std::vector<int> firstAnswers;
    ZKUtils::showMessageYesNo("one", 1, [&](int value, const char*) { firstAnswers.push_back(value); });
    ZKUtils::showMessageYesNo("two", 2, recorder());  // replaces the first
    // This answers the first question, but only the newest callback is left, so the recorder
    // receives it.
    ZKUtils::cppcallback(1, "answer to one", 3);
    frames(1);
    EXPECT_TRUE(firstAnswers.empty());
    ASSERT_EQ(received.size(), 1u);
    // Kept after it ran: a later unsolicited answer runs it again.
    ZKUtils::cppcallback(9, "again", 12);
    frames(1);
    EXPECT_EQ(received.size(), 2u);
    // Clearing is what ends the subscription; the answer after it finds no one, and the count
    // stays at 2.
    ZKUtils::clearActionCallback();
    ZKUtils::cppcallback(9, "nobody", 12);
    frames(1);
    EXPECT_EQ(received.size(), 2u);
    // An empty callback drops the previous one too.
    ZKUtils::showMessageYesNo("three", 3, recorder());
    // A message without a callback still takes the slot, so the recorder registered for "three" is
    // gone when its answer comes.
    ZKUtils::showMessage("plain");
    ZKUtils::cppcallback(3, "x", 3);
    frames(1);
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(ZKUtilsBridge, CallbackMayCallAgainFromInsideItsAnswer) {
    int rounds = 0;
    // Held in a named std::function so that the lambda can refer to itself. It captures by
    // reference, so both it and the counter must live until the frames below have run.
    std::function<void(int, const char*)> ask = [&](int, const char*) {
        if (++rounds < 3) {
            // Registers a new callback while the old one is still running, so the library must not
            // destroy the function it is executing. The counter goes to 1 and 2, asking again each
            // time, and at 3 it stops.
            ZKUtils::showMessageYesNo("again", rounds, ask);
            ZKUtils::cppcallback(rounds, "next", 3);
        }
    };
    ZKUtils::showMessageYesNo("first", 0, ask);
    ZKUtils::cppcallback(0, "go", 3);
    // Three deliveries are needed, one for each round; the spare frames would expose a fourth.
    frames(5);
    EXPECT_EQ(rounds, 3);
}

TEST_F(ZKUtilsBridge, ValueFifteenFreesUnusedTexturesOnly) {
    // This fixture brings no GL context of its own, so the test creates one, declared first so
    // that it outlasts the image below.
    test::GLTestEnvironment gl;  // textures need GL
    if (!gl.isReady()) SKIP_OUTSIDE_CI("no headless GL context");
    ZKUtils::showMessageYesNo("q", 1, recorder());
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    engine::RefPtr<engine::Image> image(new engine::Image());
    // Leaves the RefPtr as the image's sole owner.
    image->release();
    const uint8_t pixel[4] = {1, 2, 3, 4};
    ASSERT_TRUE(image->initWithRawData(pixel, 1, 1, false));
    ASSERT_NE(cache->addImage(image.get(), "unused"), nullptr);
    // Here 15 is the value and the type is an ordinary 3, so it is the value that diverts the
    // answer: the texture goes, and the waiting callback hears nothing.
    ZKUtils::cppcallback(15, "", 3);
    frames(1);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(cache->getTextureForKey("unused"), nullptr);
}

TEST_F(ZKUtilsBridge, CodeFiftySixRaisesTheNamedEventAtOnce) {
    std::vector<std::string> values, other;
    listen("purchase", values);
    listen("", other);
    ZKUtils::showMessageYesNo("q", 1, recorder());
    // The text is split at its first comma: "purchase,gold,10" raises "purchase" with "gold,10" as
    // its data. The second text has an empty name and the last two have no comma, so none of them
    // reaches a listener.
    for (const char* text : {"purchase,gold,10", ",nameless", "no comma", ""}) ZKUtils::cppcallback(0, text, 56);
    // Checked before a frame has passed, which shows that the event is raised inside cppcallback
    // itself.
    EXPECT_EQ(values, (std::vector<std::string>{"gold,10"}));
    EXPECT_TRUE(other.empty());
    frames(1);
    EXPECT_TRUE(received.empty());  // never reaches the callback
}

TEST_F(ZKUtilsBridge, MoreGamePanelAnswersBecomeEventsAfterATenthOfASecond) {
    std::vector<std::string> events;
    listen(ZKUtils::kMoreGameEvent, events);
    ZKUtils::showMessageYesNo("q", 1, recorder());
    // Unlike ordinary answers, these three do not replace one another: each becomes an event of
    // its own, and their order is kept.
    ZKUtils::cppcallback(0, "", 68);
    ZKUtils::cppcallback(0, "", 69);
    ZKUtils::cppcallback(0, "", 70);
    // At 60 frames a second, a tenth of a second is six frames: nothing may arrive by the fifth,
    // and everything by the sixth.
    frames(5);
    EXPECT_TRUE(events.empty());
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"show", "close", "selected"}));
    EXPECT_TRUE(received.empty());
}

TEST_F(ZKUtilsBridge, SpecialAnswerDoesNotSpoilAnOrdinaryOneWaitingForItsFrame) {
    ZKUtils::showMessageYesNo("q", 1, recorder());
    ZKUtils::cppcallback(1, "yes", 3);
    // Arrives while "yes" is still waiting for its frame. It must be handled without touching the
    // stored value and text, or the callback would receive 0 and an empty string.
    ZKUtils::cppcallback(0, "", 94);
    frames(1);
    EXPECT_EQ(received, (std::vector<std::pair<int, std::string>>{{1, "yes"}}));
}

TEST_F(ZKUtilsBridge, CoveredGameSoundAnswersPauseAndResume) {
    // Starting from a known factor of 1 makes both the drop to 0 and the return to 1 visible.
    engine::AudioEngine::setEffectsVolumeFactor(1);
    ZKUtils::resetSoundLayer();
    ZKUtils::cppcallback(0, "", 94);
    EXPECT_EQ(engine::AudioEngine::getEffectsVolumeFactor(), 0);
    // Types 76 and 95 each undo the pause made by 94, so the pause is repeated before the second
    // one is tried. No frame runs between the steps, so the change is immediate.
    ZKUtils::cppcallback(0, "", 76);
    EXPECT_EQ(engine::AudioEngine::getEffectsVolumeFactor(), 1);
    ZKUtils::cppcallback(0, "", 94);
    ZKUtils::cppcallback(0, "", 95);
    EXPECT_EQ(engine::AudioEngine::getEffectsVolumeFactor(), 1);
}

TEST_F(ZKUtilsBridge, QuitAnswerEndsTheEngine) {
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    // The scene becomes the running one only as a frame is processed; without this step the check
    // after the quit would prove nothing.
    frames(1);
    ASSERT_NE(director->getRunningScene(), nullptr);
    ZKUtils::cppcallback(0, "", 16);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(ZKUtilsBridge, StringAnswersAndWhatTheLibraryReadsInThem) {
    struct Case { int code; const char* answer; std::function<bool()> check; };
    // The empty answers show the fallbacks: more games counts as enabled unless the answer is "0",
    // and uptime becomes 0. "1yes" is accepted as a yes for the back button, while the network
    // answer must be a capital Y.
    const std::vector<Case> cases = {
        {79, "0", [] { return !ZKUtils::isMoreGameEnabled(); }},
        {79, "", [] { return ZKUtils::isMoreGameEnabled(); }},
        {79, "1", [] { return ZKUtils::isMoreGameEnabled(); }},
        {80, "", [] { return ZKUtils::getSystemUptime() == 0; }},
        {80, "345", [] { return ZKUtils::getSystemUptime() == 345; }},
        {32, "1yes", [] { return ZKUtils::backPressed(); }},
        {32, "0", [] { return !ZKUtils::backPressed(); }},
        {64, "Y", [] { return ZKUtils::isNetworkAvailable(); }},
        {64, "y", [] { return !ZKUtils::isNetworkAvailable(); }},
        {104, "Y", [] { return ZKUtils::isWifiNetworkAvailable(); }},
        {114, "hello", [] { return ZKUtils::getLocalizedString("k") == "hello"; }},
        {40, "/tmp/x/", [] { return ZKUtils::getTemporaryFolderPath() == "/tmp/x/"; }},
    };
    for (const Case& c : cases) {
        // Several rows reuse a code with a different answer, so these queries must ask the
        // transport anew each time; a cached result would fail the later rows.
        answers[c.code] = c.answer;
        EXPECT_TRUE(c.check()) << c.code << " '" << c.answer << "'";
    }
    EXPECT_EQ(calls.back(), (Call{'s', 40, 0, ""}));
}

TEST_F(ZKUtilsBridge, NamesAreCachedFromTheFirstNonEmptyAnswer) {
    answers[78] = "";
    // An empty answer is returned but not remembered, so the next call asks again.
    EXPECT_EQ(ZKUtils::getPlatformStoreName(), "");
    answers[78] = "Huawei_InTouch";
    EXPECT_EQ(ZKUtils::getPlatformStoreName(), "Huawei_InTouch");
    answers[78] = "Google";
    EXPECT_EQ(ZKUtils::getPlatformStoreName(), "Huawei_InTouch");
    // Three reads make two queries: the first got an empty answer, the second got the name, and
    // the third was served from the cache.
    size_t asked = std::count_if(calls.begin(), calls.end(), [](const Call& c) { return c.code == 78; });
    EXPECT_EQ(asked, 2u);
}

TEST_F(ZKUtilsBridge, PackageNameSuffixFollowsTheChannel) {
    struct Case { const char* channel; const char* package; const char* full; };
    // The suffix depends on the channel, not on the package: HUAWEI turns com.q.game into
    // com.q.game.huawei. The HIAPP row comes back unchanged, as do GOOGLE and an empty channel.
    for (auto c : {Case{"HUAWEI", "com.q.game", "com.q.game.huawei"}, Case{"XIAOMI", "com.q.game", "com.q.game.mi"},
                   Case{"OPPO", "com.q.game", "com.q.game.nearme.gamecenter"},
                   Case{"HIAPP", "com.q.game.huawei.hiapp", "com.q.game.huawei.hiapp"},
                   Case{"GOOGLE", "com.q.game", "com.q.game"}, Case{"", "com.q.game", "com.q.game"}}) {
        ZKUtils::setBridgeTransport(std::make_unique<RecordingTransport>(calls, answers));  // forgets the cache
        answers[126] = c.channel;
        EXPECT_EQ(ZKUtils::getFullPackageName(c.package), c.full) << c.channel;
    }
}

TEST_F(ZKUtilsBridge, DeviceQueriesReadTheDeviceType) {
    struct Case { const char* type; bool iPhone5, small, ios, iPad2, mini1; };
    // The three low-performance queries widen step by step: "iPhone" satisfies all of them,
    // "iPad2" the last two and "iPadMini1" only the last. "iPhone5" counts as a small screen but
    // as none of the three.
    for (auto c : {Case{"iPhone5", true, true, false, false, false}, Case{"iPhone", false, true, true, true, true},
                   Case{"iPad2", false, false, false, true, true}, Case{"iPadMini1", false, false, false, false, true},
                   Case{"Android", false, false, false, false, false}}) {
        // A new transport makes the library forget the device type it read for the previous row.
        ZKUtils::setBridgeTransport(std::make_unique<RecordingTransport>(calls, answers));
        answers[33] = c.type;
        EXPECT_EQ(ZKUtils::isIPhone5(), c.iPhone5) << c.type;
        EXPECT_EQ(ZKUtils::isSmallScreen(), c.small) << c.type;
        EXPECT_EQ(ZKUtils::isIosLowPerformanceDevice(), c.ios) << c.type;
        EXPECT_EQ(ZKUtils::isIosLowPerformanceDeviceIPad2(), c.iPad2) << c.type;
        EXPECT_EQ(ZKUtils::isIosLowPerformanceDeviceIPad2Mini1(), c.mini1) << c.type;
    }
}

TEST_F(ZKUtilsBridge, VideoAndButtonRectsGoInScreenPixels) {
    ZKUtils::playVideo("intro.mp4", recorder(), "skip", engine::Rect(1, 2, 30, 40), engine::Rect(5, 6, 7, 8));
    // No view: one pixel per point.
    EXPECT_EQ(calls.back(), (Call{'c', 90, 0, "intro.mp4|skip|1,2,30,40|5,6,7,8"}));
    // The string does not follow the argument order: the letter moves ahead of the two floats, and
    // the alignment has no field of its own.
    ZKUtils::showMoreGameButton(-1, 10, 20, 30, 1.5f, 2, ZKAlignmentCenter, 'L');
    EXPECT_EQ(calls.back(), (Call{'v', 19, 0, "-1,10,20,30,L,1.500000,2.000000"}));
}

TEST_F(ZKUtilsBridge, FolderListingFromTheJavaSide) {
    // Names are separated by bars. The last piece, "tail", appears in none of the listings below.
    answers[28] = "b.png|a.png|c.png|tail";
    std::vector<std::string> files;
    ZKUtils::getFolderFiles("/sdcard/p", files, ".png", 1);
    EXPECT_EQ(calls.back(), (Call{'s', 28, 0, "/sdcard/p|.png"}));
    // Mode 1 sorts by name, and each name is joined to the folder with a slash.
    EXPECT_EQ(files, (std::vector<std::string>{"/sdcard/p/a.png", "/sdcard/p/b.png", "/sdcard/p/c.png"}));
    files.clear();
    ZKUtils::getFolderFiles("/sdcard/p", files, ".png", 2);
    // Mode 2 reverses the order of the answer: b, a, c becomes c, a, b.
    EXPECT_EQ(files, (std::vector<std::string>{"/sdcard/p/c.png", "/sdcard/p/a.png", "/sdcard/p/b.png"}));
    answers[28] = "";
    files.clear();
    ZKUtils::getFolderFiles("/sdcard/p", files, ".png", 0);
    // An empty answer must give no entries, not a single one holding just the folder.
    EXPECT_TRUE(files.empty());
}

TEST_F(ZKUtilsBridge, FirstRunFlagsAcrossRuns) {
    // This process's one start-up: a fresh install.
    ZKUtils::startUp();
    // Holds only if nothing earlier in this process has called startUp and the stored settings are
    // fresh.
    EXPECT_TRUE(ZKUtils::isFirstRunAfterInstall());
    EXPECT_FALSE(ZKUtils::isInstallRun());
    // Dropping the instance makes the next read load from storage. The default passed there is
    // true, so false can only come from a value that startUp saved.
    engine::UserDefault::destroyInstance();
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("isFirstRunAfterInstall2", true));  // stored
    ZKUtils::startUp();  // once per process: the second call changes nothing
    // The stored flag is already false, so a start-up that ran again would read it and turn this
    // answer to false.
    EXPECT_TRUE(ZKUtils::isFirstRunAfterInstall());
}

}  // namespace
