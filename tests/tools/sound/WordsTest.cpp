/*
 * Checks splitWords against a table of texts and expected words: a run of spaces counts as one
 * break, spaces at either end vanish, and an empty or blank text yields no words.
 */
#include "tools/sound/Words.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using Words = std::vector<std::string_view>;

TEST(Words, SplitsOnRunsOfSpacesAndDropsTheEnds) {
    const struct {
        std::string_view text;
        Words words;
    } cases[] = {
        {"C4:1 D4:1 | E4:2", {"C4:1", "D4:1", "|", "E4:2"}},
        {"  h   E  l  ", {"h", "E", "l"}},
        {"one", {"one"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sound::splitWords(c.text), c.words) << '"' << c.text << '"';
    }
}

}  // namespace
