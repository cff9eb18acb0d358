// ContactSheet.cpp — cells drawn one pass each into the sheet's render texture.
#include "tools/lookbook/ContactSheet.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace lookbook {

namespace {

// Composes a sheet in two steps: a node is drawn alone, scaled and centred, into a texture the
// size of one picture, and that texture is then laid over a tinted ground in the large one. The
// constructor makes both textures and draws the title, add fills cells from the top left by a
// running count, and save writes the large texture. Without both textures add does nothing, so
// callers ask isReady first.
constexpr float kTitleHeight = 44;
constexpr float kCaptionHeight = 22;
constexpr float kPadding = 4;

// Draws into a pass that the caller has already begun on the texture; a label that cannot be made
// is left out.
void drawLabel(engine::RenderTexture* texture, const std::string& text, float size, const engine::Vec2& at) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "", size);
    if (!label) return;
    label->setTextColor(engine::Color4B(60, 40, 70, 255));
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(at);
    texture->visitNode(label);
}

}  // namespace

// Counts below 1 become 1, so nextCell never divides by zero and a category without items still
// gets a one-cell sheet.
ContactSheet::ContactSheet(int columns, int rows, const engine::Size& cell, const std::string& title)
    : _columns(std::max(columns, 1)), _rows(std::max(rows, 1)), _cell(cell) {
    float width = _columns * cell.width, height = _rows * cell.height + kTitleHeight;
    _texture = engine::RenderTexture::create(int(width), int(height));
    if (!_texture) return;
    _picture = engine::RenderTexture::create(int(cell.width - 2 * kPadding),
                                             int(cell.height - 2 * kPadding - kCaptionHeight));
    if (!_picture) return;
    // add places the picture by its centre, so the anchor point has to count and sit in the
    // middle.
    _picture->setIgnoreAnchorPointForPosition(false);
    _picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _texture->beginWithClear(1, 1, 1, 1);
    drawLabel(_texture.get(), title, 26, engine::Vec2(width / 2, height - kTitleHeight / 2));
    _texture->end();
}

ContactSheet::~ContactSheet() = default;

bool ContactSheet::isReady() const { return _texture && _picture; }

engine::Rect ContactSheet::nextCell() {
    // Rows fill from the top although y grows upward: with 3 rows of 280, row 0 starts at 840 -
    // 280 = 560 and row 2 at 0.
    int column = _count % _columns, row = _count / _columns;
    ++_count;
    float top = _rows * _cell.height;  // below the title
    return engine::Rect(column * _cell.width, top - (row + 1) * _cell.height, _cell.width, _cell.height);
}

void ContactSheet::drawBehind(const engine::Rect& cell, const std::string& caption) {
    engine::LayerColor* ground = engine::LayerColor::create(engine::Color4B(236, 228, 244, 255),
                                                            cell.size.width - 2 * kPadding,
                                                            cell.size.height - 2 * kPadding);
    ground->setPosition(cell.origin + engine::Vec2(kPadding, kPadding));
    _texture->visitNode(ground);
    drawLabel(_texture.get(), caption, 15,
              engine::Vec2(cell.getMidX(), cell.origin.y + kPadding + kCaptionHeight / 2));
}

void ContactSheet::add(engine::Node* node, const engine::Rect& region, const std::string& caption) {
    if (!_texture || !_picture || !node || region.size.width <= 0 || region.size.height <= 0) return;
    // Checked before nextCell, which advances the count and would give a place outside the grid.
    if (_count >= _columns * _rows) {
        engine::log("lookbook", "sheet full, %s left out", caption.c_str());
        return;
    }
    engine::Rect cell = nextCell();
    const engine::Size& size = _picture->getContentSize();
    // The smaller ratio lets the region fit both ways: 660 by 1240 into 134 by 250 gives
    // min(0.203, 0.202).
    float scale = std::min(size.width / region.size.width, size.height / region.size.height);
    // Puts the node's origin where the region's centre falls on the middle of the picture.
    engine::Vec2 place(size.width / 2 - region.getMidX() * scale, size.height / 2 - region.getMidY() * scale);

    // Drawn alone into the cell's own texture first, which keeps whatever reaches past the cell.
    engine::Vec2 oldPosition = node->getPosition();
    // Both scales are kept because setScale replaces them with a single value.
    float oldScaleX = node->getScaleX(), oldScaleY = node->getScaleY(), oldRotation = node->getRotation();
    node->setPosition(place);
    node->setScale(scale);
    node->setRotation(0);
    // Cleared to transparent, so the previous cell's picture is gone and the ground shows through
    // around the node.
    _picture->beginWithClear(0, 0, 0, 0);
    _picture->visitNode(node);
    _picture->end();
    node->setPosition(oldPosition);
    node->setScaleX(oldScaleX);
    node->setScaleY(oldScaleY);
    node->setRotation(oldRotation);

    _picture->setPosition(engine::Vec2(cell.getMidX(), cell.origin.y + kPadding + kCaptionHeight + size.height / 2));
    // Begun without a clear, since the sheet already holds the title and the earlier cells.
    _texture->begin();
    drawBehind(cell, caption);
    _texture->visitNode(_picture.get());
    _texture->end();
}

bool ContactSheet::save(const std::string& path) const { return _texture && _texture->saveToFile(path); }

}  // namespace lookbook
