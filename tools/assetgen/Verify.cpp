// Verify.cpp — `assetgen --verify DIR…`: the pack, made of folders searched in order as the host
// searches them (a designer's folder first, the generated pack last), holds every path the game
// can ask for; a picture that overrides one of a later folder keeps its size; every JSON, atlas
// and property list reads; atlas pages have the sizes their atlases state; every file a layout,
// atlas or particle file names exists; every word picture has a Chinese form of its size; the
// skeletons and layouts carry the bones, slots, skins, events, animations and node names the
// game looks up.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/WordPictures.h"

#include <pugixml.hpp>
#include <rapidjson/document.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace assetgen {

namespace {

namespace fs = std::filesystem;

// Checks a pack by resolving relative names against an ordered list of folders and printing every
// mismatch as it is found. One Checker carries the folders and the running problem count through
// all the check functions; most of them return nothing and report through it. verifyPack drives
// them: it lists the files, gathers atlas pages, checks each file by its extension while recording
// the node kinds of layouts, and then compares skeletons, hair, wings and layouts with tables of
// expected names. The page set must be complete before pictures are checked, and the node kinds
// before layouts are compared.
class Checker {
public:
    // The order of the folders is their priority, highest first; resolve() and
    // checkOverrideSizes() both depend on it.
    explicit Checker(std::vector<fs::path> roots) : _roots(std::move(roots)) {}
    int problems() const { return _problems; }

    // Reporting does not stop the run, so one pass lists the problems of many files. The count is
    // what verifyPack returns.
    void problem(const std::string& what) {
        std::printf("  %s\n", what.c_str());
        ++_problems;
    }

    // The file the game reads for `rel`: the first folder's that has one; empty when none does.
    fs::path resolve(const std::string& rel) const {
        // With the same name in two folders the earlier folder wins. A directory of that name does
        // not count as a file.
        for (const fs::path& root : _roots)
            if (fs::is_regular_file(root / rel)) return root / rel;
        return {};
    }
    bool exists(const std::string& rel) const { return !resolve(rel).empty(); }
    // An empty `by` leaves out the origin; otherwise the message reads like "missing a.png (named
    // by b.json)".
    void need(const std::string& rel, const std::string& by) {
        if (!exists(rel)) problem("missing " + rel + (by.empty() ? "" : " (named by " + by + ")"));
    }

    // A name that no folder holds reads as an empty string, because the stream on the empty path
    // fails to open. Callers that must tell a missing file from an empty one ask exists() first.
    std::string read(const std::string& rel) const { return readFile(resolve(rel)); }
    static std::string readFile(const fs::path& path) {
        // Binary mode keeps the bytes unchanged; line-end translation on some platforms would
        // shift the PNG header's offsets.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    bool parse(const std::string& rel, rapidjson::Document& doc) {
        std::string text = read(rel);
        doc.Parse(text.c_str(), text.size());
        // A root that is not an object is refused too, because callers go straight on to
        // HasMember(), which RapidJSON permits only on objects. A missing file arrives as empty
        // text and is reported here as unreadable.
        if (doc.HasParseError() || !doc.IsObject()) { problem("unreadable JSON " + rel); return false; }
        return true;
    }

    // Width and height from a PNG's header; false when it is not a PNG.
    bool pngSize(const std::string& rel, unsigned& w, unsigned& h) const { return pngFileSize(resolve(rel), w, h); }
    static bool pngFileSize(const fs::path& path, unsigned& w, unsigned& h) {
        // A PNG opens with an 8-byte signature, then 8 bytes of chunk length and type, then width
        // and height of 4 bytes each, 24 bytes in all.
        std::string head = readFile(path).substr(0, 24);
        // The signature's letters start at index 1, after a non-text byte. On failure w and h keep
        // the caller's values.
        if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return false;
        // PNG stores numbers with the highest byte first: 00 00 03 00 is 3 * 256 = 768. The casts
        // matter where char is signed, since a byte of 0x80 or more would otherwise turn negative
        // and spoil the other bits.
        auto be = [&](int at) { return (unsigned char)head[at] << 24 | (unsigned char)head[at + 1] << 16 | (unsigned char)head[at + 2] << 8 | (unsigned char)head[at + 3]; };
        w = be(16);
        h = be(20);
        return true;
    }

