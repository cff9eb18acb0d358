// LabelUtf8.h — UTF-8 text of labels to code points. Text comes from layout files and the game's
// tables, so bytes that are not well-formed UTF-8 are skipped rather than trusted.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Code points of `text`; stray, overlong, truncated and surrogate sequences are dropped.
std::u32string decodeUtf8(std::string_view text);

}  // namespace engine
