// bridge_answers.cpp — fuzzes what the Java side sends back: answers of any value, code and text
// through the native callback (delivered on the next frame), and string answers read by the
// library (folder listings, numbers, flags). Nothing may crash or leak past the frame.
#include "engine/base/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "framework/platform/ZKUtils.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Answers every string query with the fuzzer's text.
class EchoTransport : public ZKBridgeTransport {
public:
    explicit EchoTransport(const std::string& answer) : _answer(answer) {}
    void actionVoid(int, const std::string&) override {}
    void actionVoidCallback(int, int, const std::string&) override {}
    std::string actionRetString(int, const std::string&) override { return _answer; }

private:
    const std::string& _answer;
};

// Codes the library treats specially, and one ordinary one. 16 is left out: it ends the engine.
constexpr int kCodes[] = {3, 27, 56, 68, 69, 70, 76, 94, 95};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string answer;
    static const bool ready = [] {
        engine::setLogToStderr(false);
        engine::Clock::useVirtualTime(true);
        ZKUtils::setBridgeTransport(std::make_unique<EchoTransport>(answer));
        return true;
    }();
    (void)ready;
    if (size < 2) return 0;
    const int code = kCodes[data[0] % std::size(kCodes)];
    const int value = data[1] % 2 ? 15 : int(data[1]);
    answer.assign(reinterpret_cast<const char*>(data + 2), size - 2);

    int delivered = 0;
    ZKUtils::showMessageYesNo("fuzz", 1, [&](int, const char* text) { delivered += text != nullptr; });
    ZKUtils::cppcallback(value, answer.c_str(), code);

    std::vector<std::string> files;
    ZKUtils::getFolderFiles("/sdcard/fuzz", files, ".png", 1 + data[1] % 2);
    volatile int sink = ZKUtils::getSystemUptime() + ZKUtils::isMoreGameEnabled() + ZKUtils::backPressed() +
                        int(files.size());
    (void)sink;
    // Frames enough for the next-frame delivery and the 0.1 s event posts.
    for (int i = 0; i < 8; ++i) engine::Director::getInstance()->mainLoop();
    ZKUtils::clearActionCallback();
    return 0;
}
