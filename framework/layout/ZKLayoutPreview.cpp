// ZKLayoutPreview.cpp — builds one layout file for the host's preview and loops the animation
// asked for, listing the names the file has so that a wrong one is easy to correct.
#include "framework/layout/ZKLayoutPreview.h"

#include "framework/layout/ZKLayerJson.h"
#include "framework/layout/ZKActionTimeline.h"
#include "framework/platform/ZKLog.h"

#include <string>

extern "C" engine::Node* velorine_layout_preview(const char* file, const char* animation) {
    ZKLayerJson* layer = ZKLayerJson::create(file);
    if (!layer) {
        ZKLog("velorine_layout_preview", "cannot load layout %s", file ? file : "(null)");
        return nullptr;
    }
    std::string names;
    if (ZKActionTimeline* timeline = layer->getActionTimeline())
        for (const auto& entry : timeline->getAnimationInfos()) names += " " + entry.first;
    ZKLog("velorine_layout_preview", "%s animations:%s", file, names.empty() ? " (none)" : names.c_str());
    if (animation && *animation) {
        if (layer->getAnimationDuration(animation) <= 0)
            ZKLog("velorine_layout_preview", "%s has no animation %s", file, animation);
        else
            layer->playAnimation(animation, true, true, nullptr, {});
    }
    return layer;
}
