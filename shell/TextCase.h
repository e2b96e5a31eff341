#pragma once

#include <string>
#include <string_view>

namespace bm {

// Lower case of one code point for the scripts players' names come in: Latin (Basic, Latin-1, Extended-A,
// Extended Additional), Greek and Cyrillic; any other code point is returned as it is.
char32_t lowerCaseCodePoint(char32_t c);
// UTF-8 text in lower case, code point by code point (never byte by byte).
std::string lowerCase(std::string_view utf8);

}  // namespace bm