    // Relative names of every file in any of the folders, sorted, each once.
    std::vector<std::string> files() {
        std::set<std::string> names;
        for (const fs::path& root : _roots) {
            // The error-code forms keep an unreadable folder from throwing. The walk of that root
            // stops at the first error, which is then reported, and the next root is still listed.
            std::error_code error;
            for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
                 it.increment(error))
                if (it->is_regular_file()) names.insert(fs::relative(it->path(), root).generic_string());
            if (error) problem("cannot list " + root.string() + ": " + error.message());
        }
        return {names.begin(), names.end()};
    }

    // A picture in front of another of the same name takes its place on screen: a different size
    // would stretch or cut it. Atlas pages are left to their atlas, which states their size.
    void checkOverrideSizes(const std::string& rel) {
        // Copies are gathered in folder order, so the first is the one in front and the last the
        // one furthest back. Files that are not PNGs are left out.
        std::vector<std::pair<fs::path, std::pair<unsigned, unsigned>>> copies;
        for (const fs::path& root : _roots) {
            unsigned w = 0, h = 0;
            if (fs::is_regular_file(root / rel) && pngFileSize(root / rel, w, h)) copies.push_back({root / rel, {w, h}});
        }
        // A single copy overrides nothing. With three or more, only the first and the last are
        // compared; a middle one of another size is not reported.
        if (copies.size() < 2 || copies[0].second == copies.back().second) return;
        const auto& [front, size] = copies[0];
        const auto& [pack, packSize] = copies.back();
        problem(front.string() + " is " + std::to_string(size.first) + "x" + std::to_string(size.second) + " but the picture it replaces, " +
                pack.string() + ", is " + std::to_string(packSize.first) + "x" + std::to_string(packSize.second));
    }

private:
    std::vector<fs::path> _roots;
    int _problems = 0;
};

// The slash is kept so that a file name can be appended directly: "a/b.atlas" gives "a/", and a
// name without a folder gives "".
std::string folderOf(const std::string& rel) {
    size_t slash = rel.find_last_of('/');
    return slash == std::string::npos ? "" : rel.substr(0, slash + 1);
}

// The pages an atlas names: the first line of each block, blocks separated by blank lines.
void addAtlasPages(const Checker& c, const std::string& rel, std::set<std::string>& pages) {
    std::istringstream in(c.read(rel));
    std::string line;
    // Starts true because the first page has no blank line before it.
    bool expectPage = true;
    while (std::getline(in, line)) {
        if (expectPage && !line.empty()) pages.insert(folderOf(rel) + line);
        // Runs for every line, so several blank lines in a row still leave the next non-empty line
        // as a page.
        expectPage = line.empty();
    }
}

