// ZKUtilsCapture.cpp — screen capture into the one last-screenshot slot (an image held here and a
// texture in the cache under "_K_ZK_SC", or a picture file standing in for it), and saving it as
// a photo. Every write goes through a temporary file renamed into place.
#include "framework/platform/ZKUtils.h"

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/ScreenCapture.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "framework/platform/ZKActionCodes.h"
#include "framework/platform/ZKJpegWriter.h"
#include "framework/platform/ZKLog.h"

#include <algorithm>

namespace {

constexpr const char* kScreenShotKey = "_K_ZK_SC";

// At most one of these two is set: an image for a capture, or a file name for a picture standing
// in for it. Each capture function calls releaseLastScreenShot, which empties both, before it
// fills one.
engine::RefPtr<engine::Image> last_screenshot_image;
std::string last_screenshot_fromfilename;
bool s_isCaptureScreen = false;
bool s_isCaptureScreenFrameSize = false;
engine::Vec2 s_isCaptureScreenOffset;

engine::TextureCache* textureCache() { return engine::Director::getInstance()->getTextureCache(); }

engine::Texture2D* keepAsLastScreenShot(engine::Image* image) {
    if (!image) return nullptr;
    // The callers have already released the old screenshot, so the key is free here, and a null
    // image leaves the slot empty.
    last_screenshot_image = image;
    return textureCache()->addImage(image, kScreenShotKey);
}

// JPEG keeps no alpha: the premultiplied colours stand on black, as the screen showed them.
bool saveJpeg(const engine::Image& image, const std::string& path) {
    std::vector<uint8_t> file = encodeJpeg(image);
    // An empty result from the encoder counts as failure, and then the target file is not touched.
    return !file.empty() && engine::FileUtils::getInstance()->writeDataToFile(file, path);
}

}  // namespace

bool ZKUtils::isCaptureScreen() { return s_isCaptureScreen; }
bool ZKUtils::isCaptureScreenFrameSize() { return s_isCaptureScreenFrameSize; }
engine::Vec2 ZKUtils::getCaptureScreenOffset() { return s_isCaptureScreenOffset; }

engine::Texture2D* ZKUtils::captureScreen(engine::Node* node, const engine::Rect& rect, bool frameSize) {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!node || !view) {
        ZKLog("captureScreen", "nothing to capture (%s)", node ? "no view" : "no node");
        return nullptr;
    }
    // A zero width asks for the whole visible area; the height is not looked at.
    engine::Rect area = rect.size.width == 0 ? engine::Rect{director->getVisibleOrigin(), director->getVisibleSize()}
                                             : rect;
    engine::Vec2 scale = frameSize ? engine::Vec2{view->getScaleX(), view->getScaleY()} : engine::Vec2{1, 1};
    // Clipping layers read these while the node draws into the target.
    s_isCaptureScreen = true;
    s_isCaptureScreenFrameSize = frameSize;
    // Moves the captured area's corner to the target's origin, in the target's own scale: an area
    // starting at (10, 20) with a scale of 2 gives (-20, -40).
    s_isCaptureScreenOffset = {-area.origin.x * scale.x, -area.origin.y * scale.y};
    engine::RefPtr<engine::RenderTexture> target(engine::captureNode(node, area, frameSize));
    // Reset before the result is checked, so a failed capture does not leave it set. The
    // frame-size flag and the offset keep their last values and mean something only while this
    // flag is true.
    s_isCaptureScreen = false;
    if (!target) return nullptr;
    // The old screenshot is given up only once the new target exists, so a capture that fails
    // earlier leaves it in place.
    releaseLastScreenShot();
    return keepAsLastScreenShot(target->newImage());
}

engine::Texture2D* ZKUtils::captureScreenFromRender(engine::RenderTexture* renderTarget) {
    // Released before the null check: a null target empties the slot instead of keeping the old
    // picture.
    releaseLastScreenShot();
    if (!renderTarget) return nullptr;
    return keepAsLastScreenShot(renderTarget->newImage());
}

engine::Texture2D* ZKUtils::captureScreenFromFile(const std::string& path) {
    releaseLastScreenShot();
    engine::Texture2D* texture = textureCache()->addImage(path);
    // Has to follow the release, which clears this name. It is kept even if no texture was loaded,
    // and getLastScreenShotTexture then tries the file again.
    last_screenshot_fromfilename = path;
    return texture;
}

engine::Texture2D* ZKUtils::getLastScreenShotTexture() {
    if (last_screenshot_image) return textureCache()->getTextureForKey(kScreenShotKey);
    if (!last_screenshot_fromfilename.empty()) return textureCache()->addImage(last_screenshot_fromfilename);
    return nullptr;
}

// A borrowed pointer: the slot keeps its own reference, and the next release or capture may
// destroy the image unless the caller retains it.
engine::Image* ZKUtils::getLastScreenShotImage() { return last_screenshot_image.get(); }

