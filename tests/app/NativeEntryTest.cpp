// NativeEntryTest.cpp — the native entry off Android gives the bridge the desktop stand-in for the
// Java side, and the boxes that stand-in words itself (the quit question, a plain message's
// button) speak the language the game selected.
#include "engine/platform/Application.h"
#include "engine/platform/DialogAnswers.h"
#include "engine/platform/NativeEntry.h"
#include "tests/app/AppTestSupport.h"

namespace {

class NativeEntry : public apptest::AppTest {
protected:
    void TearDown() override {
        engine::DialogAnswers::getInstance().clear();
        ZKUtils::clearActionCallback();
        AppTest::TearDown();
    }
};

TEST_F(NativeEntry, DesktopQuestionsSpeakTheSelectedLanguage) {
    velorine_native_init(nullptr);
    delete engine::Application::getInstance();  // only the transport it installed is wanted here
    struct Case {
        int language;
        const char* quit;
        const char* message;
    };
    for (const Case& c : {Case{1, "'' '你确定要退出游戏吗？' answered 2 (of 是, 否)", "'' 'Hi' answered 1 (of 好的)"},
                          Case{0, "'' 'Quit the game?' answered 2 (of YES, NO)", "'' 'Hi' answered 1 (of OK)"}}) {
        ConfigLanguageSetting::instance()->setCurLanguage(c.language);
        engine::DialogAnswers::getInstance().push("2");  // stay in the game
        ZKUtils::callaction_void(16, "");
        engine::DialogAnswers::getInstance().push("1");
        ZKUtils::showMessage("Hi");
        run(1.0 / 60);
        EXPECT_TRUE(logged(c.quit)) << c.language;
        EXPECT_TRUE(logged(c.message)) << c.language;
    }
}

}  // namespace
