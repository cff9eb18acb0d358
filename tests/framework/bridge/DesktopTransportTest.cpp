// DesktopTransportTest.cpp — the Java side's stand-in on Linux: headless dialogs answered by the
// script or "2", e-mail written as MIME files, album and sharing folders kept inside the writable
// folder whatever the names say, writes that fail said so with their cause, and the deployment
// settings file.
#include "framework/platform/ZKDesktopTransport.h"

#include "engine/platform/DialogAnswers.h"
#include "engine/nodes/Scene.h"
#include "framework/platform/ZKDeploymentSettings.h"
#include "framework/platform/ZKUtils.h"
#include "tests/framework/platform/PlatformTestSupport.h"
#include "tests/support/Unwritable.h"

#include <gtest/gtest.h>

namespace {

// Each test gets the desktop transport as the bridge, an asset root of its own that holds no
// deployment file until the test writes one, and an empty answer queue.
class DesktopTransport : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(assets.path());
        engine::FileUtils::getInstance()->purgeCachedEntries();
        ZKDeploymentSettings::reload();
        ZKUtils::setBridgeTransport(std::make_unique<ZKDesktopTransport>());
        engine::DialogAnswers::getInstance().clear();
    }
    void TearDown() override {
        // Bridge, settings and answers are static and outlive the test. The callback is dropped
        // first: the tests' lambdas capture local variables by reference, and a late answer would
        // write into a stack frame that is gone.
        ZKUtils::clearActionCallback();
        ZKUtils::setBridgeTransport(nullptr);
        ZKDeploymentSettings::reload();
        engine::DialogAnswers::getInstance().clear();
        FrameTest::TearDown();
    }
    test::TempFolder assets;
    test::LogLines log;
};

TEST_F(DesktopTransport, HeadlessDialogsTakeScriptedAnswersThenTwo) {
    // One answer for two dialogs: the first takes it, the second finds the queue empty and gets
    // "2".
    engine::DialogAnswers::getInstance().push("1");
    std::vector<std::string> answers;
    auto record = [&](int value, const char* text) { answers.push_back(std::to_string(value) + ":" + text); };
    ZKUtils::showMessage3Button("Reset", "Start again?", "Yes", "No", nullptr, 5656, record);
    EXPECT_TRUE(answers.empty());  // delivered on the next frame, as from Java
    frames(1);
    ZKUtils::showMessageYesNo("Sure?", 7, record);
    frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"5656:1", "7:2"}));
    EXPECT_TRUE(log.contains("'Reset' 'Start again?' answered 1"));
}

