// FontViewer.cpp — `--view` for fonts: a bitmap font (.fnt) or a TrueType/OpenType file shown with
// Latin and Chinese sample lines over the neutral grey, TrueType at three sizes. Registers itself
// with the viewer registry when the host starts.
#include "host/desktop/AssetViewer.h"
#include "host/desktop/PictureViewer.h"

#include "engine/base/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"

#include <functional>
#include <vector>

namespace host {
namespace {

const char* const kSampleText =
    "The quick brown fox jumps over the lazy dog 0123456789\n公主的魔法裙子闪闪发光，真漂亮！";
constexpr float kMargin = 20;

// The labels stacked from the top of the visible area, each wrapped to its width.
engine::Scene* stackScene(const std::vector<engine::Label*>& labels, const std::string& name) {
    engine::Director* director = engine::Director::getInstance();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Size visible = director->getVisibleSize();

    engine::Scene* scene = makeViewerBackdrop();
    float top = origin.y + visible.height - kMargin;
    for (engine::Label* label : labels) {
        label->setAnchorPoint({0, 1});
        label->setPosition(origin.x + kMargin, top);
        label->setName(name);
        scene->addChild(label);
        top -= label->getContentSize().height + kMargin;
    }
    return scene;
}

void ignoreAnimation(const std::string& animation) {
    if (!animation.empty())
        engine::log("host", "a font has no animations; --anim %s ignored", animation.c_str());
}

float lineWidth() { return engine::Director::getInstance()->getVisibleSize().width - 2 * kMargin; }

engine::Scene* makeBitmapFontScene(const std::string& fullPath, const std::string& animation,
                                   const std::string& /*skin*/) {
    ignoreAnimation(animation);
    engine::Label* label =
        engine::Label::createWithBMFont(fullPath, kSampleText, engine::TextHAlignment::LEFT, lineWidth());
    if (!label) return nullptr;  // the label logged why
    return stackScene({label}, fullPath);
}

engine::Scene* makeTrueTypeScene(const std::string& fullPath, const std::string& animation,
                                 const std::string& /*skin*/) {
    ignoreAnimation(animation);
    std::vector<engine::Label*> labels;
    for (float size : {24.f, 40.f, 64.f}) {
        engine::Label* label = engine::Label::createWithTTF(kSampleText, fullPath, size, {lineWidth(), 0});
        if (!label) return nullptr;
        labels.push_back(label);
    }
    return stackScene(labels, fullPath);
}

const bool kRegistered = [] {
    registerViewer(".fnt", makeBitmapFontScene);
    for (const char* extension : {".ttf", ".otf", ".ttc"}) registerViewer(extension, makeTrueTypeScene);
    return true;
}();

}  // namespace
}  // namespace host
