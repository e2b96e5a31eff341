#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace rt {

// A bitmap font as its text .fnt description gives it: metrics in the page's pixels.
struct BitmapFontData {
    struct Char {
        int x = 0, y = 0, width = 0, height = 0;  // on the page
        int xOffset = 0, yOffset = 0, xAdvance = 0;
    };

    std::string face;
    double size = 0;  // the em size the page was drawn at
    double lineHeight = 0;
    double base = 0;
    std::string pageFile;  // page 0, relative to the .fnt file
    std::map<char32_t, Char> chars;
    std::map<std::pair<char32_t, char32_t>, int> kernings;
};

}  // namespace rt
