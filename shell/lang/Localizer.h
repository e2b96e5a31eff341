#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace bm {

// Turns a text key into the text the player reads. Each language is one subclass whose constructor
// stores its rows; start-up installs exactly one for the whole run.
class Localizer {
  public:
    struct Row {
        std::string_view key;
        std::string_view text;
    };

    virtual ~Localizer() = default;

    // Makes the table the current one, replacing any earlier one.
    static void assignSingleton(std::unique_ptr<Localizer> table);
    // The current table's text for the key; the key itself when the table lacks it (or no table is
    // installed yet).
    static std::string getLocalizedStringFor(std::string_view key);
    // The table chosen by the locale code: the first of "es", "pt", "fr", "de", "it" that the code
    // contains anywhere picks Spanish, Portuguese, French, German or Italian; otherwise English.
    static std::unique_ptr<Localizer> createForLocale(std::string_view localeCode);

    // The text stored under exactly this key, or the key itself.
    std::string getLocalizedStringByCode(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>& dictionary() const { return _dictionary; }

  protected:
    Localizer() = default;
    void store(std::span<const Row> rows);

  private:
    std::map<std::string, std::string, std::less<>> _dictionary;
    static std::unique_ptr<Localizer> _sharedInstance;
};

}  // namespace bm
