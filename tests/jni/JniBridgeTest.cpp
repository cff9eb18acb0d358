// JniBridgeTest.cpp — the bridge in a real JVM: the test starts a Java VM, loads the recording
// stand-in of "zk/utils/ZKUtils", binds its native method to the library's exported callback and
// checks codes, parameter strings, answers on the next frame, the special codes and the event of
// code 56 as they travel through JNI both ways.
#include "app/AppDelegate.h"
#include "app/Common.h"
#include "framework/platform/ZKJniTransport.h"
#include "framework/platform/ZKUtils.h"

#include "engine/events/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "tests/framework/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <dlfcn.h>

#if defined(__SANITIZE_ADDRESS__)
// The JVM uses SIGSEGV on purpose (null checks, stack banging) and keeps its allocations to the
// end of the process: AddressSanitizer must leave both alone in this executable.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"; }
#endif

namespace {

// One VM for the process: JNI allows no second one.
JNIEnv* javaEnv() {
    static JNIEnv* env = [] {
        JavaVMOption options[] = {{const_cast<char*>("-Djava.class.path=" VELORINE_JNI_CLASSES), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        JavaVM* vm = nullptr;
        JNIEnv* created = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &args) != JNI_OK) return static_cast<JNIEnv*>(nullptr);
        return created;
    }();
    return env;
}

class JniBridge : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        env = javaEnv();
        ASSERT_NE(env, nullptr) << "no Java VM";
        cls = env->FindClass(ZKJniTransport::kClassName);
        ASSERT_NE(cls, nullptr) << "test class not found in " VELORINE_JNI_CLASSES;
        // Classes of the system loader do not find symbols of the test process by themselves.
        JNINativeMethod native{const_cast<char*>("cppcallback"), const_cast<char*>("(ILjava/lang/String;I)V"),
                               reinterpret_cast<void*>(&Java_zk_utils_ZKUtils_cppcallback)};
        ASSERT_EQ(env->RegisterNatives(cls, &native, 1), JNI_OK);
        ZKUtils::installBridgeTransport(env);
        ZKUtils::clearActionCallback();
        takeReceived();
    }
    void TearDown() override {
        ZKUtils::clearActionCallback();
        ZKUtils::setBridgeTransport(nullptr);
        if (env && cls) env->DeleteLocalRef(cls);
        FrameTest::TearDown();
    }

    // What the Java side recorded since the last look, a line a call.
    std::string takeReceived() {
        jmethodID take = env->GetStaticMethodID(cls, "takeReceived", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, take));
        const char* chars = env->GetStringUTFChars(text, nullptr);
        std::string copy = chars;
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
        return copy;
    }
    // The Java side answering on its own.
    void javaAnswers(int value, const char* text, int code) {
        jmethodID answer = env->GetStaticMethodID(cls, "answer", "(ILjava/lang/String;I)V");
        jstring jtext = env->NewStringUTF(text);
        env->CallStaticVoidMethod(cls, answer, jint(value), jtext, jint(code));
        env->DeleteLocalRef(jtext);
        ASSERT_FALSE(env->ExceptionCheck());
    }

    JNIEnv* env = nullptr;
    jclass cls = nullptr;
};

TEST_F(JniBridge, NativeCallbackIsExportedUnderItsJniName) {
    EXPECT_NE(dlsym(RTLD_DEFAULT, "Java_zk_utils_ZKUtils_cppcallback"), nullptr);
}

TEST_F(JniBridge, VoidAndStringCallsCarryCodeAndParameter) {
    ZKUtils::sendEMail("a@b.c", nullptr, "\xe5\x85\xac\xe4\xb8\xbb", nullptr);  // a UTF-8 body
    ZKUtils::umengEvent("openAward", {"home"});
    ZKUtils::callaction_void(14, nullptr);
    EXPECT_EQ(takeReceived(), "void 2 [a@b.c||\xe5\x85\xac\xe4\xb8\xbb|]\nvoid 43 [openAward,home]\nvoid 14 []");

    EXPECT_EQ(ZKUtils::getPlatformStoreName(), "Huawei_InTouch");
    EXPECT_FALSE(ZKUtils::isMoreGameEnabled());
    EXPECT_EQ(ZKUtils::getSystemUptime(), 0);
    EXPECT_EQ(ZKUtils::callaction_retstr(114, "key|1"), "echo key|1");
    EXPECT_EQ(ZKUtils::callaction_retstr(114, nullptr), "echo ");
    EXPECT_EQ(takeReceived(), "string 78 []\nstring 79 []\nstring 80 []\nstring 114 [key|1]\nstring 114 []");
    ZKUtils::getPlatformStoreName();  // cached
    EXPECT_EQ(takeReceived(), "");
}

