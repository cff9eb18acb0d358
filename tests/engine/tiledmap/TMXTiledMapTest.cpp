// TMXTiledMapTest.cpp — tiled maps: every layer encoding reads the same ids, tiles land in their
// cells with the right picture (margin, spacing, a second tile set, masked flip flags), layers
// are found by name, and malformed or absurd maps are refused.
#include "tests/engine/particles/MediaFiles.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/nodes/Scene.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/nodes/TMXTiledMapLayer.h"
#include "engine/nodes/TMXTiledMapReader.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Builds small tiled maps as text, loads them and checks ids, drawn pixels and refusals. One pair
// of layers of 3 × 2 cells serves throughout: dataXml writes the ids in a chosen encoding, mapXml
// puts the layers and tile sets into a map, and the fixture supplies the pictures in a temporary
// folder. Since the tiles are plain colours, one pixel read per cell tells which tile was drawn
// there. The refusal cases reuse the same builders with some part replaced by bad input.
const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255},
    kWhite{255, 255, 255, 255}, kMagenta{255, 0, 255, 255}, kBlack{0, 0, 0, 255};

// The ground layer, rows from the top: red green empty / blue yellow red-flipped-horizontally.
const std::vector<uint32_t> kGround = {1, 2, 0, 3, 4, 0x80000001u};
// The top layer: the second tile set's only tile in the top right cell, and an id no set holds.
const std::vector<uint32_t> kTop = {0, 0, 5, 9, 0, 0};

// 12 × 12: four 4 × 4 tiles (red, green / blue, yellow) with a margin of 1 and a spacing of 2,
// everything between them magenta so that a wrong source rectangle shows.
Color4B tilesPixel(int x, int y) {
    // Along one axis the margin takes pixel 0, the first tile 1 to 4, the spacing 5 and 6, the
    // second tile 7 to 10, and pixel 11 is margin again. So (8, 2) lies in column 1 of row 0,
    // index 1, green, while (5, 2) is magenta.
    auto inTile = [](int v) { return (v >= 1 && v < 5) ? 0 : (v >= 7 && v < 11) ? 1 : -1; };
    int column = inTile(x), row = inTile(y);
    if (column < 0 || row < 0) return kMagenta;
    const Color4B colours[] = {kRed, kGreen, kBlue, kYellow};
    return colours[row * 2 + column];
}

// Breaks the line after every third id, the width of the layers, and puts no comma after the last
// one. kGround becomes the two lines "1,2,0," and "3,4,2147483649", so the reader has to cope with
// line breaks between fields.
std::string csv(const std::vector<uint32_t>& gids) {
    std::string text = "\n";
    for (std::size_t i = 0; i < gids.size(); ++i)
        text += std::to_string(gids[i]) + (i + 1 < gids.size() ? (i % 3 == 2 ? ",\n" : ",") : "\n");
    return text;
}

// Four bytes for each id, lowest first, as the TMX format stores them whatever the byte order of
// the machine: 0x80000001 becomes 01 00 00 80.
std::vector<uint8_t> bytesOf(const std::vector<uint32_t>& gids) {
    std::vector<uint8_t> bytes;
    for (uint32_t gid : gids)
        bytes.insert(bytes.end(), {uint8_t(gid), uint8_t(gid >> 8), uint8_t(gid >> 16), uint8_t(gid >> 24)});
    return bytes;
}

// The ways of writing one layer's ids that the reader has to understand.
enum class Encoding { Csv, Base64, Zlib, Gzip, Elements };

std::string dataXml(Encoding encoding, const std::vector<uint32_t>& gids) {
    switch (encoding) {
        case Encoding::Csv:
            return "<data encoding=\"csv\">" + csv(gids) + "</data>";
        case Encoding::Base64:
            // The line breaks and spaces around the text are deliberate input: the reader must
            // skip them before decoding.
            return "<data encoding=\"base64\">\n   " + test::base64(bytesOf(gids)) + "\n  </data>";
        case Encoding::Zlib:
            return "<data encoding=\"base64\" compression=\"zlib\">" +
                   test::base64(test::compress(bytesOf(gids), false)) + "</data>";
        case Encoding::Gzip:
            return "<data encoding=\"base64\" compression=\"gzip\">" +
                   test::base64(test::compress(bytesOf(gids), true)) + "</data>";
        case Encoding::Elements:
            // Leaves the switch for the code below, which writes one tile element per id and no
            // encoding attribute.
            break;
    }
    std::string xml = "<data>";
    for (uint32_t gid : gids) xml += "<tile gid=\"" + std::to_string(gid) + "\"/>";
    return xml + "</data>";
}

