#pragma once

#include <memory>

#include "runtime/display/BitmapFont.h"

namespace rt::test {

// A bitmap font made by the tests: em 10, line height 12. Every printable ASCII character and U+00E9 is an
// 8 x 8 square of ink 1 right and 2 below the pen, advancing 10; a space advances 5 without ink. 'A' then 'V'
// kern by -2. With a page, every glyph is cut from its top-left 8 x 8 (draw it white to see squares).
inline BitmapFontData tinyFontData(std::string face = "Tiny") {
    BitmapFontData data;
    data.face = std::move(face);
    data.size = 10;
    data.lineHeight = 12;
    data.base = 9;
    data.pageFile = "tiny.png";
    for (char32_t c = 0x21; c < 0x7F; ++c)
        data.chars[c] = {0, 0, 8, 8, 1, 2, 10};
    data.chars[U'\u00E9'] = {0, 0, 8, 8, 1, 2, 10};
    data.chars[U' '] = {0, 0, 0, 0, 0, 0, 5};
    data.kernings[{U'A', U'V'}] = -2;
    return data;
}

inline std::shared_ptr<BitmapFont> tinyFont(std::shared_ptr<Texture> page = nullptr,
                                            std::string face = "Tiny") {
    return std::make_shared<BitmapFont>(tinyFontData(std::move(face)), std::move(page));
}

}  // namespace rt::test
