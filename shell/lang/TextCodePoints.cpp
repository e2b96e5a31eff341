/*
 * Collects the characters the fonts need from the language tables and a list of untranslated
 * texts. all() builds its own tables, leaving the installed localizer alone, and passes each text
 * to addCodePoints, which decodes it into one common set. The set drops duplicates and is sorted,
 * so the order of tables and texts does not affect the result.
 */
#include "shell/lang/TextCodePoints.h"

#include <memory>

#include "shell/lang/EnglishLocalizer.h"
#include "shell/lang/FrenchLocalizer.h"
#include "shell/lang/GermanLocalizer.h"
#include "shell/lang/ItalianLocalizer.h"
#include "shell/lang/PortugueseLocalizer.h"
#include "shell/lang/SpanishLocalizer.h"

namespace bm {

namespace {

// A text shown as written has to be listed here, or characters that no table uses are missing from
// the set.
constexpr std::string_view LITERAL_TEXTS[] = {
    "Initializing...",
    "Loading...",
    "Syncing...",
    "Connecting...",
    "Connection Lost",
    "SHUFFLE!",
    "FANTASTIC!",
    "TERRIFIC!",
    "HISTORIC!",
    "MAJESTIC!",
    "SENSATIONAL!",
    "PHENOMENAL!",
    "LEGEND!",
    "You",
    "Tobrin",
    "Maruk",
    "Sivel",
    "Promotional Code: ",
    "User Id: ",
    "User Id: Offline",
    " USD",
    // Numbers with thousands groups and cents, counters, percentages, times, amounts.
    "0123456789",
    ",.:/%+-x",
};

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes UTF-8, rejecting overlong forms, surrogates and truncated sequences.
void addCodePoints(std::string_view text, std::set<char32_t>& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Stays 0 for a byte that cannot start a sequence, such as a stray 0x80, and so marks it
        // invalid.
        int length = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
        }
        // Checked before the loop, so that no byte past the end is read.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            // Each further byte adds six bits: C3 A9 gives 0x03, then 0xC0 | 0x29 = 0xE9.
            cp = (cp << 6) | (next & 0x3F);
        }
        // The least value that needs each length: C0 80 decodes to 0, below the 0x80 required for
        // two bytes, and is refused.
        constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && cp >= SMALLEST[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!valid) {
            out.insert(REPLACEMENT);
            // Moves one byte only, so a good character after a broken lead is kept: C3 41 gives
            // U+FFFD, then "A".
            ++i;
            continue;
        }
        if (cp != U'\n') out.insert(cp);
        i += length;
    }
}

}  // namespace

std::span<const std::string_view> TextCodePoints::literalTexts() {
    return LITERAL_TEXTS;
}

std::set<char32_t> TextCodePoints::all() {
    const std::unique_ptr<Localizer> tables[] = {
        std::make_unique<EnglishLocalizer>(), std::make_unique<SpanishLocalizer>(),
        std::make_unique<GermanLocalizer>(),  std::make_unique<PortugueseLocalizer>(),
        std::make_unique<FrenchLocalizer>(),  std::make_unique<ItalianLocalizer>(),
    };
    std::set<char32_t> result;
    for (const auto& table : tables) {
        for (const auto& [key, text] : table->dictionary())
            addCodePoints(text, result);
    }
    for (const auto text : LITERAL_TEXTS)
        addCodePoints(text, result);
    return result;
}

}  // namespace bm
