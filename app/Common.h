// Common.h — game-wide helpers that belong to no scene: the one sound controller over the sound
// table, the preloading of the common sounds (launch and every scene switch), the scene names by
// number, and the store platform's sign-in button on the welcome scene.
#pragma once

#include "app/ConfigTables.h"
#include "app/PLoader.h"
#include "components/QZAudioController.h"

#include <map>
#include <string>

extern template class QZAudioControllerT<SoundTemplate>;

class Common {
public:
    // Every sound of the game goes through it; lives for the process.
    static QZAudioControllerT<SoundTemplate> sound;

    // Preloads every "Common:" sound of the table, in key order.
    static void loadCommonEffect();

    // "P001Welcome", "P002SelectFairy", "P003Velorine"; "P" + three digits for other numbers.
    static std::string getGameName(GameNumber gameNumber);
    // The number of a scene name; otherwise the number after the first character ("P004" -> 4).
    static GameNumber getGameNumber(const std::string& name);

    static void showHuaweiSignInButton();
    static void hideHuaweiSignInButton();

private:
    // Filled on first use.
    static const std::map<GameNumber, std::string>& gameNames();
    static std::map<GameNumber, std::string> s_gameNamesMap;
};
