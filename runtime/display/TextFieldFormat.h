#pragma once

#include <cstdint>
#include <string>

#include "runtime/display/Align.h"

namespace rt {

// How a text field draws its text.
struct TextFieldFormat {
    std::string font = "Ubuntu Light";  // a bitmap face or an outline face (FontRegistry)
    double size = 12;                   // em size in the field's own units
    std::uint32_t color = 0xffffff;     // 0xRRGGBB, multiplies the (white) glyphs
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;

    bool operator==(const TextFieldFormat&) const = default;
};

}  // namespace rt
