// SkeletonTestFiles.h — a small skeleton written into a temporary folder for the skeleton node and
// cache tests: one 64 x 32 page with two regions, an atlas and a skeleton JSON with two bones,
// slots with and without setup pictures, and a few animations and events.
#pragma once

#include "tests/support/TempFolder.h"

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/textures/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace skeletontest {

inline const engine::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kBlack{0, 0, 0, 255};

// w x h pixels: the top half `top`, the bottom half `bottom`.
inline engine::Image* twoToneImage(int w, int h, engine::Color4B top, engine::Color4B bottom) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = y < h / 2 ? top : bottom;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    auto* image = new engine::Image();
    image->initWithRawData(pixels.data(), w, h, false);
    image->autorelease();
    return image;
}

inline std::string writePng(const test::TempFolder& folder, const std::string& name, int w, int h,
                            engine::Color4B top, engine::Color4B bottom) {
    std::string path = folder.path() + name;
    twoToneImage(w, h, top, bottom)->saveToFile(path);
    return path;
}

// Page: "box" (red over green) at x 0 and "disc" (blue) at x 32, both 32 x 32.
inline const char* const kAtlas = R"(
page.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
box
  rotate: false
  xy: 0, 0
  size: 32, 32
  orig: 32, 32
  offset: 0, 0
  index: -1
disc
  rotate: false
  xy: 32, 0
  size: 32, 32
  orig: 32, 32
  offset: 0, 0
  index: -1
)";

// "body" sits at (200, 300) showing a 40 x 40 box; "arm" 100 to its right shows a 40 x 40 disc
// and has a smaller 20 x 20 box keyed by "swap". "empty" has no setup picture.
inline const char* const kSkeleton = R"({
  "bones": [{"name": "root"},
            {"name": "body", "parent": "root", "x": 200, "y": 300},
            {"name": "arm", "parent": "body", "x": 100}],
  "slots": [{"name": "body", "bone": "body", "attachment": "box"},
            {"name": "arm", "bone": "arm", "attachment": "disc"},
            {"name": "empty", "bone": "body"}],
  "skins": {"default": {
      "body": {"box": {"width": 40, "height": 40}},
      "arm": {"disc": {"width": 40, "height": 40},
              "box": {"x": 10, "y": 20, "rotation": 90, "width": 20, "height": 20}}}},
  "events": {"blink": {}, "tap": {}},
  "animations": {
    "turn": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 30}]}},
             "events": [{"time": 0.25, "name": "blink", "string": "left"},
                        {"time": 0.5, "name": "blink", "string": "right"}]},
    "grow": {"bones": {"arm": {"scale": [{"time": 0, "x": 2, "y": 3}, {"time": 1, "x": 2, "y": 3}]}}},
    "swap": {"slots": {"arm": {"attachment": [{"time": 0, "name": "box"}]}}}
  }})";

struct Files {
    std::string json, atlas;
};

// The page, its atlas and the skeleton; `prefix` keeps several skeletons apart in one folder.
inline Files writeSkeleton(const test::TempFolder& folder, const std::string& prefix = "hero") {
    if (!std::ifstream(folder.path() + "page.png")) {
        // The box: red over green; the disc: blue.
        engine::Image* image = twoToneImage(64, 32, kRed, kGreen);
        uint8_t* pixels = image->getData();
        for (int y = 0; y < 32; ++y)
            for (int x = 32; x < 64; ++x) {
                uint8_t* p = pixels + (y * 64 + x) * 4;
                p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 255;
            }
        image->saveToFile(folder.path() + "page.png");
    }
    return {folder.write(prefix + ".json", kSkeleton), folder.write(prefix + ".atlas", kAtlas)};
}

}  // namespace skeletontest
