// ArtOverrideRunTest.cpp — a designer's folder given before the generated pack: the game plays with
// its new coat thumbnail and its new flower princess (skeleton, atlas and a page the pack does not
// have), and everything else still comes from the pack.
#include "tests/game/dressing/DressingRun.h"

#include "engine/textures/Image.h"

namespace {

using namespace dressingtest;

constexpr const char* kThumbnail = "game/02_dressDesign/01_coat/thum/thum001.png";
constexpr const char* kPrincess = "game/skeleton/princess01/princess01";

// A PNG of one colour.
void writePicture(const fs::path& file, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 255;
    }
    engine::Image image;
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(image.initWithRawData(pixels.data(), width, height, false));
    ASSERT_TRUE(image.saveToFile(file.string()));
}

// The world bounds (design points, y up) of the first shown node in a dump that `matches`.
struct Bounds {
    float x = NAN, y = NAN, width = 0, height = 0;
};
Bounds shownBounds(const fs::path& dump, const std::function<bool(const rapidjson::Value&)>& matches) {
    rapidjson::Document tree;
    tree.Parse(test::readTextFile(dump).c_str());
    Bounds found;
    std::function<bool(const rapidjson::Value&)> walk = [&](const rapidjson::Value& node) {
        if (!node.IsObject() || !node["visible"].GetBool()) return false;
        if (matches(node)) {
            const rapidjson::Value& b = node["worldBounds"];
            found = {b["x"].GetFloat(), b["y"].GetFloat(), b["width"].GetFloat(), b["height"].GetFloat()};
            return true;
        }
        if (node.HasMember("children"))
            for (const rapidjson::Value& child : node["children"].GetArray())
                if (walk(child)) return true;
        return false;
    };
    walk(tree);
    return found;
}

// The screenshot's colour at a design point (the shots are half the design size).
std::array<int, 3> colourAt(const engine::Image& shot, float x, float y) {
    const int px = static_cast<int>(x * shot.getWidth() / 768), py = static_cast<int>((1363 - y) * shot.getHeight() / 1363);
    const uint8_t* p = shot.getData() + (static_cast<size_t>(py) * shot.getWidth() + px) * 4;
    return {p[0], p[1], p[2]};
}

class ArtOverrideRun : public DressingRun {};

TEST_F(ArtOverrideRun, DesignersFolderReplacesAThumbnailAndAPrincessFileByFile) {
    const fs::path art = folder / "my-art";
    writePicture(art / kThumbnail, 124, 124, 255, 0, 255);
    // Her own skeleton and an atlas naming a page only this folder has: cyan where she is drawn.
    const std::string pack = VELORINE_ASSETS;
    fs::create_directories((art / kPrincess).parent_path());
    fs::copy_file(pack + "/" + kPrincess + ".json", art / (std::string(kPrincess) + ".json"));
    std::string atlas = test::readTextFile(pack + "/" + kPrincess + ".atlas");
    const size_t page = atlas.find("princess01.png\n");
    ASSERT_NE(page, std::string::npos);
    atlas.replace(page, 14, "princess01-new.png");
    std::ofstream(art / (std::string(kPrincess) + ".atlas")) << atlas;
    unsigned width = 0, height = 0;
    ASSERT_EQ(std::sscanf(atlas.c_str() + atlas.find("size:"), "size: %u,%u", &width, &height), 2);
    writePicture(art / "game/skeleton/princess01/princess01-new.png", width, height, 0, 255, 255);
    assetFolders = {art};

    seedSettings(writable, "00!00!00!00!00!00!00!00!00!");
    Script s;
    s.at(kTapPlayAt).tap(kPlayX, kPlayY).until("scene P002");
    s.at(s.now() + 0.5f).dump("selection").screenshot("selection");
    s.at(selectionGreetingAt() + 0.5f).tap(384, 1200);
    s.at(s.now() + 0.5f).tap(kPrincessX[0], kPrincessY).until("scene P003");
    s.at(panelOpenAt(s.now(), 1)).tap(kPanelX, kIconY[0]).at(s.now() + kCategoryOpens);
    s.dump("coats").screenshot("coats");
    ASSERT_TRUE(play(s));
    EXPECT_FALSE(logged("princess01-new.png")) << log;  // no complaint about the new page

    engine::Image selection, coats;
    ASSERT_TRUE(selection.initWithImageFile((shots / "selection.png").string()));
    ASSERT_TRUE(coats.initWithImageFile((shots / "coats.png").string()));
    const Bounds princess = shownBounds(dumpFile("selection"), [](const rapidjson::Value& node) {
        return node.HasMember("name") && std::string(node["name"].GetString()) == "QZSpine_begin01";
    });
    const Bounds thumbnail = shownBounds(dumpFile("coats"), [](const rapidjson::Value& node) {
        return node.HasMember("picture") && std::string(node["picture"].GetString()).find(kThumbnail) != std::string::npos;
    });
    ASSERT_FALSE(std::isnan(princess.x));
    ASSERT_FALSE(std::isnan(thumbnail.x));
    const auto she = colourAt(selection, princess.x + princess.width / 2, princess.y + princess.height / 2);
    EXPECT_TRUE(she[0] < 60 && she[1] > 190 && she[2] > 190) << she[0] << "," << she[1] << "," << she[2];
    const auto thumb = colourAt(coats, thumbnail.x + thumbnail.width / 2, thumbnail.y + thumbnail.height / 2);
    EXPECT_TRUE(thumb[0] > 190 && thumb[1] < 60 && thumb[2] > 190) << thumb[0] << "," << thumb[1] << "," << thumb[2];
    // The other princesses and thumbnails still come from the pack.
    const auto other = colourAt(selection, kPrincessX[1], kPrincessY + 200);
    EXPECT_FALSE(other[0] < 60 && other[1] > 190 && other[2] > 190);
    EXPECT_GT(countShown(dumpFile("coats"), "01_coat/thum/thum002.png"), 0);
}

}  // namespace
