#pragma once

#include <string_view>
#include <vector>

namespace sound {

// The space-separated words of a melody or a phoneme line, as views into `text`.
std::vector<std::string_view> splitWords(std::string_view text);

}  // namespace sound