// Reads the atlas line by line, remembering the current page, its stated size and the current
// region. A blank line announces a page, an unindented line names a region, and indented lines
// describe that region.
void checkAtlas(Checker& c, const std::string& rel) {
    std::istringstream in(c.read(rel));
    std::string line, page;
    unsigned pageW = 0, pageH = 0;
    bool expectPage = true;
    std::string region;
    // Holds page and region name with x, y, width and height. The page is kept because regions at
    // the same place on different pages do not collide.
    std::vector<std::pair<std::pair<std::string, std::string>, std::array<unsigned, 4>>> placed;
    while (std::getline(in, line)) {
        if (line.empty()) { expectPage = true; continue; }
        if (expectPage) {
            page = folderOf(rel) + line;
            expectPage = false;
            unsigned w = 0, h = 0;
            if (!c.pngSize(page, w, h)) { c.problem("atlas page " + page + " of " + rel + " is not a PNG"); continue; }
            // The size is expected directly after the page's name. It is kept in pageW and pageH
            // for the bounds check of the regions that follow.
            std::getline(in, line);
            if (std::sscanf(line.c_str(), "size: %u,%u", &pageW, &pageH) != 2 || pageW != w || pageH != h)
                c.problem("atlas " + rel + " states size '" + line + "' but " + page + " is " + std::to_string(w) + "x" + std::to_string(h));
            continue;
        }
        // The page's remaining header lines, such as its format or filter, are unindented and pass
        // through here as well. That does no harm, since the real region name replaces them before
        // an xy line is read.
        if (line[0] != ' ') { region = line; continue; }
        unsigned x, y, w, h;
        if (std::sscanf(line.c_str(), "  xy: %u, %u", &x, &y) == 2) {
            // Position and size are taken as a pair, so the size must be the line right after xy;
            // a region without it there is skipped.
            std::getline(in, line);
            if (std::sscanf(line.c_str(), "  size: %u, %u", &w, &h) != 2) continue;
            // Touching the edge is allowed: on a page 512 wide, x = 500 with width 12 fits and
            // width 13 does not.
            if (x + w > pageW || y + h > pageH) c.problem("region " + region + " of " + rel + " lies outside its page");
            // Regions share a texture; overlapping ones would draw each other's pixels.
            for (const auto& [other, r] : placed)
                if (other.first == page && x < r[0] + r[2] && r[0] < x + w && y < r[1] + r[3] && r[1] < y + h)
                    c.problem("regions " + other.second + " and " + region + " of " + rel + " overlap");
            // Added after the comparison, so a region never meets itself and each pair is tested
            // once. The strict comparisons let neighbours touch: x 0 to 10 and x 10 to 20 do not
            // overlap.
            placed.push_back({{page, region}, {x, y, w, h}});
        }
    }
}

void checkPlist(Checker& c, const std::string& rel) {
    pugi::xml_document doc;
    std::string text = c.read(rel);
    // pugixml returns an empty node for a missing child, so the chained lookup needs no separate
    // test for "plist".
    if (!doc.load_buffer(text.data(), text.size()) || !doc.child("plist").child("dict")) {
        c.problem("unreadable property list " + rel);
        return;
    }
    // A property list's dict alternates keys with their values, so the element after the key holds
    // the file name. It is relative to the list: "heart.png" in particles/hearts.plist means
    // particles/heart.png. A list without this key passes.
    for (pugi::xml_node key : doc.child("plist").child("dict").children("key"))
        if (std::strcmp(key.text().get(), "textureFileName") == 0)
            c.need(folderOf(rel) + key.next_sibling().text().get(), rel);
}

// Files named by a version-2 layout: "Path" members of FileData and JsonFile objects.
// The root object is the layout layer itself and is not indexed by name, so it is not recorded.
void checkLayoutFiles(Checker& c, const rapidjson::Value& node, const std::string& rel, std::map<std::string, std::string>& kinds,
                      bool isRoot) {
    // RapidJSON's member lookups require an object, so any other value ends the recursion here.
    if (!node.IsObject()) return;
    // emplace keeps the first entry, so of several nodes with one name the first met, parents
    // before children, decides the recorded kind.
    if (!isRoot && node.HasMember("Name") && node["Name"].IsString() && node.HasMember("ctype") && node["ctype"].IsString())
        kinds.emplace(node["Name"].GetString(), node["ctype"].GetString());
    for (const char* key : {"FileData", "JsonFile"}) {
        if (!node.HasMember(key) || !node[key].IsObject() || !node[key].HasMember("Path")) continue;
        std::string path = node[key]["Path"].GetString();
        // An empty path names no file and asks for nothing.
        if (path.empty()) continue;
        c.need(path, rel);
        // A skeleton needs its atlas beside it under the same stem: x/wings.json also asks for
        // x/wings.atlas.
        if (std::strcmp(key, "JsonFile") == 0) c.need(path.substr(0, path.rfind(".json")) + ".atlas", rel);
    }
    if (node.HasMember("Children") && node["Children"].IsArray())
        for (const auto& child : node["Children"].GetArray()) checkLayoutFiles(c, child, rel, kinds, false);
}

