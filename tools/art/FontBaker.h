#pragma once

#include "tools/art/Catalog.h"
#include "tools/art/Raster.h"

#include <map>
#include <string>
#include <vector>

namespace art {

// Renders a bitmap font (white glyphs on one PNG page) and its text .fnt description.
class FontBaker {
  public:
    struct Placed {
        int x, y, width, height, xoffset, yoffset, xadvance;
    };
    struct Result {
        Raster page;
        std::string fnt;
        std::map<char32_t, Placed> glyphs;  // as written to the .fnt
        int lineHeight = 0;
        int missingGlyphs = 0;  // code points the source font lacks
    };
    // Sets text with the baked glyphs, white on the page's transparent ground, as the game would.
    static Raster sample(const Result& font, const std::vector<std::string>& lines);
    // pngName is the page's file name as the .fnt refers to it.
    static Result bake(const BitmapFontEntry& font, const std::string& fontFolder, double ratio,
                       const std::string& pngName);
};

}  // namespace art
