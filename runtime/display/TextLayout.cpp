/*
 * Turns UTF-8 into positioned glyphs in two stages. Each paragraph first becomes a list of items
 * with their metrics, which LineBreaker splits into lines, giving every item a scaled pen position
 * counted from its line's start. layout() then drops lines that do not fit the height, aligns the
 * rest and emits quads in box space. advanceWidth() repeats the same pen arithmetic for a single
 * line without building one.
 */
#include "runtime/display/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "runtime/display/Utf8.h"

namespace rt {

namespace {

// Slack for floating-point error, so text exactly as wide as the box, or lines exactly filling its
// height, still fit.
constexpr double epsilon = 1e-6;

// The enumerator's value is the array index, so the enum has to keep this order, starting from 0.
double alignFraction(HAlign a) {
    static constexpr double fractions[] = {0.0, 0.5, 1.0};  // Left, Center, Right
    return fractions[static_cast<int>(a)];
}

double alignFraction(VAlign a) {
    static constexpr double fractions[] = {0.0, 0.5, 1.0};  // Top, Center, Bottom
    return fractions[static_cast<int>(a)];
}

// A no-break space (U+00A0) is not listed, so it holds its neighbours together.
bool isBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

struct Item {
    char32_t code;
    GlyphMetrics metrics;
    double penX = 0;  // scaled, from the line's start
};

struct Line {
    std::vector<Item> items;

    // The advance width without trailing spaces.
    double width(double scale) const {
        // Walks back to the last character that is not a space; its right edge already includes
        // the spaces before it. A line of spaces alone has width 0.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (!isBreakingSpace(it->code)) return it->penX + it->metrics.xAdvance * scale;
        return 0;
    }
};

// Breaks one paragraph (text between line breaks) into lines.
class LineBreaker {
  public:
    LineBreaker(const Font& font, const TextLayoutBox& box, double scale, std::vector<Line>& out)
        : _font(font), _box(box), _scale(scale), _out(out) {}

    // Resets the state, so one breaker serves all paragraphs. The last line is stored even when
    // empty, which is how a blank line keeps its height.
    void paragraph(const std::vector<Item>& items) {
        _line = {};
        _lastSpace.reset();
        for (const Item& item : items)
            if (!place(item)) break;
        _out.push_back(std::move(_line));
    }

  private:
    double penAfter(const Line& line) const {
        if (line.items.empty()) return 0;
        const Item& last = line.items.back();
        return last.penX + last.metrics.xAdvance * _scale;
    }
    // The first character of a line gets no kerning, so one moved down by a break loses what it
    // had.
    double kernBefore(const Line& line, char32_t code) const {
        if (!_box.kerning || line.items.empty()) return 0;
        return _font.kerning(line.items.back().code, code) * _scale;
    }
    // Takes the item by value and works out its pen afresh, so items can be carried over from
    // another line.
    void append(Line& line, Item item) const {
        item.penX = penAfter(line) + kernBefore(line, item.code);
        line.items.push_back(item);
    }

    // False when the rest of the paragraph is cut.
    bool place(const Item& item) {
        bool space = isBreakingSpace(item.code);
        // Takes at most three passes: break at a space, break between characters, then place on an
        // empty line. With width 50 and glyphs 10 wide, "abc defg" breaks when e would reach 60:
        // "abc" is stored, d moves to pen 0 and e follows at 10.
        for (;;) {
            double right = penAfter(_line) + kernBefore(_line, item.code) + item.metrics.xAdvance * _scale;
            bool crosses = right > _box.width + epsilon;
            if (crosses && !_box.wordWrap) return false;
            // A space may hang past the edge: the line breaks there and does not count it.
            if (!crosses || space || _line.items.empty()) {
                if (space) _lastSpace = _line.items.size();
                append(_line, item);
                return true;
            }
            // Break at the last space, dropping it, else (a word wider than the box) between characters;
            // then try this character again on the new line.
            Line next;
            if (_lastSpace) {
                for (std::size_t i = *_lastSpace + 1; i < _line.items.size(); ++i)
                    append(next, _line.items[i]);
                _line.items.resize(*_lastSpace);
            }
            // The line is empty here if its only space came first, as in " word"; no blank line is
            // stored for that.
            if (!_line.items.empty()) _out.push_back(std::move(_line));
            _line = std::move(next);
            _lastSpace.reset();
        }
    }