// The tables below fill these fields by position, so the order slots, bones, skins, events,
// animations must not change without them.
struct SkeletonNeeds {
    std::string file;
    std::vector<std::string> slots, bones, skins, events, animations;
};

// Lists what each skeleton file must contain. An empty list means that nothing of that sort is
// checked.
std::vector<SkeletonNeeds> skeletonNeeds() {
    SkeletonNeeds model{"game/skeleton/model/model.json",
                        {"body", "face", "yanbaiL", "yanbaiR", "yankuangL", "yankuangR", "coat", "sleeve", "mask", "facepaint",
                         "hair", "necklace", "shoey", "shoez", "skirt", "decoration", "shoeL", "shoeR", "dress", "eyeBrowL",
                         "eyeBrowR", "eyeL", "eyeR", "eyeShadowL", "eyeShadowR", "mascaraL", "mascaraR", "lip", "belt"},
                        {"root", "wings", "belt", "skirt", "flower"},
                        {},
                        {"eyeL", "eyeR", "lip"},
                        {"aniIdle", "aniHappy01", "aniHappy02", "aniHappy03", "aniSurprised"}};
    // Both hair skeletons are held to the model's own animation names, so a name added to the
    // model is demanded of them as well.
    SkeletonNeeds front{"game/skeleton/hairFront/hairFront.json", {"tiara", "earingsR", "mask"}, {}, {}, {}, model.animations};
    SkeletonNeeds back{"game/skeleton/hairBack/hairBack.json", {"earingsL"}, {}, {}, {}, model.animations};
    // Every skin must exist in both hair files, but its parts are divided: numbers up to
    // kBackHairParts belong to the back, the rest to the front. Part 3 of skin 2 is slot
    // hair002_03.
    for (int s = 1; s <= kHairSkins; ++s) {
        front.skins.push_back(format("hair%02i", s));
        back.skins.push_back(format("hair%02i", s));
        for (int part = 1; part <= kHairParts; ++part)
            (part <= kBackHairParts ? back : front).slots.push_back(format("hair%03i_%02i", s, part));
    }
    // The list copies the three skeletons, so the loop above has to finish filling front and back
    // first.
    std::vector<SkeletonNeeds> all = {model, front, back,
                                      {"game/skeleton/wings/wings.json", {"wingL", "wingR"}, {}, {}, {}, {"aniIdle"}},
                                      {"game/skeleton/fairy/fairy.json", {}, {}, {}, {}, {"aniIdle", "aniaAtion"}},
                                      {"game/skeleton/logo/logo.json", {}, {}, {}, {}, {"aniBegin", "aniIdle"}}};
    for (const char* d : {"flower", "leaves", "butterfly"})
        all.push_back({format("game/skeleton/%s/%s.json", d, d), {}, {}, {}, {}, {"aniClose", "aniOpen"}});
    return all;
}

