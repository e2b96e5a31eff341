/*
 * Owns the installed text table and answers lookups from it. createForLocale only makes a table;
 * it has to be handed to assignSingleton before getLocalizedStringFor can translate. A gap in a
 * table shows up as the bare key rather than as an error or an empty text.
 */
#include "shell/lang/Localizer.h"

#include <functional>

#include "shell/lang/EnglishLocalizer.h"
#include "shell/lang/FrenchLocalizer.h"
#include "shell/lang/GermanLocalizer.h"
#include "shell/lang/ItalianLocalizer.h"
#include "shell/lang/PortugueseLocalizer.h"
#include "shell/lang/SpanishLocalizer.h"

namespace bm {

std::unique_ptr<Localizer> Localizer::_sharedInstance;

void Localizer::assignSingleton(std::unique_ptr<Localizer> table) {
    // Destroys the previous table, and with it what its dictionary() referred to; texts already
    // returned are copies and survive.
    _sharedInstance = std::move(table);
}

std::string Localizer::getLocalizedStringFor(std::string_view key) {
    if (!_sharedInstance) return std::string(key);
    return _sharedInstance->getLocalizedStringByCode(key);
}

std::unique_ptr<Localizer> Localizer::createForLocale(std::string_view localeCode) {
    using Factory = std::unique_ptr<Localizer> (*)();
    struct Choice {
        std::string_view code;
        Factory create;
    };
    // Tested in this order; the first hit wins.
    static constexpr Choice CHOICES[] = {
        {"es", []() -> std::unique_ptr<Localizer> { return std::make_unique<SpanishLocalizer>(); }},
        {"pt", []() -> std::unique_ptr<Localizer> { return std::make_unique<PortugueseLocalizer>(); }},
        {"fr", []() -> std::unique_ptr<Localizer> { return std::make_unique<FrenchLocalizer>(); }},
        {"de", []() -> std::unique_ptr<Localizer> { return std::make_unique<GermanLocalizer>(); }},
        {"it", []() -> std::unique_ptr<Localizer> { return std::make_unique<ItalianLocalizer>(); }},
    };
    for (const auto& choice : CHOICES) {
        // The search is case sensitive: "pt_ES" does not contain "es" and picks Portuguese, while
        // "ES" alone falls through to English.
        if (localeCode.find(choice.code) != std::string_view::npos) return choice.create();
    }
    return std::make_unique<EnglishLocalizer>();
}

std::string Localizer::getLocalizedStringByCode(std::string_view key) const {
    const auto found = _dictionary.find(key);
    return found != _dictionary.end() ? found->second : std::string(key);
}

// emplace does not overwrite, so of two rows with the same key the first stays. Key and text are
// copied, so the rows need to live only during the call.
void Localizer::store(std::span<const Row> rows) {
    for (const auto& row : rows)
        _dictionary.emplace(row.key, row.text);
}

}  // namespace bm