// The first set owns ids 1 to 4 and the second starts at 5. The second gives neither columns nor
// picture size, so its tile count has to come from the 4 × 4 picture itself: one tile, which
// leaves id 9 without an owner.
const char* kTilesets =
    "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"4\" tileheight=\"4\" spacing=\"2\" margin=\"1\" "
    "columns=\"2\">"
    "<image source=\"tiles.png\" width=\"12\" height=\"12\"/></tileset>"
    "<tileset firstgid=\"5\" name=\"white\" tilewidth=\"4\" tileheight=\"4\"><image "
    "source=\"white.png\"/></tileset>";

// Only the attributes of the map element can be replaced. Both layers keep their size of 3 × 2, so
// a caller that changes the map's size makes the two disagree.
std::string mapXml(
    const std::string& tilesets, const std::string& ground, const std::string& top,
    const std::string& mapAttributes =
        "orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"4\" tileheight=\"4\"") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.5\" "
           "renderorder=\"right-down\" " +
           mapAttributes + ">" + tilesets + "<layer id=\"1\" name=\"ground\" width=\"3\" height=\"2\">" +
           ground +
           "</layer>"
           "<layer id=\"2\" name=\"top\" width=\"3\" height=\"2\">" +
           top + "</layer></map>";
}

// Holds the folder with both pictures. Maps are written into the same folder because their tile
// sets name the pictures relative to it.
class TiledMaps : public test::GLTest {
protected:
    TiledMaps() : files("tiledmap_test") {
        files.writePicture("tiles.png", 12, 12, tilesPixel);
        files.writePicture("white.png", 4, 4, [](int, int) { return kWhite; });
    }
    test::TempFolder files;
};

TEST_F(TiledMaps, EveryEncodingReadsTheSameIdsWithTheFlagsMasked) {
    for (Encoding encoding :
         {Encoding::Csv, Encoding::Base64, Encoding::Zlib, Encoding::Gzip, Encoding::Elements}) {
        int e = static_cast<int>(encoding);
        // Each round overwrites the same file, so the reader and the map must take the new content
        // and not a remembered one.
        std::string file =
            files.write("map.tmx", mapXml(kTilesets, dataXml(encoding, kGround), dataXml(encoding, kTop)));
        std::optional<TMXMapInfo> info = loadTMXMapFile(file);
        ASSERT_TRUE(info) << e;
        // The raw ids still carry the flip flag 0x80000001. It is the layer that masks it, as the
        // lookup of cell (2, 1) shows below.
        EXPECT_EQ(info->layers.at(0).gids, kGround) << e;
        EXPECT_EQ(info->layers.at(1).gids, kTop) << e;

        TMXTiledMap* map = TMXTiledMap::create(file);
        ASSERT_NE(map, nullptr) << e;
        TMXLayer* ground = map->getLayer("ground");
        ASSERT_NE(ground, nullptr) << e;
        EXPECT_EQ(ground->getTileGIDAt(0, 0), 1u);
        EXPECT_EQ(ground->getTileGIDAt(1, 1), 4u);
        EXPECT_EQ(ground->getTileGIDAt(2, 1), 1u) << "flip flags masked off";
        EXPECT_EQ(ground->getTileGIDAt(3, 0), 0u) << "outside";
        // Six cells less the one with id 0.
        EXPECT_EQ(ground->getDrawnTileCount(), 5u);
        EXPECT_EQ(map->getLayer("top")->getDrawnTileCount(), 1u) << "id 9 lies beyond every tile set";
        EXPECT_EQ(map->getLayer("sky"), nullptr);
    }
}

