// ContactSheet.h — a picture of many small cells, drawn with the engine into a render texture:
// each cell shows a region of a node (visited as if it stood alone) over a light ground, with a
// caption under it; a title runs across the top. The lookbook writes one per category.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

#include <string>

namespace engine {
class Node;
class RenderTexture;
}  // namespace engine

namespace lookbook {

class ContactSheet {
public:
    // `cell` in pixels, the caption strip included. Fails (isReady false) when GL cannot make it.
    ContactSheet(int columns, int rows, const engine::Size& cell, const std::string& title);
    ~ContactSheet();
    ContactSheet(const ContactSheet&) = delete;
    ContactSheet& operator=(const ContactSheet&) = delete;

    bool isReady() const;
    // Fits `region` (in the node's own space) into the next cell. The node's place and scale are
    // put back afterwards.
    void add(engine::Node* node, const engine::Rect& region, const std::string& caption);
    // Writes a PNG; false (logged) when it cannot.
    bool save(const std::string& path) const;

private:
    engine::Rect nextCell();
    void drawBehind(const engine::Rect& cell, const std::string& caption);

    int _columns, _rows, _count = 0;
    engine::Size _cell;
    engine::RefPtr<engine::RenderTexture> _texture;
    engine::RefPtr<engine::RenderTexture> _picture;  // one cell's picture, drawn into the sheet
};

}  // namespace lookbook
