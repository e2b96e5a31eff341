/*
 * Escapes text for addresses and form bodies, and prepares addresses for log lines. Both encoders
 * share one byte loop and differ in the bytes they keep and in how they write a space. Character
 * tests use plain ASCII ranges, so the locale has no influence.
 */
#include "runtime/net/UrlEncoding.h"

#include <algorithm>
#include <array>

namespace rt {

namespace {

constexpr std::array<char, 16> hexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                            '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

bool isLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAlphanumeric(unsigned char c) {
    return isLetter(c) || (c >= '0' && c <= '9');
}

// Writes the high half of the byte first: 0xC3 splits into 12 and 3, hence "%C3".
void appendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += hexDigits[c >> 4];
    out += hexDigits[c & 0x0F];
}

template <typename KeepFn>
std::string encode(std::string_view text, KeepFn keep, bool spaceAsPlus) {
    std::string out;
    // Three characters per byte is the worst case, so the loop never has to reallocate.
    out.reserve(text.size() * 3);
    for (char raw : text) {
        // Through unsigned char: UTF-8 bytes above 0x7F must not sign-extend.
        auto c = static_cast<unsigned char>(raw);
        if (keep(c)) {
            out += static_cast<char>(c);
        } else if (spaceAsPlus && c == ' ') {
            out += '+';
        } else {
            appendEscaped(out, c);
        }
    }
    return out;
}

std::string withoutUserInfo(std::string_view url) {
    auto schemeEnd = url.find("://");
    std::size_t authorityStart = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
    auto authorityEnd = std::min(url.find('/', authorityStart), url.size());
    auto at = url.substr(authorityStart, authorityEnd - authorityStart).rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, authorityStart)) + std::string(url.substr(authorityStart + at + 1));
}

}  // namespace

std::string percentEncode(std::string_view part) {
    auto unreserved = [](unsigned char c) {
        return isAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
    };
    return encode(part, unreserved, false);
}

std::string formEncode(std::string_view text) {
    auto kept = [](unsigned char c) {
        return isAlphanumeric(c) || c == '*' || c == '-' || c == '.' || c == '_';
    };
    // For example, "a b~" becomes "a+b%7E", where percentEncode gives "a%20b~".
    return encode(text, kept, true);
}

std::string addressForLog(std::string_view url) {
    // Query and fragment are cut first, so a slash or "@" inside them cannot mislead the search
    // for user info.
    std::string bare = withoutUserInfo(url.substr(0, url.find_first_of("?#")));
    // Control characters would break the log line: show them escaped.
    std::string out;
    for (char raw : bare) {
        auto c = static_cast<unsigned char>(raw);
        if (c < 0x20 || c == 0x7F) {
            appendEscaped(out, c);
        } else {
            out += raw;
        }
    }
    return out;
}

std::string asciiLowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::optional<std::string> urlScheme(std::string_view address) {
    auto colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isLetter(address[0])) return std::nullopt;
    std::string_view scheme = address.substr(0, colon);
    bool valid = std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
        return isAlphanumeric(c) || c == '+' || c == '-' || c == '.';
    });
    if (!valid) return std::nullopt;
    return asciiLowercase(scheme);
}

}  // namespace rt
