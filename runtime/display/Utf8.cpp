#include "runtime/display/Utf8.h"

namespace rt {

namespace {

struct Lead {
    int length;
    char32_t min;  // smallest code point this length may encode (longer forms are overlong)
    unsigned char mask;
};

// Length, lowest allowed value and payload mask by the lead byte's high bits.
constexpr Lead leadOf(unsigned char b) {
    if (b < 0x80) return {1, 0, 0x7F};
    if ((b & 0xE0) == 0xC0) return {2, 0x80, 0x1F};
    if ((b & 0xF0) == 0xE0) return {3, 0x800, 0x0F};
    if ((b & 0xF8) == 0xF0) return {4, 0x10000, 0x07};
    return {0, 0, 0};
}

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        Lead lead = leadOf(b);
        if (lead.length == 0 || i + lead.length > text.size()) {
            out.push_back(replacementCharacter);
            ++i;
            continue;
        }
        char32_t cp = b & lead.mask;
        bool ok = true;
        for (int k = 1; k < lead.length && ok; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            ok = isContinuation(c);
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok || cp < lead.min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(replacementCharacter);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += lead.length;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = replacementCharacter;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string dropLastCodePoint(std::string_view text) {
    if (text.empty()) return {};
    std::size_t end = text.size() - 1;
    // Back over at most three continuation bytes to the lead byte.
    std::size_t start = end;
    while (start > 0 && end - start < 3 && isContinuation(static_cast<unsigned char>(text[start])))
        --start;
    Lead lead = leadOf(static_cast<unsigned char>(text[start]));
    // Only a well-formed tail goes whole (it decodes to one code point); an ill-formed one decodes to one
    // U+FFFD per byte, so it loses one byte.
    if (lead.length != int(text.size() - start) || decodeUtf8(text.substr(start)).size() != 1) start = end;
    return std::string(text.substr(0, start));
}

}  // namespace rt
