/*
 * Splits text at spaces only, so tabs stay inside words; runs of spaces give no empty words, and "
 * a  b" yields "a" and "b".
 */
#include "tools/sound/Words.h"

namespace sound {

std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ')
            ++j;
        // After trailing spaces j equals i, and nothing is added.
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

}  // namespace sound
