// LayoutV1Fixture.h — what the version-1 reader suites share: a running scene, a temporary
// folder searched first for small layout files and one-colour pictures, and a layer read from a
// layout text and added to the scene.
#pragma once

#include "framework/layout/ZKLayerJson1x.h"
#include "tests/support/LogLines.h"
#include "tests/framework/touch_nodes/Pictures.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"

#include <string>

namespace layoutv1 {

class LayoutV1Test : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        scene = gl.runScene();
        engine::FileUtils::getInstance()->addSearchPath(folder.path(), true);
        pictures.write("pic/red.png", {255, 0, 0, 255}, 40, 20);
        pictures.write("pic/blue.png", {0, 0, 255, 255}, 10, 10);
    }
    void TearDown() override { engine::AutoreleasePool::current().clear(); }

    // The layout text under `name` in the temporary folder, read into a layer in the scene.
    ZKLayerJson1x* load(const std::string& json, const std::string& name = "layout.json") {
        folder.write(name, json);
        engine::FileUtils::getInstance()->purgeCachedEntries();
        ZKLayerJson1x* layer = ZKLayerJson1x::create(name.c_str());
        if (layer) scene->addChild(layer);
        return layer;
    }
    // A root panel of 768 x 1363 at anchor (0, 0) holding `children` (a JSON array's elements),
    // with `rest` as further root members.
    ZKLayerJson1x* loadWidgets(const std::string& children, const std::string& rest = "") {
        return load(R"({"widgetTree": {"classname": "Panel", "options": {"name": "root", "width": 768,
            "height": 1363, "anchorPointX": 0, "anchorPointY": 0}, "children": [)" +
                    children + "]}" + (rest.empty() ? "" : ", " + rest) + "}");
    }

    engine::Scene* scene = nullptr;
    touchtest::Pictures pictures;
    test::TempFolder folder;
};

}  // namespace layoutv1
