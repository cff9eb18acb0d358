// Atlas.cpp — the line reader for atlas text and the page texture step that follows it.
#include "skeletal/Atlas.h"

#include "skeletal/Resources.h"

#include "engine/platform/Log.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace skeletal {

// Turns atlas text into pages and regions, then gives each region the page rectangle that texture
// lookups map into. The parser walks the text line by line, filling the atlas directly and
// stopping at the first malformed line, which discards the whole atlas. Textures, when wanted, are
// loaded after parsing and before the rectangles are computed, because a loaded texture replaces
// the page size that the rectangles are divided by. Regions point at pages owned by the same
// atlas, so neither they nor the pointers returned by lookups may outlive it.
void AtlasRegion::pageUV(float s, float t, float& outU, float& outV) const {
    float du = u2 - u, dv = v2 - v;
    switch (degrees) {
        // The rectangle covers the region as it lies on the page, so a quarter turn swaps the
        // axes: here s runs up from v2 to v and t runs right from u to u2. The region's own corner
        // (0, 0) is found at (u, v2).
        case 90:
            outU = u + t * du;
            outV = v2 - s * dv;
            break;
        case 180:
            outU = u2 - s * du;
            outV = v2 - t * dv;
            break;
        // The opposite quarter turn: s runs down and t runs left, so (0, 0) is found at (u2, v).
        case 270:
            outU = u2 - t * du;
            outV = v + s * dv;
            break;
        default:
            outU = u + s * du;
            outV = v + t * dv;
            break;
    }
}

// State carried from one line to the next while reading a single atlas. Parsing does not reset the
// line number or the open page and region, so use a new parser for each text.
class AtlasParser {
public:
    AtlasParser(Atlas& atlas, std::string directory) : _atlas(atlas), _directory(std::move(directory)) {}

    bool parse(const std::string& text, std::string& error) {
        std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a UTF-8 byte order mark
        // The bound is inclusive so that a last line without a newline is still read; text ending
        // in a newline yields one extra blank line, which is harmless.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            ++_lineNumber;
            if (!parseLine(trim(text.substr(start, end - start)))) {
                error = "atlas line " + std::to_string(_lineNumber) + ": " + _error;
                return false;
            }
            start = end + 1;
        }
        // No blank line or further name need follow the last region, so it is stored here.
        finishRegion();
        return true;
    }

