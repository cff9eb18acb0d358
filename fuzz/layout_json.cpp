// layout_json.cpp — fuzzes the layout files' JSON conventions with arbitrary bytes: the bounded
// parse must give a tree or an error, never read past the buffer, and every member and element of
// an accepted tree must survive the case-blind look-ups and typed getters the readers use. An
// accepted tree is also read as a timeline section, cloned, trimmed to each range and played.
#include "framework/layout/ZKJson.h"

#include "framework/layout/ZKActionTimeline.h"

#include "engine/platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

void walk(const JsonValue* value) {
    std::vector<const JsonValue*> pending{value};
    while (!pending.empty()) {
        const JsonValue* current = pending.back();
        pending.pop_back();
        for (std::size_t i = 0; i < Json_getSize(current); ++i) {
            if (const char* key = Json_getKeyAt(current, i)) {
                volatile int sink = Json_getInt(current, key, 0) + static_cast<int>(Json_getFloatRound2(current, key, 0)) +
                                    Json_getBool(current, key, false) + (Json_getString(current, key, "")[0] != 0);
                (void)sink;
                // A name with an escaped zero byte cannot be asked for as a C string.
                bool plain = std::strlen(key) == (current->MemberBegin() + static_cast<std::ptrdiff_t>(i))->name.GetStringLength();
                if (plain && !Json_getItem(current, key)) __builtin_trap();
            }
            pending.push_back(Json_getItemAt(current, i));
        }
    }
}

void playTimeline(const JsonValue* content) {
    engine::RefPtr<ZKActionTimeline> timeline = ZKActionTimeline::createActionTimeline(content);
    if (!timeline) return;
    for (const auto& [name, range] : timeline->getAnimationInfos()) {
        engine::RefPtr<ZKActionTimeline> clone = timeline->clone();
        clone->removeOtherAnimationTimeline(name.c_str(), true);
        clone->play(name, true);
        for (int step = 0; step < 8; ++step) clone->step(0.25f);
        volatile float sink = clone->getAnimationDuration(name.c_str());
        (void)sink;
    }
    timeline->gotoFrameAndPlay(0, false);
    for (int step = 0; step < 8; ++step) timeline->step(0.25f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    // A copy of exactly `size` bytes, so that reading one past the end is caught.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    for (size_t i = 0; i < size; ++i) bytes[i] = data[i];
    std::unique_ptr<JsonDocument> tree = Json_parse(bytes.get(), size, "fuzz");
    if (!tree) return 0;
    walk(tree.get());
    playTimeline(tree.get());
    playTimeline(Json_getItem(Json_getItem(tree.get(), "Content"), "Content"));
    engine::AutoreleasePool::current().clear();
    return 0;
}