void checkSkeleton(Checker& c, const SkeletonNeeds& needs) {
    rapidjson::Document doc;
    if (!c.exists(needs.file)) return;  // reported as missing already
    if (!c.parse(needs.file, doc)) return;
    // Skeleton files keep slots and bones as arrays of objects with a "name", while skins, events
    // and animations are objects keyed by name; hence the two lookups. When a whole section is
    // absent, each needed name in it is reported.
    auto named = [&](const char* array, const std::string& name) {
        if (!doc.HasMember(array) || !doc[array].IsArray()) return false;
        for (const auto& v : doc[array].GetArray())
            if (v.HasMember("name") && name == v["name"].GetString()) return true;
        return false;
    };
    auto member = [&](const char* object, const std::string& name) {
        return doc.HasMember(object) && doc[object].IsObject() && doc[object].HasMember(name.c_str());
    };
    for (const std::string& s : needs.slots) if (!named("slots", s)) c.problem(needs.file + " lacks slot " + s);
    for (const std::string& b : needs.bones) if (!named("bones", b)) c.problem(needs.file + " lacks bone " + b);
    for (const std::string& s : needs.skins) if (!member("skins", s)) c.problem(needs.file + " lacks skin " + s);
    for (const std::string& e : needs.events) if (!member("events", e)) c.problem(needs.file + " lacks event " + e);
    for (const std::string& a : needs.animations) if (!member("animations", a)) c.problem(needs.file + " lacks animation " + a);
}

// Region sizes of an atlas, by region name.
std::map<std::string, std::pair<unsigned, unsigned>> regionSizes(Checker& c, const std::string& atlas) {
    std::map<std::string, std::pair<unsigned, unsigned>> sizes;
    std::istringstream in(c.read(atlas));
    std::string line, region;
    while (std::getline(in, line)) {
        unsigned w, h;
        // A colon marks a property line, so names are the unindented lines without one. The page's
        // own size line also matches the scan, because leading blanks in a scanf format may match
        // nothing; it is stored under the page's file name, which no region lookup uses.
        if (!line.empty() && line[0] != ' ' && line.find(':') == std::string::npos) region = line;
        else if (std::sscanf(line.c_str(), "  size: %u, %u", &w, &h) == 2) sizes[region] = {w, h};
    }
    return sizes;
}

// Hair pictures overwrite the pixels of their skin's regions, so each must match its region exactly.
void checkHairRegions(Checker& c) {
    auto front = regionSizes(c, "game/skeleton/hairFront/hairFront.atlas");
    auto back = regionSizes(c, "game/skeleton/hairBack/hairBack.atlas");
    const Category& hair = category(Group::DressUp, "hair");
    for (int n = 1; n <= hair.count; ++n)
        for (int part = 1; part <= kHairParts; ++part) {
            // The region carries the skin's number from hairSkin(n), while the picture's path
            // carries n itself.
            std::string region = format("hair%03i_%02i", hairSkin(n), part);
            // The same split between back and front as in skeletonNeeds(); the two must agree.
            auto& sizes = part <= kBackHairParts ? back : front;
            unsigned w = 0, h = 0;
            // A region the atlas lacks is inserted as 0x0 by operator[] and so counts as a
            // difference. A picture that cannot be read as a PNG is passed over here.
            if (c.pngSize(hairPiecePath(n, part), w, h) && sizes[region] != std::pair{w, h})
                c.problem(hairPiecePath(n, part) + " differs in size from region " + region);
        }
}

// The wings' regions must be exactly as large as the wing pictures, whose pixels replace them.
void checkWingRegions(Checker& c) {
    // The first wing picture sets the size for both regions; the other wings are not measured
    // here.
    unsigned w = 0, h = 0;
    if (!c.pngSize("game/04_dressUp/07_wing/wing/wing001.png", w, h)) return;
    std::string atlas = c.read("game/skeleton/wings/wings.atlas");
    std::string size = format("  size: %u, %u", w, h);
    // The line break ends the name, so a longer name that merely starts with wingL is not taken
    // for it.
    for (const char* region : {"wingL\n", "wingR\n"}) {
        size_t at = atlas.find(region);
        // The region's own size line is the first one after its name. If the wanted text first
        // turns up later, say at wingR while wingL differs, the two positions are unequal and
        // wingL is reported.
        if (at == std::string::npos || atlas.find(size, at) != atlas.find("  size:", at))
            c.problem(std::string("wings atlas region ") + region + " does not match the wing pictures' size");
    }
}

