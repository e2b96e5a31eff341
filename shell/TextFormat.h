#pragma once

#include <cstdint>
#include <string>

namespace bm {

enum class TextAlign { CENTRE, LEFT };

// One named text style: vertical alignment is always centred, so only the horizontal one is kept.
struct TextFormat {
    std::string font;
    int size = 0;              // full-size pixels; a label multiplies it by the resolution ratio
    std::uint32_t colour = 0;  // 24-bit RGB
    TextAlign align = TextAlign::CENTRE;

    bool operator==(const TextFormat&) const = default;
};

}  // namespace bm