void ZKUtils::releaseLastScreenShot() {
    last_screenshot_image = nullptr;
    textureCache()->removeTextureForKey(kScreenShotKey);
    if (!last_screenshot_fromfilename.empty()) {
        // The picture's texture is removed under its full path, not under the name the caller
        // gave. A name that no longer resolves has no key to remove, but is still forgotten.
        std::string full = engine::FileUtils::getInstance()->fullPathForFilename(last_screenshot_fromfilename);
        if (!full.empty()) textureCache()->removeTextureForKey(full);
        last_screenshot_fromfilename.clear();
    }
}

void ZKUtils::unblendImage(engine::Image* image) {
    if (!image) return;
    uint8_t* pixels = image->getData();
    // Works in place on four-byte pixels with alpha last; an incomplete pixel at the end is left
    // alone.
    for (size_t i = 0; i + 3 < image->getDataLen(); i += 4) {
        const float alpha = pixels[i + 3] / 255.0f;
        // A fully transparent pixel has no colour to recover, and dividing by its alpha would be a
        // division by zero.
        if (alpha <= 0) continue;
        // Divides the alpha back out and cuts the fraction: colour 64 at alpha 128 gives 127.5,
        // stored as 127. A colour larger than its alpha would pass 255, as 200 at alpha 100 gives
        // 510, so it is clamped before it goes into a byte.
        for (size_t c = 0; c < 3; ++c) pixels[i + c] = uint8_t(std::min(255.0f, float(int(pixels[i + c] / alpha))));
    }
}

bool ZKUtils::saveLastScreenShot(const std::string& path, bool jpg, bool unblend) {
    if (last_screenshot_image) {
        if (unblend) unblendImage(last_screenshot_image.get());
        bool saved = jpg ? saveJpeg(*last_screenshot_image, path) : last_screenshot_image->saveToFile(path);
        if (!saved) ZKLog("saveLastScreenShot", "cannot write %s", path.c_str());
        return saved;
    }
    if (last_screenshot_fromfilename.empty()) {
        ZKLog("saveLastScreenShot", "nothing captured; %s not written", path.c_str());
        return false;
    }
    // A PNG wanted as JPEG has to be decoded and encoded again; a plain copy would put PNG data
    // under a JPEG name. `unblend` plays no part for a picture that came from a file.
    if (jpg && endWith(last_screenshot_fromfilename, ".png")) {
        engine::RefPtr<engine::Image> picture(new engine::Image());
        // `new` starts with one reference and the RefPtr adds its own; dropping the first lets the
        // picture go when the RefPtr does.
        picture->release();
        bool saved = picture->initWithImageFile(last_screenshot_fromfilename) && saveJpeg(*picture, path);
        if (!saved) ZKLog("saveLastScreenShot", "cannot convert %s to %s", last_screenshot_fromfilename.c_str(),
                          path.c_str());
        return saved;
    }
    // Not whether a file is there afterwards: an older one may be, after a failed copy.
    return copyFile(last_screenshot_fromfilename, path);
}

std::string ZKUtils::saveLastScreenShot(bool jpg, bool unblend) {
    std::string folder = getTemporaryFolderPath();
    if (folder.empty()) {
        ZKLog("saveLastScreenShot", "no temporary folder; nothing saved");
        return {};
    }
    if (!folder.ends_with('/')) folder += '/';
    // The name is fixed, so each save of the same type replaces the one before; a caller that
    // wants to keep the file has to move or copy it.
    std::string path = folder + "screenshot" + (jpg ? ".jpg" : ".png");
    return saveLastScreenShot(path, jpg, unblend) ? path : std::string();
}

void ZKUtils::saveLastScreenShotToSystemAlbum(const char* albumName, bool jpg, bool unblend) {
    std::string path = callaction_retstr(ZKActionCode::kAlbumFolder, albumName);
    // Without a folder the picture would land in the file system's root.
    if (path.empty()) {
        ZKLog("saveLastScreenShotToSystemAlbum", "no album folder for '%s'; nothing saved", albumName ? albumName : "");
        return;
    }
    if (!path.ends_with('/')) path += '/';
    if (albumName) {
        std::string name = albumName;
        // Slashes are removed so that the album name stays part of the file name and cannot point
        // into a subfolder: "My/Pics" becomes "MyPics", directly followed by the time.
        name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
        path += name;
    }
    path += getSystemYMDHMS();
    // Two copies within one second must not overwrite each other.
    const char* extension = jpg ? ".jpg" : ".png";
    std::string file = path + extension;
    // The first file has no number and the next one gets "_2", then "_3", until a free name is
    // found. The extension is added last, so the number stands before it.
    for (int copy = 2; fileExists(file); ++copy) file = path + "_" + std::to_string(copy) + extension;
    path = file;
    // The album hears only of a picture that is there.
    if (!saveLastScreenShot(path, jpg, unblend)) {
        ZKLog("saveLastScreenShotToSystemAlbum", "%s not written; nothing added to the album", path.c_str());
        return;
    }
    callaction_void(ZKActionCode::kAddToAlbum, path.c_str());
    callaction_void(ZKActionCode::kAlbumSaved, "");
}