// The node kind the scene code expects behind a name: particle systems, skeletons, the layers it
// uses as touch and drop areas, the countdown label, and sprites for everything else.
std::string expectedKind(const std::string& name) {
    // rfind from position 0 can match only at the start of the name.
    auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    if (starts("Particle_")) return "ParticleObjectData";
    // Tested after the Particle_ prefix, which therefore wins over a later "Model" or "Spine" in
    // the name.
    if (starts("QZSpine_") || name.find("Model") != std::string::npos || name.find("Spine") != std::string::npos)
        return "QZSpineObjectData";
    // The length test keeps size() - 5 from wrapping round on short names. "skirtLayer" is an
    // area, a bare "Layer" is not.
    bool area = name.size() > 5 && name.compare(name.size() - 5, 5, "Layer") == 0;
    // The length of 6 admits "game" plus two characters, such as game01.
    if (area || (starts("game") && name.size() == 6)) return "PanelObjectData";
    if (name == "countdownLabel") return "TextObjectData";
    return "SpriteObjectData";
}

struct LayoutNeeds {
    std::string file;
    std::vector<std::string> nodes;
};

// Lists the nodes each layout must have. Their expected kinds are not stored but derived from the
// names by expectedKind().
std::vector<LayoutNeeds> layoutNeeds() {
    std::vector<LayoutNeeds> all = {
        {"game/json/welcome.json", {"play", "bg_welcome", "QZSpine_logo", "QZSpine_fairy", "Particle_play", "Particle_play01", "Particle_play02"}},
        {"game/json/award.json", {"close", "award002", "countdownLabel"}},
        {"game/json/talk.json", {"welcome_001"}},
        {"game/json/main.json", {"book", "Particle_book"}},
        {"game/json/photo.json", {"return", "left", "right", "delete", "phone", "show", "number", "nowNo", "photo",
                                  "stage01", "stage02", "stage03", "Particle_changeModle"}},
        {"infoDialog/infoDialog.json", {"close", "likeUs", "contactUs", "rateUs"}},
    };
    for (int p = 1; p <= kPrincesses; ++p) {
        // Index 3 is main.json in the list above, counted from 0. A row inserted before it would
        // send these per-princess nodes to another layout.
        for (const char* pattern : {"game%02i", "QZSpine_begin%02i", "Particle_enter%02i", "Particle_modle%02i"})
            all[3].nodes.push_back(format(pattern, p));
        all[3].nodes.push_back(format("talk_modle%03i_001", p));
        LayoutNeeds game{format("game/json/game%02i.json", p),
                         {"bigModel", "smallModel", "smallModel_02", "hairFrontSpine", "hairBackSpine", "skirtLayer",
                          "decorationLayer", "lightLayer", "headLayer", "next", "last", "left", "right", "bg_show",
                          format("QZSpine_bg%02i", p), "QZSpine_stage", "QZSpine_upper", "Particle_next",
                          format("Particle_game%02i", p), "Particle_chageStage"}};
        // Each princess's layout needs these four nodes for each of the numbers 1 to 3, twelve in
        // all.
        for (int i = 1; i <= 3; ++i)
            for (const char* pattern : {"stage%02i", "Particle_changedress%02i", "Particle_changewing%02i", "Particle_show%02i"})
                game.nodes.push_back(format(pattern, i));
        all.push_back(game);
    }
    for (int n = 1; n <= 4; ++n) all.push_back({format("game/json/loading%02i.json", n), {format("loading%02i_bg003", n)}});
    return all;
}

