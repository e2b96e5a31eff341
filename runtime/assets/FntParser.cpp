/*
 * Builds bitmap font data from text, one line at a time: each line is split into a tag and a map
 * of fields, and the tag decides which fields are read as whole numbers and stored. A bad char or
 * kerning line is noted and skipped, but a common line without a usable line height ends the
 * parse. What a font can't do without is checked after the last line, so the order of the lines
 * hardly matters.
 */
#include "runtime/assets/FntParser.h"

#include <spdlog/fmt/fmt.h>

#include <charconv>
#include <cmath>
#include <map>

namespace rt {

namespace {

using Fields = std::map<std::string, std::string, std::less<>>;

// "tag key=value key="quoted value" ..." -> tag and fields.
std::string_view splitLine(std::string_view line, Fields& fields) {
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
    };
    skipSpace();
    std::size_t tagStart = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        ++i;
    std::string_view tag = line.substr(tagStart, i - tagStart);
    while (i < line.size()) {
        skipSpace();
        std::size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        std::string key(line.substr(keyStart, i - keyStart));
        // A word without '=' is kept with an empty value. In "a =5" the key a therefore gets "",
        // and the 5 is dropped because its own key is empty.
        if (i >= line.size() || line[i] != '=') {
            if (!key.empty()) fields[key] = "";
            continue;
        }
        ++i;  // '='
        std::string value;
        if (i < line.size() && line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line; close is then the line's size, and the
            // min below keeps i from passing it.
            if (close == std::string_view::npos) close = line.size();
            value = line.substr(i + 1, close - i - 1);
            i = std::min(line.size(), close + 1);
        } else {
            std::size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        if (!key.empty()) fields[key] = std::move(value);
    }
    return tag;
}

// None when absent, not a whole number, or beyond the int range (from_chars refuses it rather than wrap).
std::optional<int> integer(const Fields& fields, std::string_view key) {
    auto it = fields.find(key);
    if (it == fields.end()) return std::nullopt;
    int v = 0;
    const std::string& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end test refuses a number with anything after it, such as 12.5 or 12px. An empty value
    // already fails in from_chars.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

FntParser::Result FntParser::parse(std::string_view text) {
    Result result;
    BitmapFontData font;
    bool haveCommon = false, havePage = false;
    int lineNumber = 0;
    std::size_t start = 0;
    // With <= an empty text, or one ending in a newline, gives a last empty line, whose empty tag
    // matches nothing. The step to end + 1 then passes the size and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;

        Fields f;
        std::string_view tag = splitLine(line, f);
        if (tag == "info") {
            if (auto it = f.find("face"); it != f.end()) font.face = it->second;
            // Made a double before abs, because the lowest int has no positive int counterpart.
            if (auto size = integer(f, "size")) font.size = std::abs(double(*size));  // negative: cell height
        } else if (tag == "common") {
            auto lineHeight = integer(f, "lineHeight");
            auto base = integer(f, "base");
            if (!lineHeight || *lineHeight <= 0) {
                result.error = fmt::format("line {}: common has no valid lineHeight", lineNumber);
                return result;
            }
            font.lineHeight = double(*lineHeight);
            font.base = base ? double(*base) : font.lineHeight;
            haveCommon = true;
        } else if (tag == "page") {
            auto id = integer(f, "id");
            auto file = f.find("file");
            // A page 0 without a file is not reported here: havePage stays false, and the check
            // after the loop refuses the font unless another page 0 line names one.
            if (id && *id == 0 && file != f.end() && !file->second.empty()) {
                font.pageFile = file->second;
                havePage = true;
            } else if (!id || *id != 0) {
                result.problems.push_back(fmt::format("line {}: only page 0 is used", lineNumber));
            }
        } else if (tag == "char") {
            auto id = integer(f, "id");
            auto x = integer(f, "x"), y = integer(f, "y"), w = integer(f, "width"), h = integer(f, "height");
            auto xo = integer(f, "xoffset"), yo = integer(f, "yoffset"), adv = integer(f, "xadvance");
            auto page = integer(f, "page");
            // The optional fields too: one given but unreadable must not fall back to 0.
            const bool badOptional = (!xo && f.contains("xoffset")) || (!yo && f.contains("yoffset")) ||
                                     (!page && f.contains("page"));
            // 0x10FFFF is the last Unicode code point. A width or height of 0 passes, so a blank
            // such as the space can still carry its advance.
            if (!id || *id < 0 || *id > 0x10FFFF || !x || !y || !w || !h || !adv || *x < 0 || *y < 0 ||
                *w < 0 || *h < 0 || badOptional) {
                result.problems.push_back(
                    fmt::format("line {}: char entry is incomplete or invalid", lineNumber));
                continue;
            }
            // A char without a page field counts as being on page 0.
            if (page && *page != 0) {
                result.problems.push_back(
                    fmt::format("line {}: char {} is on page {}", lineNumber, *id, *page));
                continue;
            }
            // A repeated id replaces the earlier entry.
            font.chars[char32_t(*id)] = {*x, *y, *w, *h, xo.value_or(0), yo.value_or(0), *adv};
        } else if (tag == "kerning") {
            auto first = integer(f, "first"), second = integer(f, "second"), amount = integer(f, "amount");
            if (!first || !second || !amount || *first < 0 || *second < 0) {
                result.problems.push_back(fmt::format("line {}: kerning entry is incomplete", lineNumber));
                continue;
            }
            // The pair is ordered, so A before V and V before A are separate entries. Neither
            // character is checked against the chars read.
            font.kernings[{char32_t(*first), char32_t(*second)}] = *amount;
        }
        // "chars", "kernings" (counts) and unknown tags carry nothing needed.
    }
    if (!haveCommon) {
        result.error = "no common line";
        return result;
    }
    if (!havePage) {
        result.error = "no page 0 with a file";
        return result;
    }
    if (font.chars.empty()) {
        result.error = "no characters";
        return result;
    }
    // Covers an info line that is absent or gives no size or 0. It waits until here because info
    // may come before common.
    if (font.size <= 0) font.size = font.lineHeight;
    // The font is set only here, so every earlier return leaves it nullopt beside its error.
    result.font = std::move(font);
    return result;
}

}  // namespace rt
