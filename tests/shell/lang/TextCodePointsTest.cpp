/*
 * Checks the set that TextCodePoints::all() returns from two sides: characters it must contain,
 * and characters it must not. The required ones come from fixed lists and from literalTexts().
 */
#include "shell/lang/TextCodePoints.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

TEST(TextCodePointsTest, CoversTheAccentedLettersAndMarksOfTheTables) {
    const auto all = TextCodePoints::all();
    const char32_t present[] = {U'Á', U'É', U'Ó', U'Ö', U'Ú', U'Ü', U'ß', U'à', U'á', U'ã', U'ä', U'ç',
                                U'è', U'é', U'ê', U'í', U'ó', U'ô', U'õ', U'ö', U'ü', U'¡', U'¿', U'\u2019'};
    for (const char32_t cp : present)
        EXPECT_TRUE(all.count(cp)) << "U+" << std::hex << static_cast<int>(cp);
}

TEST(TextCodePointsTest, CoversTheLiteralTexts) {
    const auto all = TextCodePoints::all();
    for (const auto text : TextCodePoints::literalTexts()) {
        // Each byte is looked up as a code point of its own, which fits ASCII only: a two-byte é
        // would be looked up as U+00C3 and U+00A9.
        for (const char c : text)
            EXPECT_TRUE(all.count(static_cast<unsigned char>(c))) << "'" << c << "' of " << text;
    }
    for (const char32_t cp : {U'0', U'9', U'%', U':', U',', U'.', U'/', U'+', U'x', U' '}) {
        EXPECT_TRUE(all.count(cp)) << static_cast<char>(cp);
    }
}

TEST(TextCodePointsTest, HoldsOnlyPrintableCharactersOfValidText) {
    for (const char32_t cp : TextCodePoints::all()) {
        EXPECT_GE(cp, U' ') << "control character " << static_cast<int>(cp);
        // U+007F lies above the space, so the check before lets it through.
        EXPECT_NE(cp, U'\x7F');
        EXPECT_NE(cp, U'\uFFFD') << "a table holds bytes that are not UTF-8";
    }
}

}  // namespace
}  // namespace bm