private:
    static std::string trim(const std::string& s) {
        std::size_t b = s.find_first_not_of(" \t\r");
        if (b == std::string::npos) return {};
        std::size_t e = s.find_last_not_of(" \t\r");
        return s.substr(b, e - b + 1);
    }

    bool fail(std::string message) {
        _error = std::move(message);
        return false;
    }

    // A blank line closes the page, a line without a colon is a name, and any other line is a
    // property of whatever was named last. The first name after a blank line is a page and the
    // names after it are regions of that page.
    bool parseLine(const std::string& line) {
        if (line.empty()) {
            finishRegion();
            _page = nullptr;
            _expectPage = true;
            return true;
        }
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            finishRegion();
            if (_expectPage || !_page) {
                auto page = std::make_unique<AtlasPage>();
                page->name = line;
                page->path = _directory.empty() ? line : _directory + "/" + line;
                // The page is a separate heap object, so this pointer and those in the regions
                // stay valid while the page list grows.
                _page = page.get();
                _atlas._pages.push_back(std::move(page));
                _expectPage = false;
            } else {
                // Starts from defaults, so nothing set on the previous region leaks into this one.
                _region = AtlasRegion{};
                _region.name = line;
                _region.page = _page;
                _inRegion = true;
                _hasOriginal = false;
            }
            return true;
        }
        // Also reached by a property straight after a blank line, since that line cleared the
        // page.
        if (!_page) return fail("a property before any page name");
        std::string key = trim(line.substr(0, colon));
        if (!splitValues(trim(line.substr(colon + 1)))) return fail("no value for " + key);
        return _inRegion ? regionProperty(key) : pageProperty(key);
    }

    // Splits at commas and trims each part. Empty parts are kept, so "1,,2" gives three values;
    // only a wholly empty value is refused.
    bool splitValues(const std::string& value) {
        _values.clear();
        std::size_t start = 0;
        while (true) {
            std::size_t comma = value.find(',', start);
            _values.push_back(
                trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return !(_values.size() == 1 && _values[0].empty());
    }

    // Reads the first `count` values and ignores extras. On failure `out` may be partly written,
    // so callers return at once.
    bool numbers(const std::string& key, std::size_t count, float* out) {
        if (_values.size() < count) return fail(key + " needs " + std::to_string(count) + " numbers");
        for (std::size_t i = 0; i < count; ++i) {
            const char* begin = _values[i].c_str();
            char* end = nullptr;
            double value = std::strtod(begin, &end);
            // The whole value must be a number: an empty part or "12px" fails. The limit of 1e7
            // keeps the callers' int conversions in range and is below 2^24, so whole numbers
            // survive the conversion to float exactly.
            if (end == begin || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e7)
                return fail("bad number '" + _values[i] + "' in " + key);
            out[i] = float(value);
        }
        return true;
    }

    // The position of a name in the table becomes the enum value, so the table must keep the order
    // of the enum. An unknown name is logged but still returns true, so it does not stop the
    // parse.
    template <class Enum, std::size_t N>
    bool enumValue(const std::string& key, const std::string& text, const char* const (&names)[N],
                   Enum& out) {
        for (std::size_t i = 0; i < N; ++i) {
            if (text == names[i]) {
                out = static_cast<Enum>(i);
                return true;
            }
        }
        engine::log("skeletal", "atlas line %d: unknown %s '%s', keeping the default", _lineNumber,
                    key.c_str(), text.c_str());
        return true;
    }

    bool pageProperty(const std::string& key) {
        static const char* const formats[] = {"Alpha",    "Intensity", "LuminanceAlpha", "RGB565",
                                              "RGBA4444", "RGB888",    "RGBA8888"};
        static const char* const filters[] = {"Nearest",
                                              "Linear",
                                              "MipMap",
                                              "MipMapNearestNearest",
                                              "MipMapLinearNearest",
                                              "MipMapNearestLinear",
                                              "MipMapLinearLinear"};
        if (key == "size") {
            float size[2];
            if (!numbers(key, 2, size)) return false;
            if (size[0] < 0 || size[1] < 0) return fail("negative page size");
            _page->width = int(size[0]);
            _page->height = int(size[1]);
        } else if (key == "format") {
            return enumValue(key, _values[0], formats, _page->format);
        } else if (key == "filter") {
            if (_values.size() < 2) return fail("filter needs two values");
            return enumValue(key, _values[0], filters, _page->minFilter) &&
                   enumValue(key, _values[1], filters, _page->magFilter);
        } else if (key == "repeat") {
            const std::string& r = _values[0];
            // Any value other than x, y or xy turns both repeats off.
            _page->repeatX = r == "x" || r == "xy";
            _page->repeatY = r == "y" || r == "xy";
        } else if (key == "pma") {
            _page->premultipliedAlpha = _values[0] == "true";
        } else {
            engine::log("skeletal", "atlas line %d: unknown page property '%s', ignored", _lineNumber,
                        key.c_str());
        }
        return true;
    }

    bool regionProperty(const std::string& key) {
        float n[4];
        if (key == "rotate") {
            const std::string& r = _values[0];
            if (r == "true") {
                _region.degrees = 90;
            } else if (r == "false") {
                _region.degrees = 0;
            } else {
                if (!numbers(key, 1, n)) return false;
                int degrees = int(n[0]);
                // Refuses fractions such as 90.5 as well as whole numbers off the quarter turns;
                // -90 and 360 pass the remainder test, hence the range checks.
                if (float(degrees) != n[0] || degrees % 90 != 0 || degrees < 0 || degrees > 270)
                    return fail("rotate must be true, false, 0, 90, 180 or 270");
                _region.degrees = degrees;
            }
        } else if (key == "xy") {
            if (!numbers(key, 2, n)) return false;
            _region.x = int(n[0]);
            _region.y = int(n[1]);
        } else if (key == "size") {
            if (!numbers(key, 2, n)) return false;
            if (n[0] < 0 || n[1] < 0) return fail("negative region size");
            _region.width = n[0];
            _region.height = n[1];
        } else if (key == "bounds") {  // 4.x: xy and size on one line
            if (!numbers(key, 4, n)) return false;
            if (n[2] < 0 || n[3] < 0) return fail("negative region size");
            _region.x = int(n[0]);
            _region.y = int(n[1]);
            _region.width = n[2];
            _region.height = n[3];
        } else if (key == "orig") {
            if (!numbers(key, 2, n)) return false;
            _region.originalWidth = n[0];
            _region.originalHeight = n[1];
            _hasOriginal = true;
        } else if (key == "offset") {
            if (!numbers(key, 2, n)) return false;
            _region.offsetX = n[0];
            _region.offsetY = n[1];
        } else if (key == "offsets") {  // 4.x: offset and orig on one line
            if (!numbers(key, 4, n)) return false;
            _region.offsetX = n[0];
            _region.offsetY = n[1];
            _region.originalWidth = n[2];
            _region.originalHeight = n[3];
            _hasOriginal = true;
        } else if (key == "index") {
            if (!numbers(key, 1, n)) return false;
            _region.index = int(n[0]);
        } else if (key != "split" && key != "pad") {
            engine::log("skeletal", "atlas line %d: unknown region property '%s', ignored", _lineNumber,
                        key.c_str());
        }
        return true;
    }

    // Stores the open region, or does nothing when none is open, so every place that may end a
    // region can call it.
    void finishRegion() {
        if (!_inRegion) return;
        // Decided only now because the original size may come before or after the size. A region
        // of 40 by 20 with neither "orig" nor "offsets" gets an original size of 40 by 20.
        if (!_hasOriginal) {
            _region.originalWidth = _region.width;
            _region.originalHeight = _region.height;
        }
        _atlas._regions.push_back(std::move(_region));
        _inRegion = false;
    }

    Atlas& _atlas;
    std::string _directory;
    AtlasPage* _page = nullptr;  // the page being read, owned by the atlas
    AtlasRegion _region;
    bool _inRegion = false, _hasOriginal = false, _expectPage = true;
    int _lineNumber = 0;
    std::vector<std::string> _values;
    std::string _error;
};

namespace {

// Width and height are those of the unrotated region, so quarter turns swap them on the page. A 40
// by 20 region turned 90 at (10, 30) on a 100 by 200 page covers 20 by 40 pixels: u 0.10, v 0.15,
// u2 0.30, v2 0.35.
void computeUVs(AtlasRegion& region) {
    const AtlasPage& page = *region.page;
    bool quarterTurn = region.degrees == 90 || region.degrees == 270;
    float footprintWidth = quarterTurn ? region.height : region.width;
    float footprintHeight = quarterTurn ? region.width : region.height;
    // A page without a positive size divides by 1, which avoids division by zero and leaves the
    // coordinates in pixels.
    float w = page.width > 0 ? float(page.width) : 1.f, h = page.height > 0 ? float(page.height) : 1.f;
    region.u = float(region.x) / w;
    region.v = float(region.y) / h;
    region.u2 = (float(region.x) + footprintWidth) / w;
    region.v2 = (float(region.y) + footprintHeight) / h;
}

}  // namespace

std::unique_ptr<Atlas> Atlas::createFromText(const std::string& text, const std::string& directory,
                                             bool loadTextures, std::string& error) {
    std::unique_ptr<Atlas> atlas(new Atlas());
    AtlasParser parser(*atlas, directory);
    if (!parser.parse(text, error)) return nullptr;
    if (atlas->_pages.empty()) {
        error = "atlas has no pages";
        return nullptr;
    }
    if (loadTextures) {
        for (auto& page : atlas->_pages) {
            page->texture = loadPageTexture(page->path);
            // A missing texture is not an error: the page keeps the size given in the text and
            // loading goes on.
            if (page->texture) {
                page->width = page->texture->getPixelsWide();
                page->height = page->texture->getPixelsHigh();
            } else {
                engine::log("skeletal", "no texture for atlas page %s, its regions draw nothing",
                            page->path.c_str());
            }
        }
    }
    for (AtlasRegion& region : atlas->_regions) computeUVs(region);
    return atlas;
}

std::unique_ptr<Atlas> Atlas::createFromFile(const std::string& path, bool loadTextures, std::string& error) {
    std::string text;
    if (!readSkeletalFile(path, text)) {
        error = "cannot read atlas " + path;
        return nullptr;
    }
    std::size_t slash = path.rfind('/');
    // Page names are resolved beside the atlas file: "a/b/c.atlas" gives "a/b". Without a slash
    // the directory is empty and page names are used as they stand.
    std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    auto atlas = createFromText(text, directory, loadTextures, error);
    if (!atlas) error = path + ": " + error;
    return atlas;
}

// Linear search returning the first match in file order, whatever its index.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& region : _regions)
        if (region.name == name) return &region;
    return nullptr;
}

// Both must match: a known name with another index gives null.
const AtlasRegion* Atlas::findRegion(const std::string& name, int index) const {
    for (const AtlasRegion& region : _regions)
        if (region.name == name && region.index == index) return &region;
    return nullptr;
}

}  // namespace skeletal
