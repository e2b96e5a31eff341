#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The device's preferred languages as tags such as "en-US" or "de", most preferred first: SDL's
// preferred locales, or, when SDL reports none, the first set of LC_ALL, LC_MESSAGES and LANG.
// Empty when nothing usable is set (the C and POSIX locales name no language).
std::vector<std::string> preferredLanguages();

// A POSIX locale name ("pt_BR.UTF-8", "de_DE@euro", "fr") as a language tag ("pt-BR", "de-DE", "fr");
// nullopt for "C", "POSIX" and anything that does not start with a 2 or 3 letter language code.
std::optional<std::string> languageTagFromPosixLocale(std::string_view locale);

}  // namespace rt
