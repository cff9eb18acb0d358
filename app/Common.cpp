// Common.cpp — the game's sound controller instance, common sounds and scene names.
#include "app/Common.h"

#include "framework/platform/ZKActionCodes.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"

#include <cstdlib>

// Turns scene numbers into names and back, and holds the one sound controller together with its
// preload step. Both look-ups consult the same map and fall back to the "P" plus digits form, so
// an unlisted number survives the round trip: 4 becomes "P004" and reads back as 4.
template class QZAudioControllerT<SoundTemplate>;

QZAudioControllerT<SoundTemplate> Common::sound;
std::map<GameNumber, std::string> Common::s_gameNamesMap;

void Common::loadCommonEffect() {
    for (SoundTemplate* row : ConfigDataTemplate<SoundTemplate>::Lis("Common")) sound.preloadOne(row->key);
}

const std::map<GameNumber, std::string>& Common::gameNames() {
    if (s_gameNamesMap.empty())
        s_gameNamesMap = {{1, "P001Welcome"}, {2, "P002SelectFairy"}, {3, "P003Velorine"}};
    return s_gameNamesMap;
}

std::string Common::getGameName(GameNumber gameNumber) {
    auto it = gameNames().find(gameNumber);
    return it != gameNames().end() ? it->second : ZKUtils::stringAddInt("P", gameNumber, 3);
}

GameNumber Common::getGameNumber(const std::string& name) {
    for (const auto& [number, known] : gameNames())
        if (known == name) return number;
    if (name.empty()) {
        ZKLog("getGameNumber", "empty scene name; no scene number");
        return 0;
    }
    // Skips the first character; atoi stops at the first non-digit and gives 0 when no digit
    // leads, so "P012Extra" yields 12 and "P" yields 0.
    return std::atoi(name.c_str() + 1);
}

void Common::showHuaweiSignInButton() { ZKUtils::callaction_void(ZKActionCode::kShowHuaweiSignInButton, ""); }
void Common::hideHuaweiSignInButton() { ZKUtils::callaction_void(ZKActionCode::kHideHuaweiSignInButton, ""); }
