// UiJobs.cpp — writes every interface picture without words: the buttons the scenes and
// components name (with pressed, opened and on/off variants), the layouts' own pictures, frames,
// icons, highlights, numbers, backgrounds and the particle textures (WordPictures.cpp has the rest).
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/UiArt.h"
#include "tools/assetgen/UiPaths.h"

#include <map>
#include <string>

namespace assetgen {

namespace ui {

const char* background(const char* theme) {
    // The table is built on the first call and never changed afterwards, so the c_str() pointers
    // handed out below do not dangle.
    static const std::map<std::string, std::string> paths = [] {
        std::map<std::string, std::string> m;
        for (const char* t : {"welcome", "main", "game01", "game02", "game03", "stage01", "stage02", "stage03", "show",
                              "loading01", "loading02", "loading03", "loading04"})
            m[t] = format("game/05_UI/bg/%s.png", t);
        return m;
    }();
    // An unknown theme gets the map's first entry. The map sorts its keys, so that is game01 and
    // not welcome, the first name in the list above.
    auto it = paths.find(theme);
    return it == paths.end() ? paths.begin()->second.c_str() : it->second.c_str();
}

// Picks the path by a number counted from 1: n = 2 reads index 1, emblem02.png. A number outside 1
// to 4, such as 0 or 7, falls back to index 3, emblem04.png.
const char* loadingEmblem(int n) {
    static const std::string paths[] = {format("game/05_UI/loading/emblem%02i.png", 1), format("game/05_UI/loading/emblem%02i.png", 2),
                                        format("game/05_UI/loading/emblem%02i.png", 3), format("game/05_UI/loading/emblem%02i.png", 4)};
    return paths[(n < 1 || n > 4) ? 3 : n - 1].c_str();
}

}  // namespace ui

namespace {

using ui::kPink, ui::kViolet, ui::kBlue, ui::kGreen, ui::kGold, ui::kRed;

// Each table row gives two files, a normal and a pressed one. On and off, or closed and opened,
// are rows of their own, so each of those states has a pressed picture too.
void buttons(Pack& pack) {
    // The path is a stem without ".png", because the loop appends either ".png" or "_selected.png"
    // to it.
    struct B { const char* path; Glyph glyph; Color color; int size; };
    const B list[] = {
        {"button/menu", Glyph::Menu, kPink, 110},       {"button/menu_opened", Glyph::MenuOpen, kPink, 110},
        {"button/return", Glyph::Home, kViolet, 100},   {"button/music_on", Glyph::MusicOn, kBlue, 100},
        {"button/music_off", Glyph::MusicOff, kBlue, 100}, {"button/music_def_on", Glyph::MusicOn, kBlue, 100},
        {"button/music_def_off", Glyph::MusicOff, kBlue, 100}, {"button/rate", Glyph::Star, kGold, 100},
        {"button/award", Glyph::Trophy, kGold, 100},    {"button/moregame", Glyph::Grid, kGreen, 100},
        {"button/home", Glyph::Home, kViolet, 100},     {"button/reset", Glyph::Reset, kGreen, 100},
        {"button/camera", Glyph::Camera, kPink, 100},   {"button/forParents", Glyph::Lock, kBlue, 100},
        {"button/crown", Glyph::Crown, kGold, 130},     {"button/info", Glyph::Info, kViolet, 100},
        {"button/sound_on", Glyph::SoundOn, kBlue, 100}, {"button/sound_off", Glyph::SoundOff, kBlue, 100},
        {"button/snapshot/close", Glyph::Close, kRed, 90}, {"button/snapshot/contest", Glyph::Trophy, kGold, 120},
        {"button/snapshot/email", Glyph::Mail, kBlue, 120}, {"button/snapshot/facebook", Glyph::Share, kViolet, 120},
        {"game/05_UI/button/next", Glyph::Next, kGreen, 110}, {"game/05_UI/button/last", Glyph::Last, kGreen, 110},
        {"game/05_UI/button/left", Glyph::Last, kPink, 100}, {"game/05_UI/button/right", Glyph::Next, kPink, 100},
        {"game/05_UI/button/book", Glyph::Book, kViolet, 130}, {"game/05_UI/button/back", Glyph::Back, kViolet, 100},
        {"game/05_UI/button/delete", Glyph::Trash, kRed, 100}, {"game/05_UI/button/phone", Glyph::Phone, kBlue, 100},
        {"game/05_UI/button/show", Glyph::Trophy, kGold, 100}, {"game/05_UI/button/close", Glyph::Close, kRed, 90},
        {"infoDialog/close", Glyph::Close, kRed, 90},
    };
    // "button/menu" becomes button/menu.png and button/menu_selected.png. Stems under
    // game/05_UI/button repeat constants such as ui::kNext by hand; if one side is renamed alone,
    // layouts using the constant name a picture that is not written.
    for (const B& b : list) {
        pack.writePng(std::string(b.path) + ".png", drawButton(b.glyph, b.color, b.size, false));
        pack.writePng(std::string(b.path) + "_selected.png", drawButton(b.glyph, b.color, b.size, true));
    }
    // Play stands outside the table because ui::kPlay already ends in ".png", which the loop would
    // append a second time.
    pack.writePng(ui::kPlay, drawButton(Glyph::Play, kPink, 230, false));
    pack.writePng("game/05_UI/button/play_selected.png", drawButton(Glyph::Play, kPink, 230, true));
    // The dialogs' captions are Chinese labels of their layouts, drawn by the game's CJK font.
    pack.writePng(ui::kAwardGo, drawTextButton("", kPink, 240, 96));
    pack.writePng(ui::kLikeUs, drawTextButton("", kBlue, 300, 96));
    pack.writePng(ui::kContactUs, drawTextButton("", kViolet, 300, 96));
    pack.writePng(ui::kRateUs, drawTextButton("", kGold, 300, 96));
}

void panels(Pack& pack) {
    pack.writePng(ui::kAwardPanel, drawPanel(600, 560, kGold, nullptr));
    pack.writePng(ui::kInfoPanel, drawPanel(600, 620, kViolet, nullptr));
    // The number plate is a text button with an empty caption.
    pack.writePng(ui::kNumberPlate, drawTextButton("", kViolet, 200, 110));
    Canvas pedestal(260, 90);
    // The ellipse spans 8 to 252 across and 9 to 81 down, which leaves room inside the 260x90
    // canvas for its outline.
    paintShape(pedestal.cr(), [](cairo_t* g) { ellipsePath(g, 130, 45, 122, 36); }, {rgb(0xfff0fa), rgb(0xf0c0e0), 5, true, true});
    pack.writePng(ui::kPedestal, pedestal);
    Canvas frame(700, 1180);
    // The line is 16 wide and centred on a path 12 inside the canvas, so it covers 4 to 20 from
    // each edge and is not cut off. Nothing fills the middle.
    strokeLine(frame.cr(), [](cairo_t* g) { roundRectPath(g, 12, 12, 676, 1156, 40); }, rgb(0xffd54a), 16);
    pack.writePng(ui::kPhotoFrame, frame);
    // The photo layer's background and its camera flash.
    Canvas bg(720, 1280);
    paintShape(bg.cr(), [](cairo_t* g) { roundRectPath(g, 8, 8, 704, 1264, 36); }, {rgb(0xfff3fb), rgb(0xffd6ee), 8, true, false});
    strokeLine(bg.cr(), [](cairo_t* g) { roundRectPath(g, 26, 26, 668, 1228, 28); }, kPink, 5);
    pack.writePng("snapshotBg.png", bg);
    // One flat colour looks the same at any scale, so 16x16 is enough.
    Canvas flash(16, 16);
    cairo_set_source_rgb(flash.cr(), 1, 1, 1);
    cairo_paint(flash.cr());
    pack.writePng("snapshotEffect.png", flash);
    pack.writePng("base/none.png", Canvas(4, 4));
    pack.writePng("appIcon002.png", drawAppIcon(120));
}

void gameUi(Pack& pack) {
    for (int g = 1; g <= 3; ++g) pack.writePng(format("game/05_UI/frame/frame%03i.png", g), drawFrame(g));
    pack.writePng("game/05_UI/choose.png", drawHighlight(1));
    pack.writePng("game/05_UI/choose02.png", drawHighlight(2));
    pack.writePng("game/05_UI/choose03.png", drawHighlight(3));
    for (int n = 1; n <= 9; ++n) pack.writePng(format("game/05_UI/photo/number%02i.png", n), drawNumber(n));
    // The category's enum value is raised by one for the icon's group number: value 0 draws with
    // group 1.
    for (const Category& c : categories()) pack.writePng(iconPath(c), drawCategoryIcon(c.key, int(c.group) + 1));
    // These four numbers are exactly the ones loadingEmblem() maps to separate files; a fifth
    // would overwrite emblem04.png.
    for (int n = 1; n <= 4; ++n) pack.writePng(ui::loadingEmblem(n), drawEmblem(n, 200));
}

// The shapes are white so that an emitter's colour can tint them freely.
void particleTextures(Pack& pack) {
    Canvas star(64, 64), dot(32, 32), heart(48, 48), petal(48, 48), leaf(48, 48);
    drawSparkle(star.cr(), 32, 32, 30, rgb(0xffffff));
    // Opacity falls evenly from the centre to radius 16, so it is half at 8 pixels. The corners
    // lie beyond that radius and take the last stop, fully transparent.
    cairo_pattern_t* glow = cairo_pattern_create_radial(16, 16, 0, 16, 16, 16);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(dot.cr(), glow);
    cairo_paint(dot.cr());
    // The context holds its own reference to the pattern; this call releases only the one the
    // create call returned.
    cairo_pattern_destroy(glow);
    heartPath(heart.cr(), 24, 27, 40);
    cairo_set_source_rgb(heart.cr(), 1, 1, 1);
    cairo_fill(heart.cr());
    smoothClosed(petal.cr(), {{24, 4}, {40, 24}, {24, 44}, {8, 24}});
    cairo_set_source_rgb(petal.cr(), 1, 1, 1);
    cairo_fill(petal.cr());
    // A pointed leaf with a grey vein, which the emitter's colour tints a darker green.
    smoothClosed(leaf.cr(), {{24, 2}, {38, 18}, {34, 36}, {24, 46}, {14, 36}, {10, 18}});
    cairo_set_source_rgb(leaf.cr(), 1, 1, 1);
    cairo_fill(leaf.cr());
    // Stroked after the fill so that it lies on top. Its grey is 140 of 255, so tinting leaves the
    // vein at about 55% of the leaf's brightness.
    strokeLine(leaf.cr(), [](cairo_t* g) { cairo_move_to(g, 24, 8); cairo_line_to(g, 24, 44); }, rgb(0x8c8c8c), 2.5);
    pack.writePng(ui::kParticleStar, star);
    pack.writePng(ui::kParticleDot, dot);
    pack.writePng(ui::kParticleHeart, heart);
    pack.writePng(ui::kParticlePetal, petal);
    pack.writePng(ui::kParticleLeaf, leaf);
}

}  // namespace

// The jobs capture the pack by reference and run after this function returns, so the caller must
// keep it alive until the last one is done.
void addUiJobs(Pack& pack, std::vector<Job>& jobs) {
    jobs.push_back({"ui: buttons", [&pack] { buttons(pack); }});
    jobs.push_back({"ui: panels", [&pack] { panels(pack); }});
    jobs.push_back({"ui: game", [&pack] { gameUi(pack); }});
    jobs.push_back({"ui: particle textures", [&pack] { particleTextures(pack); }});
    // Each theme is captured by value, as a pointer to a literal that outlives the loop. The list
    // must match the one in ui::background(): a theme missing there would be written over game01's
    // picture.
    for (const char* theme : {"welcome", "main", "game01", "game02", "game03", "stage01", "stage02", "stage03", "show",
                              "loading01", "loading02", "loading03", "loading04"})
        jobs.push_back({std::string("ui: background ") + theme, [&pack, theme] { pack.writePng(ui::background(theme), drawBackground(theme)); }});
}

}  // namespace assetgen
