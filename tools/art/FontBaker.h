#pragma once

#include "tools/art/Catalog.h"
#include "tools/art/Raster.h"

#include <string>

namespace art {

// Renders a bitmap font (white glyphs on one PNG page) and its text .fnt description.
class FontBaker {
  public:
    struct Result {
        Raster page;
        std::string fnt;
        int missingGlyphs = 0;  // code points the source font lacks
    };
    // pngName is the page's file name as the .fnt refers to it.
    static Result bake(const BitmapFontEntry& font, const std::string& fontFolder, double ratio,
                       const std::string& pngName);
};

}  // namespace art
