// ZKUtilsTime.cpp — clock readings, the calendar date, random numbers and the click throttle.
// Times are the engine clock's, so throttles are exact under the virtual clock of headless runs.
#include "framework/platform/ZKUtils.h"

#include "engine/platform/Clock.h"

#include <cstdlib>
#include <ctime>
#include <map>

namespace {

std::string localTime(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    size_t length = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, length);
}

std::map<std::string, int64_t> s_canClickLastTimeMap;  // last accepted time per key

}  // namespace

int64_t ZKUtils::millisecond() { return engine::Clock::nowMilliseconds(); }

std::string ZKUtils::getSystemYMDHMS() { return localTime("%Y%m%d%H%M%S"); }
std::string ZKUtils::getSystemYMD() { return localTime("%Y%m%d"); }

void ZKUtils::randomize() {
    // Headless runs repeat themselves; a window gets a new sequence each start.
    long seed = engine::Clock::isVirtual() ? long(engine::Clock::now()) : long(std::time(nullptr));
    srand48(seed);
}

long ZKUtils::randomInt(long n) { return n == 0 ? 0 : lrand48() % n; }

bool ZKUtils::canClick(const std::string& key, int64_t ms) {
    int64_t now = millisecond();
    auto it = s_canClickLastTimeMap.find(key);
    if (it != s_canClickLastTimeMap.end() && now - it->second <= ms) return false;
    s_canClickLastTimeMap[key] = now;
    return true;
}
