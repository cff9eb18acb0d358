// LabelLayout.h — where the characters of a label go: lines broken at "\n" and, within a wrap
// width, after spaces and around CJK characters (which wrap one by one), a word longer than the
// width broken anywhere; lines aligned horizontally and the block vertically in the label's
// area; closing punctuation never starts a wrapped line. Pure arithmetic on advances; the label
// turns the result into quads.
#pragma once

#include "engine/math/Geometry.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// The engine's numbering: horizontal 0 left, 1 centre, 2 right; vertical 0 top, 1 centre, 2 bottom.
enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct LabelLayoutInput {
    const std::u32string* text = nullptr;
    std::vector<float> advances;       // per character: how far the pen moves
    std::vector<float> kerningBefore;  // per character: added when it follows another on its line
    float lineHeight = 0;
    float wrapWidth = 0;  // 0: lines break only at "\n"
    Size dimensions;      // a zero side is sized by the text
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
};

struct LabelLayoutResult {
    struct Placed {
        std::size_t index;  // into the text
        Vec2 pen;           // pen x and the top of the character's line, node space (y up)
    };
    std::vector<Placed> placed;  // every character on a line, in text order
    Size contentSize;
    int lineCount = 0;
};

LabelLayoutResult layOutLabel(const LabelLayoutInput& input);

// Characters a line may break before and after without a space (Han, kana, Hangul, full-width forms).
bool isLineBreakingCJK(char32_t character);

}  // namespace engine