TEST_F(JniBridge, TextsCrossIntactAndMalformedBytesBecomeReplacementCharacters) {
    struct Case { std::string sent, echoed; };
    for (const auto& c : {Case{"\xf0\x9f\x91\x91 crown", "echo \xf0\x9f\x91\x91 crown"},  // outside the BMP
                          Case{"\xe5\x85\xac\xe4\xb8\xbb", "echo \xe5\x85\xac\xe4\xb8\xbb"},
                          Case{"bad \xff\xc3 end", "echo bad \xef\xbf\xbd\xef\xbf\xbd end"},
                          Case{"\xed\xa0\x80", "echo \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}}) {  // a surrogate in UTF-8
        EXPECT_EQ(ZKUtils::callaction_retstr(114, c.sent.c_str()), c.echoed) << c.sent;
    }
    std::string answer;
    ZKUtils::showMessageYesNo("\xf0\x9f\x8c\xb8", 3, [&](int, const char* text) { answer = text; });
    frames(1);
    EXPECT_EQ(answer, "answer to \xf0\x9f\x8c\xb8");
}

TEST_F(JniBridge, AnswerFromJavaReachesThePendingCallbackOnTheNextFrame) {
    std::vector<std::pair<int, std::string>> received;
    ZKUtils::showMessage3Button("Title", "Again?", "Yes", "No", nullptr, 5656,
                                [&](int value, const char* text) { received.push_back({value, text}); });
    EXPECT_EQ(takeReceived(), "callback 27 5656 [Title|Again?|Yes|No]");
    EXPECT_TRUE(received.empty());  // Java answered inside the call; delivery waits for the frame
    frames(1);
    EXPECT_EQ(received, (std::vector<std::pair<int, std::string>>{{5656, "answer to Title|Again?|Yes|No"}}));

    javaAnswers(1, "first", 27);
    javaAnswers(2, "second", 27);
    frames(1);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], (std::pair<int, std::string>{2, "second"}));
}

TEST_F(JniBridge, SpecialCodesActAndNeverReachTheCallback) {
    int calls = 0;
    ZKUtils::showMessageYesNo("q", 1, [&](int, const char*) { ++calls; });
    frames(1);
    ASSERT_EQ(calls, 1);

    std::vector<std::string> panel;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        ZKUtils::kMoreGameEvent,
        [&](engine::EventCustom* event) { panel.push_back(static_cast<const char*>(event->getUserData())); });
    javaAnswers(0, "", 68);
    javaAnswers(0, "", 70);
    javaAnswers(15, "", 3);  // frees unused textures only
    frames(7);
    EXPECT_EQ(panel, (std::vector<std::string>{"show", "selected"}));
    EXPECT_EQ(calls, 1);

    engine::AudioEngine::setEffectsVolumeFactor(1);
    ZKUtils::resetSoundLayer();
    javaAnswers(0, "", 94);
    EXPECT_EQ(engine::AudioEngine::getEffectsVolumeFactor(), 0);
    javaAnswers(0, "", 95);
    EXPECT_EQ(engine::AudioEngine::getEffectsVolumeFactor(), 1);

    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    frames(1);
    javaAnswers(0, "", 16);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(JniBridge, CodeFiftySixDispatchesTheNamedEventWithItsValue) {
    std::vector<std::string> values;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "rewardEvent", [&](engine::EventCustom* event) { values.push_back(static_cast<const char*>(event->getUserData())); });
    javaAnswers(0, "rewardEvent,\xe9\x87\x91\xe5\xb8\x81,3", 56);
    EXPECT_EQ(values, (std::vector<std::string>{"\xe9\x87\x91\xe5\xb8\x81,3"}));  // at once
    javaAnswers(0, ",rewardEvent", 56);
    javaAnswers(0, "rewardEvent", 56);
    EXPECT_EQ(values.size(), 1u);
}

// The application's own listener takes what code 56 passes: the panel's "show" plays its sound.
TEST_F(JniBridge, CodeFiftySixMoreGameEventReachesTheApplicationsListener) {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(VELORINE_ASSETS);
    ZKUtils::resetSoundLayer();
    Common::sound.clearAllExcept(std::vector<std::string>{});
    AppDelegate::listenForMoreGameEvents();
    javaAnswers(0, "qzMoreGameEvent,show", 56);
    EXPECT_NE(Common::sound.records()["Common:popup"].soundId, -1);
    EXPECT_EQ(Common::sound.records()["Common:close"].soundId, -1);
    Common::sound.clearAllExcept(std::vector<std::string>{});
}

TEST_F(JniBridge, JavaExceptionIsClearedAndLogged) {
    // Without its native method bound, the Java side's answer throws inside the call.
    env->UnregisterNatives(cls);
    test::LogLines log;
    ZKUtils::showMessageYesNo("q", 1, [](int, const char*) {});
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(log.contains("cpp_actionvoid_callback threw"));
    EXPECT_EQ(ZKUtils::callaction_retstr(114, "still"), "echo still");  // the bridge keeps working
}

}  // namespace
