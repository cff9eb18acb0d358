// PLoader.h — the registry of game scenes by GameNumber: how to build each scene's root node and,
// optionally, how to start loading its resources in the background. Each scene registers one
// static PLoader; the splash and the loading scene look them up. Main thread only after static
// initialisation.
#pragma once

#include <functional>
#include <map>

namespace engine {
class Node;
}

// 1 welcome, 2 princess selection, 3 dressing, 4 show.
using GameNumber = int;

class PLoader {
public:
    // Builds the scene's root node (autoreleased) from the data given to the scene switch.
    using CreateSceneSelector = std::function<engine::Node*(void* data)>;
    // Queues the scene's files on the background preloader.
    using AsyncLoadSceneSelector = std::function<void()>;

    // Registers this loader; a number registered before keeps its first loader. Lives for the process.
    PLoader(GameNumber gameNumber, CreateSceneSelector create, AsyncLoadSceneSelector asyncLoad = {});
    PLoader(const PLoader&) = delete;
    PLoader& operator=(const PLoader&) = delete;

    // The registered loader, or null.
    static PLoader* getLoader(GameNumber gameNumber);

    GameNumber getGameNumber() const { return _gameNumber; }
    const CreateSceneSelector& getCreateSceneSelector() const { return _create; }
    // Empty for scenes that load nothing ahead.
    const AsyncLoadSceneSelector& getAsyncLoadSceneSelector() const { return _asyncLoad; }

private:
    // Made on first registration, so registering does not depend on the order of static initialisation.
    static std::map<GameNumber, PLoader*>& s_loaderMap();

    GameNumber _gameNumber;
    CreateSceneSelector _create;
    AsyncLoadSceneSelector _asyncLoad;
};
