// AppTestSupport.h — what the app tests share: a scratch writable folder with fresh stored
// settings, the generated asset pack as the asset root, a bridge transport that records what the
// game sends and answers the store name, and the captured log lines.
#pragma once

#include "app/Common.h"
#include "components/ConfigLanguageSetting.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Log.h"
#include "framework/platform/ZKBridgeTransport.h"
#include "framework/platform/ZKDeploymentSettings.h"
#include "framework/platform/ZKUtils.h"
#include "tests/support/GLTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

struct SentAction {
    int code;
    std::string param;
};

class RecordingTransport : public ZKBridgeTransport {
public:
    RecordingTransport(std::vector<SentAction>& sent, std::string storeName)
        : _sent(sent), _storeName(std::move(storeName)) {}
    void actionVoid(int code, const std::string& param) override { _sent.push_back({code, param}); }
    void actionVoidCallback(int code, int, const std::string& param) override {
        _sent.push_back({code, param});
    }
    std::string actionRetString(int code, const std::string&) override {
        return code == 78 ? _storeName : "";
    }

private:
    std::vector<SentAction>& _sent;
    std::string _storeName;
};

// The scratch folder, fresh settings and tables, the recording transport and the log capture.
class Sandbox {
protected:
    void openSandbox() {
        char pattern[] = "/tmp/velorine-app-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        writable = pattern;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(writable.string());
        files->setDefaultResourceRootPath(VELORINE_ASSETS);
        files->setSearchPaths({});
        engine::UserDefault::destroyInstance();
        ConfigLanguageSetting::release();
        ZKDeploymentSettings::reload();
        // Tables built by an earlier test may hold another test's deployment values.
        ConfigDataTemplate<CommonTemplate>::isInstance = false;
        ConfigDataTemplate<PrincessTalk>::isInstance = false;
        ZKUtils::resetSoundLayer();
        Common::sound.clearAllExcept(std::vector<std::string>{});
        useStore("Google");
        engine::setLogCapture([this](const std::string& tag, const std::string& line) {
            logLines.push_back(tag + ": " + line);
        });
    }

    void closeSandbox() {
        engine::setLogCapture({});
        ZKUtils::setBridgeTransport(nullptr);
        engine::AudioEngine::end();
        engine::UserDefault::destroyInstance();
        if (!writable.empty()) std::filesystem::remove_all(writable);
    }

    void useStore(const std::string& storeName) {
        ZKUtils::setBridgeTransport(std::make_unique<RecordingTransport>(sent, storeName));
    }

    int countSent(int code) const {
        int count = 0;
        for (const SentAction& action : sent) count += action.code == code;
        return count;
    }
    const SentAction* lastSent(int code) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->code == code) return &*it;
        return nullptr;
    }
    bool logged(const std::string& text) const {
        for (const std::string& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path writable;
    std::vector<SentAction> sent;
    std::vector<std::string> logLines;
};

// Without GL: the tables, the registry and the language.
class SandboxTest : public ::testing::Test, protected Sandbox {
protected:
    void SetUp() override { openSandbox(); }
    void TearDown() override { closeSandbox(); }
};

// With the director on a headless view under virtual time.
class AppTest : public test::GLTest, protected Sandbox {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        if (!IsSkipped()) openSandbox();
    }
    void TearDown() override { closeSandbox(); }

    // Runs frames until `seconds` of virtual time have passed.
    void run(double seconds) { gl.step(int(seconds * 60 + 0.5)); }
};

}  // namespace apptest
