/*
 * Builds language tags from SDL's locale list and falls back to the POSIX locale variables when
 * that list yields no usable tag. Both routes check the language with isLanguageCode and join the
 * parts with tagOf, so tags have the same shape whichever source they came from.
 */
#include "runtime/app/PreferredLanguages.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace rt {

namespace {

bool isLanguageCode(std::string_view s) {
    return (s.size() == 2 || s.size() == 3) &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

bool isCountryCode(std::string_view s) {
    return !s.empty() && s.size() <= 3 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string tagOf(std::string_view language, std::string_view country) {
    std::string tag(language);
    // An unusable country is dropped and the language alone is kept.
    if (isCountryCode(country)) {
        tag += '-';
        tag += country;
    }
    return tag;
}

}  // namespace

std::optional<std::string> languageTagFromPosixLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    // Without an underscore this is npos, and the substr below then takes the whole name as the
    // language.
    auto underscore = locale.find('_');
    std::string_view language = locale.substr(0, underscore);
    if (!isLanguageCode(language)) return std::nullopt;
    std::string_view country = underscore == std::string_view::npos ? "" : locale.substr(underscore + 1);
    return tagOf(language, country);
}

std::vector<std::string> preferredLanguages() {
    std::vector<std::string> tags;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The list ends with an entry whose language is null.
        for (const SDL_Locale* l = locales; l->language; ++l) {
            if (isLanguageCode(l->language)) tags.push_back(tagOf(l->language, l->country ? l->country : ""));
        }
        SDL_free(locales);
    }
    if (!tags.empty()) return tags;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        // The first variable that is set decides, as for the C library.
        if (auto tag = languageTagFromPosixLocale(value)) tags.push_back(*tag);
        // Stops even when no tag came out: LC_ALL=C hides LANG=de_DE and the result is empty.
        break;
    }
    return tags;
}

}  // namespace rt