TEST_F(TiledMaps, TilesAreDrawnInTheirCellsFromTheRightPartOfThePicture) {
    const char* kExternal =
        "<tileset firstgid=\"1\" source=\"sets/tiles.tsx\"/>"
        "<tileset firstgid=\"5\" name=\"white\" tilewidth=\"4\" tileheight=\"4\"><image "
        "source=\"white.png\"/></tileset>";
    // The tile set file names its picture without a folder, so the picture is put beside it in
    // sets.
    files.writePicture("sets/tiles.png", 12, 12, tilesPixel);
    files.write("sets/tiles.tsx",
                "<?xml version=\"1.0\"?><tileset name=\"tiles\" tilewidth=\"4\" tileheight=\"4\" "
                "spacing=\"2\" margin=\"1\"><image source=\"tiles.png\"/></tileset>");
    struct Case {
        const char* what;
        std::string xml;
    };
    // The same map in three forms; each must give the same pixels, so one list of expectations
    // serves for all.
    for (const Case& c :
         {Case{"csv", mapXml(kTilesets, dataXml(Encoding::Csv, kGround), dataXml(Encoding::Csv, kTop))},
          Case{"zlib", mapXml(kTilesets, dataXml(Encoding::Zlib, kGround), dataXml(Encoding::Zlib, kTop))},
          Case{"tile set file",
               mapXml(kExternal, dataXml(Encoding::Csv, kGround), dataXml(Encoding::Csv, kTop))}}) {
        Scene* scene = gl.runScene(Scene::create());
        TMXTiledMap* map = TMXTiledMap::create(files.write("map.tmx", c.xml));
        ASSERT_NE(map, nullptr) << c.what;
        // 3 × 2 cells of 4 × 4 points.
        EXPECT_EQ(map->getContentSize(), Size(12, 8));
        map->setScale(10);  // cells of 40 points; the map covers (100, 100) to (220, 180)
        map->setPosition(100, 100);
        scene->addChild(map);
        gl.step();
        // Samples the middle of a cell. The screen's y runs upwards, so the file's first row lies
        // at 140 to 180 with its middle at 160, and the second row has its middle at 120.
        EXPECT_TRUE(test::colorNear(gl.readPixel({120, 160}), kRed)) << c.what;
        EXPECT_TRUE(test::colorNear(gl.readPixel({160, 160}), kGreen)) << c.what;
        EXPECT_TRUE(test::colorNear(gl.readPixel({200, 160}), kWhite))
            << c.what << ": second tile set, top layer";
        EXPECT_TRUE(test::colorNear(gl.readPixel({120, 120}), kBlue)) << c.what;
        EXPECT_TRUE(test::colorNear(gl.readPixel({160, 120}), kYellow)) << c.what;
        // The cell with the flip flag. Without masking its id would belong to no tile set and
        // nothing would be drawn.
        EXPECT_TRUE(test::colorNear(gl.readPixel({200, 120}), kRed)) << c.what;
        // Lies 20 points to the right of the map's edge at 220, where the background must show.
        EXPECT_TRUE(test::colorNear(gl.readPixel({240, 120}), kBlack)) << c.what;
        // Edges show their own tile, not the magenta spacing beside it in the picture.
        EXPECT_TRUE(test::colorNear(gl.readPixelAt(139, 179), kRed)) << c.what;
        EXPECT_TRUE(test::colorNear(gl.readPixelAt(140, 141), kGreen)) << c.what;
    }
}

TEST_F(TiledMaps, LayerAttributesApplyToTheirNodes) {
    std::string xml = mapXml(kTilesets, dataXml(Encoding::Csv, kGround), dataXml(Encoding::Csv, kTop));
    // The 10 is the length of name="top" with its quotes. The name is written again so that the
    // layer can still be found.
    xml.replace(xml.find("name=\"top\""), 10,
                "name=\"top\" opacity=\"0.5\" visible=\"0\" offsetx=\"8\" offsety=\"4\"");
    TMXTiledMap* map = TMXTiledMap::create(files.write("map.tmx", xml));
    ASSERT_NE(map, nullptr);
    TMXLayer* top = map->getLayer("top");
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(top->getOpacity(), 128);
    map->setOpacity(128);
    // 128 × 128 / 255 is about 64.25, shown as 64. The layer's own opacity stays at 128; only the
    // displayed one takes in the map's.
    EXPECT_EQ(top->getDisplayedOpacity(), 64) << "the map's opacity cascades";
    EXPECT_FALSE(top->isVisible());
    EXPECT_EQ(top->getPosition(), Vec2(8, -4)) << "offsets are y down in the file";
    EXPECT_EQ(map->getMapSize(), Size(3, 2));
    EXPECT_EQ(map->getTileSize(), Size(4, 4));
}

