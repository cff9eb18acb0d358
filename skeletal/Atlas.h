// Atlas.h — a text texture atlas as the 3.x packer writes it: pages (picture, size, format,
// filters, wrap) and the regions packed into them (rotation, whitespace, frame index).
// Read for skeleton files (any thread) and for the one-region atlases that put a picture into
// a slot. Parsing is pure text work; page textures come through the page hook.
#pragma once

#include "engine/base/Ref.h"
#include "engine/textures/Texture2D.h"

#include <memory>
#include <string>
#include <vector>

namespace skeletal {

enum class AtlasFormat { Alpha, Intensity, LuminanceAlpha, RGB565, RGBA4444, RGB888, RGBA8888 };
enum class AtlasFilter {
    Nearest,
    Linear,
    MipMap,
    MipMapNearestNearest,
    MipMapLinearNearest,
    MipMapNearestLinear,
    MipMapLinearLinear
};

struct AtlasPage {
    std::string name;  // as written in the atlas
    std::string path;  // the name resolved against the atlas file's folder
    AtlasFormat format = AtlasFormat::RGBA8888;
    AtlasFilter minFilter = AtlasFilter::Linear, magFilter = AtlasFilter::Linear;
    bool repeatX = false, repeatY = false;
    bool premultipliedAlpha = false;  // only 4.x files say so
    // Pixels: the size line, replaced by the texture's own size when one is loaded.
    int width = 0, height = 0;
    engine::RefPtr<engine::Texture2D> texture;  // null when no texture could be made
};

struct AtlasRegion {
    std::string name;
    const AtlasPage* page = nullptr;              // owned by the atlas
    int x = 0, y = 0;                             // top-left in the page, y down
    float width = 0, height = 0;                  // packed size, unrotated orientation
    float originalWidth = 0, originalHeight = 0;  // before whitespace stripping; negative mirrors
    float offsetX = 0, offsetY = 0;               // whitespace stripped at the left and bottom
    int degrees = 0;                              // 0, 90, 180 or 270 counter-clockwise in the page
    int index = -1;
    float u = 0, v = 0, u2 = 0, v2 = 0;  // the footprint in the page, v down

    // Texture coordinates of a point of the packed picture: s right, t down, both 0..1.
    void pageUV(float s, float t, float& outU, float& outV) const;
};

class Atlas {
public:
    // Reads atlas text; page pictures are found in `directory` (empty: the names as they are).
    // With `loadTextures` each page asks the page hook for its texture. Null and `error` set
    // when the text is malformed.
    static std::unique_ptr<Atlas> createFromText(const std::string& text, const std::string& directory,
                                                 bool loadTextures, std::string& error);
    // Reads the file through the file hook; pages are beside it.
    static std::unique_ptr<Atlas> createFromFile(const std::string& path, bool loadTextures,
                                                 std::string& error);

    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // The first region of that name (any index), or null.
    const AtlasRegion* findRegion(const std::string& name) const;
    const AtlasRegion* findRegion(const std::string& name, int index) const;
    const std::vector<std::unique_ptr<AtlasPage>>& getPages() const { return _pages; }
    const std::vector<AtlasRegion>& getRegions() const { return _regions; }

private:
    Atlas() = default;
    friend class AtlasParser;

    std::vector<std::unique_ptr<AtlasPage>> _pages;  // stable addresses for the regions
    std::vector<AtlasRegion> _regions;
};

}  // namespace skeletal
