// PLoader.cpp — the scene registry's map.
#include "app/PLoader.h"

#include "framework/platform/ZKLog.h"

// Constructing a loader enters it in a process-wide map under its scene number, where getLoader
// finds it or answers null.
PLoader::PLoader(GameNumber gameNumber, CreateSceneSelector create, AsyncLoadSceneSelector asyncLoad)
    : _gameNumber(gameNumber), _create(std::move(create)), _asyncLoad(std::move(asyncLoad)) {
    // The map stores the bare this pointer, so a registered loader has to outlive every later
    // lookup.
    if (!s_loaderMap().try_emplace(gameNumber, this).second)
        ZKLog("PLoader", "scene %d is registered already; the first registration stays", gameNumber);
}

PLoader* PLoader::getLoader(GameNumber gameNumber) {
    auto it = s_loaderMap().find(gameNumber);
    return it == s_loaderMap().end() ? nullptr : it->second;
}

std::map<GameNumber, PLoader*>& PLoader::s_loaderMap() {
    static auto* map = new std::map<GameNumber, PLoader*>();  // never destroyed, like the loaders
    return *map;
}
