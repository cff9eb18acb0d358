// LayoutV2Fixture.h — what the version-2 layout tests share: a temporary folder on the search
// path with two small pictures, helpers that write node objects and whole layout files, and
// loading a file into a running scene.
#pragma once

#include "framework/layout/ZKLayerJson2x.h"

#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace layout_v2 {

// One node object: `members` is a list of JSON members without braces ("\"Tag\": 3, ...").
inline std::string node(const std::string& ctype, const std::string& name, const std::string& members = "",
                        const std::vector<std::string>& children = {}) {
    std::string text = "{\"ctype\": \"" + ctype + "\", \"Name\": \"" + name + "\"";
    if (!members.empty()) text += ", " + members;
    if (!children.empty()) {
        text += ", \"Children\": [";
        for (std::size_t i = 0; i < children.size(); ++i) text += (i ? ", " : "") + children[i];
        text += "]";
    }
    return text + "}";
}

// A whole file around a root node object; `animation` is the "Animation" object, `ranges` the
// elements of "AnimationList".
inline std::string file(const std::string& root, const std::string& animation = "", const std::string& ranges = "") {
    std::string content = "\"ObjectData\": " + root;
    if (!animation.empty()) content += ", \"Animation\": " + animation;
    if (!ranges.empty()) content += ", \"AnimationList\": [" + ranges + "]";
    return "{\"ID\": \"test\", \"Content\": {\"Content\": {" + content + "}}}";
}

inline std::string screen(const std::vector<std::string>& children, const std::string& members = "") {
    return node("LayerObjectData", "root",
                "\"Size\": {\"X\": 768, \"Y\": 1363}" + (members.empty() ? "" : ", " + members), children);
}

inline std::string fileData(const std::string& key, const std::string& path) {
    return "\"" + key + "\": {\"Type\": \"Normal\", \"Path\": \"" + path + "\"}";
}

class LayoutV2 : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        if (IsSkipped()) return;
        writePicture("pic.png", 16, 8);
        writePicture("pressed.png", 20, 10);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        searchPaths = files->getSearchPaths();
        files->addSearchPath(folder.path(), true);
        files->purgeCachedEntries();
        scene = gl.runScene();
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
        engine::FileUtils::getInstance()->purgeCachedEntries();
        engine::AutoreleasePool::current().clear();
    }

    void writePicture(const std::string& name, int width, int height) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 200);
        engine::RefPtr<engine::Image> picture(new engine::Image());
        picture->release();
        picture->initWithRawData(pixels.data(), width, height, true);
        picture->saveToFile(folder.path() + name);
    }

    // Writes `text` as `name` and loads it into the running scene.
    ZKLayerJson2x* load(const std::string& text, const std::string& name = "layout.json") {
        folder.write(name, text);
        ZKLayerJson2x* layer = ZKLayerJson2x::create(name.c_str());
        if (layer) scene->addChild(layer);
        return layer;
    }

    test::TempFolder folder;
    std::vector<std::string> searchPaths;
    engine::Scene* scene = nullptr;
};

}  // namespace layout_v2
