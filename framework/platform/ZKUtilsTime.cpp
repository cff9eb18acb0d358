// ZKUtilsTime.cpp — clock readings, the calendar date, random numbers and the click throttle.
// Times are the engine clock's, so throttles are exact under the virtual clock of headless runs.
#include "framework/platform/ZKUtils.h"

#include "engine/platform/Clock.h"
#include "framework/platform/ZKLog.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>

namespace {

// Tests fix the calendar day with VELORINE_TEST_DATE=YYYY-MM-DD (the time of day stays the real
// one), so that date rules such as the weekly countdown give exact answers.
void applyTestDate(std::tm& parts) {
    const char* text = std::getenv("VELORINE_TEST_DATE");
    if (!text || !*text) return;
    int year = 0, month = 0, day = 0;
    char end = 0;
    if (std::sscanf(text, "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3 || month < 1 || month > 12 ||
        day < 1 || day > 31) {
        ZKLog("getSystemYMD", "VELORINE_TEST_DATE '%s' is not YYYY-MM-DD; using today", text);
        return;
    }
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_isdst = -1;
    std::mktime(&parts);  // fills in the weekday
}

std::string localTime(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    applyTestDate(parts);
    char text[32];
    size_t length = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, length);
}

std::map<std::string, int64_t> s_canClickLastTimeMap;  // last accepted time per key
std::optional<long> s_fixedRandomSeed;

}  // namespace

int64_t ZKUtils::millisecond() { return engine::Clock::nowMilliseconds(); }

std::string ZKUtils::getSystemYMDHMS() { return localTime("%Y%m%d%H%M%S"); }
std::string ZKUtils::getSystemYMD() { return localTime("%Y%m%d"); }

void ZKUtils::randomize() {
    // Headless runs repeat themselves; a window gets a new sequence each start.
    long seed = engine::Clock::isVirtual() ? long(engine::Clock::now()) : long(std::time(nullptr));
    srand48(s_fixedRandomSeed.value_or(seed));
}

void ZKUtils::fixRandomSeed(long seed) { s_fixedRandomSeed = seed; }

long ZKUtils::randomInt(long n) { return n == 0 ? 0 : lrand48() % n; }

bool ZKUtils::canClick(const std::string& key, int64_t ms) {
    int64_t now = millisecond();
    auto it = s_canClickLastTimeMap.find(key);
    if (it != s_canClickLastTimeMap.end() && now - it->second <= ms) return false;
    s_canClickLastTimeMap[key] = now;
    return true;
}
