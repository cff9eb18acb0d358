// FrameCapture.cpp — reads the whole frame buffer back once per frame that has requests.
#include "host/desktop/FrameCapture.h"

#include "engine/platform/Log.h"
#include "engine/textures/FramebufferReadback.h"
#include "engine/textures/Image.h"

namespace host {

void FrameCapture::frameDrawn(int widthPixels, int heightPixels) {
    if (_pending.empty()) return;
    std::vector<std::string> paths;
    paths.swap(_pending);
    engine::Image* image = engine::readFramebufferToImage(0, 0, widthPixels, heightPixels);
    for (const std::string& path : paths) {
        if (image && image->saveToFile(path)) {
            engine::log("host", "screenshot %s", path.c_str());
        } else {
            engine::log("host", "cannot write the screenshot %s", path.c_str());
            ++_failures;
        }
    }
}

}  // namespace host