// Both quit requests need a frame before the check, since the answer arrives with the next one;
// checked at once, the first half would pass whatever the answer was.
TEST_F(DesktopTransport, QuitIsConfirmedByTheFirstButtonOnly) {
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    frames(1);
    ZKUtils::callaction_void(16, "");  // headless default: "2", stay
    frames(1);
    EXPECT_NE(director->getRunningScene(), nullptr);
    engine::DialogAnswers::getInstance().push("1");
    ZKUtils::callaction_void(16, "");
    frames(1);
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(DesktopTransport, MailIsAMimeFileWithThePhotoAttached) {
    // The name says jpg but the bytes open with the PNG signature, so the image/png expected below
    // shows that the type is taken from the content. The length is 20: 8 signature bytes and 12 of
    // text.
    const std::string photo = folder.write("tmp/screenshot.jpg", std::string("\x89PNG\r\n\x1a\n-photo-bytes", 20));
    // The line break in the subject would start a new header if it were copied as it is. Carriage
    // return and line feed each become a space, hence the two spaces before "Bcc:" below.
    ZKUtils::sendEMail("show@example.org", "My princess\r\nBcc: everyone@example.org", "Look|at her", photo.c_str());
    std::vector<std::string> mails = folder.files("outbox");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(ZKUtils::endWith(mails[0], ".eml"));
    std::string mail = test::TempFolder::read(folder.path() + "outbox/" + mails[0]);
    EXPECT_NE(mail.find("To: show@example.org\r\n"), std::string::npos);
    EXPECT_NE(mail.find("Subject: My princess  Bcc: everyone@example.org\r\n"), std::string::npos);
    EXPECT_EQ(mail.find("\r\nBcc:"), std::string::npos);  // no header of its own
    EXPECT_NE(mail.find("TG9va3xhdCBoZXI="), std::string::npos);  // "Look|at her", bars kept in the body
    EXPECT_NE(mail.find("Content-Type: image/png; name=\"screenshot.jpg\""), std::string::npos);
    EXPECT_NE(mail.find("iVBORw0KGgotcGhvdG8tYnl0ZXM="), std::string::npos);

    // The three UTF-8 bytes of this one character make exactly four base64 characters, 5Lit, so
    // the encoded word ends without padding.
    ZKUtils::sendEMail("a@b", "\xe4\xb8\xad", "", "");  // non-ASCII subject, no attachment
    mails = folder.files("outbox");
    ASSERT_EQ(mails.size(), 2u);
    std::string second = test::TempFolder::read(folder.path() + "outbox/" + mails[1]);
    EXPECT_NE(second.find("Subject: =?UTF-8?B?5Lit?="), std::string::npos);
    EXPECT_EQ(second.find("attachment"), std::string::npos);
}

TEST_F(DesktopTransport, AlbumAndShareStayInsideTheWritableFolder) {
    struct Case { const char* album; const char* folder; };
    // Each slash becomes an underscore, so "../../etc" turns into the single name ".._.._etc" and
    // cannot climb. A bare ".." has no slash to replace and becomes "_" as a whole; an empty name
    // gets "Pictures".
    for (auto c : {Case{"Velorine", "album/Velorine/"}, Case{"../../etc", "album/.._.._etc/"}, Case{"..", "album/_/"},
                   Case{"", "album/Pictures/"}}) {
        EXPECT_EQ(ZKUtils::callaction_retstr(5, c.album), folder.path() + c.folder) << c.album;
    }
    const std::string photo = folder.write("tmp/p.png", "png bytes");
    ZKUtils::sharePhoto(photo.c_str(), "look", "app");
    EXPECT_EQ(folder.files("shared"), (std::vector<std::string>{"p.png"}));
    EXPECT_EQ(test::TempFolder::read(folder.path() + "shared/p.png"), "png bytes");
    ZKUtils::sharePhoto((folder.path() + "missing.png").c_str(), "", "");
    EXPECT_TRUE(log.contains("nothing to share"));
}

TEST_F(DesktopTransport, AFolderThatCannotBeWrittenKeepsNothingAndSaysWhy) {
    const std::string photo = folder.write("tmp/p.png", "png bytes");
    struct Case {
        const char* what;
        const char* lockedFolder;  // below the writable folder; "" the writable folder itself
        std::function<void()> save;
        const char* success;  // the line that would claim it was kept
        const char* kept;     // the file, or the folder of the file, it would be kept as
    };
    // Mail and share each fail in two ways: the target folder exists but is locked, or it is
    // absent and the writable folder above it is locked, so that it cannot be created.
    const Case cases[] = {
        {"mail, outbox read-only", "outbox", [&] { ZKUtils::sendEMail("a@b", "s", "t", photo.c_str()); },
         "mail written", "outbox"},
        {"mail, outbox cannot be made", "", [&] { ZKUtils::sendEMail("a@b", "s", "t", photo.c_str()); },
         "mail written", "outbox"},
        {"share, folder read-only", "shared", [&] { ZKUtils::sharePhoto(photo.c_str(), "", ""); }, "shared /",
         "shared"},
        {"share, folder cannot be made", "", [&] { ZKUtils::sharePhoto(photo.c_str(), "", ""); }, "shared /",
         "shared"},
        {"settings", "",
         [] {
             engine::UserDefault::getInstance()->setBoolForKey("k", true);
             EXPECT_FALSE(engine::UserDefault::getInstance()->flush());
         },
         "", "UserDefault.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs while nothing is locked. A folder left by the case before would let "cannot be
        // made" find its target already there and test something else.
        for (const char* sub : {"outbox", "shared"}) std::filesystem::remove_all(folder.path() + sub);
        if (*c.lockedFolder) std::filesystem::create_directory(folder.path() + c.lockedFolder);
        log.clear();
        {
            // The lock lasts for this block only, as the next case has to remove and create
            // folders here again.
            test::Unwritable readOnly(folder.path() + c.lockedFolder);
            if (!readOnly.holds()) GTEST_SKIP() << "this process writes everywhere";
            c.save();
        }
        EXPECT_TRUE(log.contains("Permission denied")) << (log.empty() ? "" : log.lines.back());
        if (*c.success) {
            EXPECT_FALSE(log.contains(c.success));
        }
        const std::string kept = folder.path() + c.kept;
        // A target folder that exists must be empty, which also catches a half-written file; a
        // target file, or a folder that could not be made, must not exist at all.
        EXPECT_FALSE(std::filesystem::is_directory(kept) ? !folder.files(c.kept).empty()
                                                         : std::filesystem::exists(kept));
    }
}

TEST_F(DesktopTransport, StoreNameAndDeviceTypeComeFromTheDeploymentFile) {
    EXPECT_EQ(ZKUtils::getPlatformStoreName(), "Google");  // no file: the defaults
    EXPECT_EQ(ZKUtils::getDeviceType(), "Android");
    EXPECT_FALSE(ZKUtils::isMoreGameEnabled());

    assets.write(ZKDeploymentSettings::kFile, R"({"storeName": "Huawei_InTouch", "channel": "HUAWEI", "deviceType": 3})");
    // The file appeared after SetUp had already loaded the settings, so cached look-ups have to go
    // before the settings are read again.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    ZKDeploymentSettings::reload();
    ZKUtils::setBridgeTransport(std::make_unique<ZKDesktopTransport>());
    EXPECT_EQ(ZKUtils::getPlatformStoreName(), "Huawei_InTouch");
    EXPECT_EQ(ZKUtils::getFullPackageName("com.q"), "com.q.huawei");
    EXPECT_EQ(ZKUtils::getDeviceType(), "Android");  // not a string: ignored, logged
    EXPECT_TRUE(log.contains("'deviceType' is not a string"));

    assets.write(ZKDeploymentSettings::kFile, "{ not json");
    engine::FileUtils::getInstance()->purgeCachedEntries();
    ZKDeploymentSettings::reload();
    // The defaults are back: a file that cannot be parsed does not leave the values of the one
    // before it in force.
    EXPECT_EQ(ZKDeploymentSettings::getString("storeName"), "Google");
    EXPECT_TRUE(log.contains("is not a JSON object"));
}

TEST_F(DesktopTransport, FolderListingAndTemporaryFolder) {
    // Written b before a, yet listed a before b: the result is sorted, not in order of creation.
    // "notes.txt" fails the suffix; the folder sub.png passes it but is no file, so neither it nor
    // its content is listed.
    folder.write("pics/b.png", "b");
    folder.write("pics/a.png", "a");
    folder.write("pics/notes.txt", "n");
    folder.write("pics/sub.png/inner.png", "folder named like a picture");
    std::vector<std::string> files;
    ZKUtils::getFolderFiles(folder.path() + "pics", files, ".png", 1);
    EXPECT_EQ(files, (std::vector<std::string>{folder.path() + "pics/a.png", folder.path() + "pics/b.png"}));
    EXPECT_EQ(ZKUtils::getTemporaryFolderPath(), folder.path() + "tmp/");
}

TEST_F(DesktopTransport, SafeFileNames) {
    struct Case { const char* name; const char* safe; };
    // The fallback stands in for the empty name only; "." and ".." become "_" as a whole.
    // Separators and line breaks are replaced one for one, while the UTF-8 bytes of a non-ASCII
    // name pass unchanged.
    for (auto c : {Case{"photo.png", "photo.png"}, Case{"a/b\\c", "a_b_c"}, Case{".", "_"}, Case{"..", "_"},
                   Case{"", "fallback"}, Case{"line\nbreak", "line_break"}, Case{"\xe4\xb8\xad.png", "\xe4\xb8\xad.png"}}) {
        EXPECT_EQ(ZKDesktopTransport::safeFileName(c.name, "fallback"), c.safe) << c.name;
    }
}

}  // namespace
