// Manifest.cpp — manifest.txt (every written path, sorted), the contact sheet of all
// thumbnails, and the clean-up of a previous run's files.
#include "tools/assetgen/Generators.h"

#include "tools/assetgen/Paint.h"

#include <fstream>
#include <string>

namespace assetgen {

// The manifest lists itself too, so removePreviousPack deletes it along with the files it names.
void writeManifest(Pack& pack) {
    std::vector<std::string> files = pack.written();
    files.push_back("manifest.txt");
    std::sort(files.begin(), files.end());
    std::string text;
    for (const std::string& f : files) text += f + "\n";
    pack.writeText("manifest.txt", text);
}

// Thumbnails are read back from disk, so this must run after they have been written.
void writeContactSheet(Pack& pack) {
    std::vector<std::string> thumbs;
    for (const std::string& f : pack.written())
        if (f.find("/thum/") != std::string::npos || f.find("/icon/") != std::string::npos) thumbs.push_back(f);
    constexpr int cell = 64, columns = 40;
    // Rounds up, so 41 thumbnails take 2 rows; the max below keeps one row when there are none.
    int rows = int((thumbs.size() + columns - 1) / columns);
    Canvas sheet(columns * cell, std::max(1, rows) * cell);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.97, 0.95, 1.0);
    cairo_paint(cr);
    for (size_t i = 0; i < thumbs.size(); ++i) {
        Canvas thumb = Canvas::load(pack.full(thumbs[i]));
        // Fits the longer side into 60 pixels, leaving a 2-pixel margin: a 120 x 80 picture is
        // scaled by 0.5 to 60 x 40.
        double scale = double(cell - 4) / std::max(thumb.width(), thumb.height());
        cairo_save(cr);
        cairo_translate(cr, double(i % columns) * cell + 2, double(i / columns) * cell + 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, thumb.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    pack.writePng("contact-sheet.png", sheet);
}

// Without a manifest the loop never runs and nothing is deleted. Removal errors are swallowed, so
// a file that is already gone doesn't stop the rest.
void removePreviousPack(const std::filesystem::path& dir) {
    std::ifstream manifest(dir / "manifest.txt");
    std::string line;
    std::error_code ignored;
    while (std::getline(manifest, line))
        if (!line.empty() && line.find("..") == std::string::npos && line[0] != '/') std::filesystem::remove(dir / line, ignored);
}

}  // namespace assetgen
