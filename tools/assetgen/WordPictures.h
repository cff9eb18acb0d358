// WordPictures.h — the pictures with words in them: the speech bubbles and the loading pill.
// Each is written twice at one size: in English at its path, and in Chinese at the same path
// below "zh-cn/", the folder the game searches first when it speaks Chinese. The pack check asks
// for both forms.
#pragma once

#include "tools/assetgen/Canvas.h"

#include <string>
#include <vector>

namespace assetgen {

inline constexpr const char* kChineseFolder = "zh-cn/";

struct WordPicture {
    enum class Shape { Bubble, Pill };
    std::string path;
    const char* english;
    const char* chinese;
    Shape shape;
    Color color;
    int width, height;
    double tailTip = 0.22;  // a bubble's: where its tail points, as a share of the width
};

const std::vector<WordPicture>& wordPictures();

}  // namespace assetgen