TEST_F(TiledMaps, MalformedAndAbsurdMapsAreRefusedWithALogLine) {
    test::LogLines log;
    std::string csvGround = dataXml(Encoding::Csv, kGround), csvTop = dataXml(Encoding::Csv, kTop);
    // 32 MiB of equal bytes shrink to a small text, while the layer needs just 6 × 4 = 24 bytes.
    // The reader has to give up by the expected size and not trust the stream's.
    std::string bomb = "<data encoding=\"base64\" compression=\"zlib\">" +
                       test::base64(test::compress(std::vector<uint8_t>(32u << 20, 1), false)) + "</data>";
    struct Case {
        const char* what;
        std::string xml;
    };
    // The layer has 6 cells, so 3 or 7 values are wrong, and AAAA decodes to 3 bytes where 24 are
    // needed. The case with the empty field holds six numbers in seven fields, so counting numbers
    // alone would let it pass. The large id exceeds 4294967295, the highest value of 32 bits.
    const Case cases[] = {
        {"empty", ""},
        {"not XML", "<map width="},
        {"no map", "<?xml version=\"1.0\"?><tileset/>"},
        {"isometric",
         mapXml(kTilesets, csvGround, csvTop,
                "orientation=\"isometric\" width=\"3\" height=\"2\" tilewidth=\"4\" tileheight=\"4\"")},
        {"infinite", mapXml(kTilesets, csvGround, csvTop,
                            "infinite=\"1\" width=\"3\" height=\"2\" tilewidth=\"4\" tileheight=\"4\"")},
        {"zero tiles",
         mapXml(kTilesets, csvGround, csvTop, "width=\"3\" height=\"2\" tilewidth=\"0\" tileheight=\"4\"")},
        {"huge map", mapXml(kTilesets, csvGround, csvTop,
                            "width=\"100000\" height=\"100000\" tilewidth=\"4\" tileheight=\"4\"")},
        {"negative size",
         mapXml(kTilesets, csvGround, csvTop, "width=\"-3\" height=\"2\" tilewidth=\"4\" tileheight=\"4\"")},
        {"short csv", mapXml(kTilesets, "<data encoding=\"csv\">1,2,3</data>", csvTop)},
        {"long csv", mapXml(kTilesets, "<data encoding=\"csv\">1,2,3,4,5,6,7</data>", csvTop)},
        {"garbled csv", mapXml(kTilesets, "<data encoding=\"csv\">1,2,x,4,5,6</data>", csvTop)},
        {"empty csv field", mapXml(kTilesets, "<data encoding=\"csv\">1,,2,3,4,5,6</data>", csvTop)},
        {"gid beyond 32 bits",
         mapXml(kTilesets, "<data encoding=\"csv\">1,2,3,4,5,99999999999</data>", csvTop)},
        {"short base64", mapXml(kTilesets, "<data encoding=\"base64\">AAAA</data>", csvTop)},
        {"not base64", mapXml(kTilesets, "<data encoding=\"base64\">!!!!</data>", csvTop)},
        {"damaged zlib",
         mapXml(kTilesets, "<data encoding=\"base64\" compression=\"zlib\">AAAAAAAA</data>", csvTop)},
        {"inflate bomb", mapXml(kTilesets, bomb, csvTop)},
        {"zstd", mapXml(kTilesets, "<data encoding=\"base64\" compression=\"zstd\">AAAA</data>", csvTop)},
        {"no data", mapXml(kTilesets, "", csvTop)},
        {"tile set without firstgid",
         mapXml("<tileset tilewidth=\"4\" tileheight=\"4\"><image source=\"tiles.png\"/></tileset>",
                csvGround, csvTop)},
        {"tile set of zero tiles", mapXml("<tileset firstgid=\"1\" tilewidth=\"0\" tileheight=\"4\"><image "
                                          "source=\"tiles.png\"/></tileset>",
                                          csvGround, csvTop)},
        {"negative spacing", mapXml("<tileset firstgid=\"1\" tilewidth=\"4\" tileheight=\"4\" "
                                    "spacing=\"-9\"><image source=\"tiles.png\"/></tileset>",
                                    csvGround, csvTop)},
        {"picture outside the folder", mapXml("<tileset firstgid=\"1\" tilewidth=\"4\" "
                                              "tileheight=\"4\"><image source=\"../tiles.png\"/></tileset>",
                                              csvGround, csvTop)},
        {"missing tile set file", mapXml("<tileset firstgid=\"1\" source=\"gone.tsx\"/>", csvGround, csvTop)},
    };
    for (const Case& c : cases) {
        // The log keeps growing through all cases, so each one is measured against the number of
        // lines before it. A plain search could be satisfied by an earlier case.
        std::size_t before = log.lines.size();
        EXPECT_EQ(TMXTiledMap::create(files.write("bad.tmx", c.xml)), nullptr) << c.what;
        EXPECT_GT(log.lines.size(), before) << c.what;
    }
    EXPECT_EQ(TMXTiledMap::create(files.path("missing.tmx")), nullptr);

    // A tile set whose picture is missing leaves only its own tiles undrawn.
    std::string lost = mapXml(
        "<tileset firstgid=\"1\" tilewidth=\"4\" tileheight=\"4\"><image source=\"gone.png\"/></tileset>"
        "<tileset firstgid=\"5\" tilewidth=\"4\" tileheight=\"4\"><image source=\"white.png\"/></tileset>",
        csvGround, csvTop);
    // A missing picture is no reason to refuse the map, unlike the missing tile set file above.
    TMXTiledMap* map = TMXTiledMap::create(files.write("lost.tmx", lost));
    ASSERT_NE(map, nullptr);
    // The ground layer uses ids 1 to 4, all from the lost picture. The top layer's id 5 comes from
    // the set whose picture exists, so it is still drawn.
    EXPECT_EQ(map->getLayer("ground")->getDrawnTileCount(), 0u);
    EXPECT_EQ(map->getLayer("top")->getDrawnTileCount(), 1u);
    EXPECT_TRUE(log.contains("gone.png"));
}

}  // namespace
}  // namespace engine
