#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/BitmapFontData.h"

namespace rt {

// Reads the text .fnt format: lines "info", "common", "page", "chars", "char", "kernings", "kerning", each a
// tag followed by key=value pairs (values may be quoted). One page is used: characters on other pages are
// skipped.
class FntParser {
  public:
    struct Result {
        std::optional<BitmapFontData> font;  // nullopt: not a usable font (`error` says why)
        std::string error;
        std::vector<std::string> problems;  // lines skipped, for the log
    };

    static Result parse(std::string_view text);
};

}  // namespace rt
