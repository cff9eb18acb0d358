// Pictures.h — small one-colour PNG files written for one test into a temporary folder that is
// searched first, with the placeholder "base/none.png" among them.
#pragma once

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

namespace touchtest {

class Pictures {
public:
    Pictures() : _searchPaths(engine::FileUtils::getInstance()->getSearchPaths()) {
        engine::FileUtils::getInstance()->addSearchPath(_folder.path(), true);
        write("base/none.png", {0, 0, 0, 0}, 4, 4);
    }
    ~Pictures() {
        engine::FileUtils::getInstance()->setSearchPaths(_searchPaths);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    void write(const std::string& name, engine::Color4B color, int width, int height) const {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
        engine::Image image;
        image.retain();  // on the stack: never let a release reach delete
        image.initWithRawData(pixels.data(), width, height, false);
        std::string full = _folder.path() + name;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        image.saveToFile(full);
    }
    static engine::Texture2D* texture(const std::string& name) {
        return engine::Director::getInstance()->getTextureCache()->addImage(name);
    }

private:
    test::TempFolder _folder;
    std::vector<std::string> _searchPaths;
};

}  // namespace touchtest