// Every word picture in both languages at one size, so a layout holds whichever the game finds;
// a Chinese form never stands alone, since a player with another language would see nothing.
void checkWordPictures(Checker& c, const std::vector<std::string>& files) {
    for (const WordPicture& picture : wordPictures()) {
        const std::string chinese = kChineseFolder + picture.path;
        c.need(picture.path, "");
        c.need(chinese, "");
        unsigned w = 0, h = 0, chineseW = 0, chineseH = 0;
        // A picture missing in either language was reported just above, so only a readable pair is
        // compared.
        if (!c.pngSize(picture.path, w, h) || !c.pngSize(chinese, chineseW, chineseH)) continue;
        if (w != chineseW || h != chineseH)
            c.problem(chinese + " is " + std::to_string(chineseW) + "x" + std::to_string(chineseH) +
                      ", its English form " + std::to_string(w) + "x" + std::to_string(h));
    }
    // Goes by the files on disk, not the table, so a Chinese picture that wordPictures() does not
    // list must have a counterpart too. Cutting off the folder prefix gives that counterpart's
    // path.
    for (const std::string& rel : files)
        if (rel.starts_with(kChineseFolder)) c.need(rel.substr(std::strlen(kChineseFolder)), rel);
}

}  // namespace

// Returns the number of problems printed, 0 when there were none. A missing folder is reported and
// the remaining checks still run.
int verifyPack(const std::vector<fs::path>& dirs) {
    Checker c(dirs);
    for (const fs::path& dir : dirs) {
        std::printf("assetgen: verifying %s\n", dir.c_str());
        if (!fs::is_directory(dir)) c.problem("no folder " + dir.string());
    }
    for (const std::string& rel : requiredPaths()) c.need(rel, "");
    const std::vector<std::string> files = c.files();
    // Collected in a pass of its own because the files come in name order: a page body.png would
    // otherwise be met before the model.atlas that names it.
    std::set<std::string> atlasPages;
    for (const std::string& rel : files)
        if (fs::path(rel).extension() == ".atlas") addAtlasPages(c, rel, atlasPages);
    // Layout file, then node name, then the node's kind; filled in the loop below and read in the
    // last one.
    std::map<std::string, std::map<std::string, std::string>> layoutKinds;
    for (const std::string& rel : files) {
        std::string ext = fs::path(rel).extension().string();
        if (ext == ".png" && !atlasPages.count(rel)) c.checkOverrideSizes(rel);
        // The file is read by its relative name, so only the copy from the first folder that has
        // it is examined.
        if (ext == ".atlas") checkAtlas(c, rel);
        if (ext == ".plist") checkPlist(c, rel);
        if (ext != ".json") continue;
        rapidjson::Document doc;
        if (!c.parse(rel, doc)) continue;
        if (doc.HasMember("Content") && doc["Content"].IsObject() && doc["Content"].HasMember("Content"))
            checkLayoutFiles(c, doc["Content"]["Content"]["ObjectData"], rel, layoutKinds[rel], true);
        // Texture names are relative to the JSON's own folder.
        if (doc.HasMember("textures") && doc["textures"].IsArray())
            for (const auto& t : doc["textures"].GetArray()) c.need(folderOf(rel) + t.GetString(), rel);
    }
    checkWordPictures(c, files);
    for (const SkeletonNeeds& s : skeletonNeeds()) checkSkeleton(c, s);
    checkWingRegions(c);
    checkHairRegions(c);
    for (const LayoutNeeds& l : layoutNeeds())
        for (const std::string& node : l.nodes) {
            // A layout that does not exist would otherwise add one problem for every node expected
            // of it.
            if (!c.exists(l.file)) continue;
            // A layout that exists but could not be parsed has no recorded kinds, so each of its
            // expected nodes is reported as lacking.
            auto found = layoutKinds[l.file].find(node);
            if (found == layoutKinds[l.file].end()) c.problem(l.file + " lacks node " + node);
            else if (found->second != expectedKind(node))
                c.problem(l.file + ": node " + node + " is a " + found->second + ", the game expects a " + expectedKind(node));
        }
    return c.problems();
}

}  // namespace assetgen
