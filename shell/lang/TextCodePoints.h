#pragma once

#include <set>
#include <span>
#include <string_view>

namespace bm {

// The characters the game's fonts must draw: every text of the six language tables plus the texts
// that are shown as written in every language. The art tool builds the bitmap fonts from this.
class TextCodePoints {
  public:
    TextCodePoints() = delete;

    // Texts shown unchanged in every language (status lines, praise words, rival names, prefixes,
    // and the characters of numbers, counters and times).
    static std::span<const std::string_view> literalTexts();
    // Every code point those texts use. Line breaks are layout, not glyphs, and are left out; a byte
    // that is not valid UTF-8 shows up as U+FFFD.
    static std::set<char32_t> all();
};

}  // namespace bm