    const Font& _font;
    const TextLayoutBox& _box;
    double _scale;
    std::vector<Line>& _out;
    Line _line;
    std::optional<std::size_t> _lastSpace;
};

}  // namespace

TextLayoutResult TextLayout::layout(std::string_view text, const Font& font, const TextLayoutBox& box) {
    double scale = font.nativeSize() > 0 ? box.size / font.nativeSize() : 1.0;
    std::vector<Line> lines;
    LineBreaker breaker(font, box, scale, lines);

    std::vector<Item> paragraph;
    std::u32string codes = decodeUtf8(text);
    // Runs one step past the end to close the last paragraph. "a\n" therefore gives two lines, the
    // second empty, while empty text gives none.
    for (std::size_t i = 0; i <= codes.size(); ++i) {
        if (i == codes.size() || codes[i] == U'\n') {
            if (!codes.empty()) breaker.paragraph(paragraph);
            paragraph.clear();
            continue;
        }
        if (codes[i] == U'\r') continue;
        auto metrics = font.glyph(codes[i]);
        if (!metrics) {
            font.reportMissingGlyph(codes[i]);
            // A skipped character leaves no item, so the characters on either side of it are
            // kerned against each other.
            continue;
        }
        paragraph.push_back({codes[i], *metrics});
    }

    TextLayoutResult result;
    result.scale = scale;
    double lineHeight = font.lineHeight() * scale;
    // A height of 50 with lines of 20 fits 2. The line below raises 0 to 1, so a low box still
    // keeps its first line.
    std::size_t fit = lineHeight > 0 ? std::size_t(std::floor((box.height + epsilon) / lineHeight)) : 1;
    std::size_t kept = std::min(lines.size(), std::max<std::size_t>(fit, 1));

    // Lines start on whole units, so glyphs at their native size land on whole pixels and stay crisp.
    double top = std::round((box.height - double(kept) * lineHeight) * alignFraction(box.vAlign));
    std::optional<Rectangle> bounds;
    for (std::size_t i = 0; i < kept; ++i) {
        const Line& line = lines[i];
        double width = line.width(scale);
        double left = std::round((box.width - width) * alignFraction(box.hAlign));
        double y = std::round(top + double(i) * lineHeight);
        LaidOutLine& out = result.lines.emplace_back(LaidOutLine{{}, left, y, width});
        for (const Item& item : line.items) {
            out.text.push_back(item.code);
            const GlyphMetrics& m = item.metrics;
            // Characters without ink, such as spaces, stay in the line's text but yield no glyph
            // and do not widen the bounds.
            if (m.width <= 0 || m.height <= 0) continue;
            Rectangle quad{left + item.penX + m.xOffset * scale, y + m.yOffset * scale, m.width * scale,
                           m.height * scale};
            result.glyphs.push_back({item.code, quad, {left + item.penX, y}});
            bounds = bounds ? bounds->unionWith(quad) : quad;
        }
    }
    result.bounds = bounds ? *bounds
                           : Rectangle{box.width * alignFraction(box.hAlign),
                                       box.height * alignFraction(box.vAlign), 0, 0};
    return result;
}

// Has to agree with LineBreaker's pen steps, since TextInput sizes its box and places its caret by
// this value. Line breaks get no special treatment.
double TextLayout::advanceWidth(std::string_view text, const Font& font, double size, bool kerning) {
    double scale = font.nativeSize() > 0 ? size / font.nativeSize() : 1.0;
    double pen = 0;
    std::optional<char32_t> previous;
    for (char32_t code : decodeUtf8(text)) {
        auto metrics = font.glyph(code);
        if (!metrics) continue;
        if (kerning && previous) pen += font.kerning(*previous, code) * scale;
        pen += metrics->xAdvance * scale;
        previous = code;
    }
    return pen;
}

}  // namespace rt
