#pragma once

#include <string>
#include <string_view>

namespace rt {

// Code points of UTF-8 text. Each byte of an ill-formed sequence (stray continuation byte, overlong form,
// surrogate, beyond U+10FFFF, cut short) becomes one U+FFFD.
std::u32string decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t codePoint);
// The text without its last code point (a whole multi-byte sequence at once).
std::string dropLastCodePoint(std::string_view text);

inline constexpr char32_t replacementCharacter = 0xFFFD;

}  // namespace rt
