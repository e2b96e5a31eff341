#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Percent-encodes one part of an address (a path segment, a query name or value): every byte but the
// unreserved ones (letters, digits, "-._~") becomes %XX, so UTF-8 text passes byte by byte.
std::string percentEncode(std::string_view part);

// Encodes one name or value of an application/x-www-form-urlencoded body: a space becomes "+", every byte
// but letters, digits and "*-._" becomes %XX.
std::string formEncode(std::string_view text);

// The address as it may be logged: scheme, host, port and path, without user info, query or fragment,
// since those may carry tokens, and with control characters escaped.
std::string addressForLog(std::string_view url);

// ASCII letters lowered, other bytes kept: schemes and host names compare this way.
std::string asciiLowercase(std::string_view text);
// The address's scheme (a letter, then letters, digits, "+", "-" or ".", before the first ":"), lowered;
// nullopt when it has none.
std::optional<std::string> urlScheme(std::string_view address);

}  // namespace rt
