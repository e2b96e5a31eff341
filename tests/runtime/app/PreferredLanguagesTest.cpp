#include "runtime/app/PreferredLanguages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

TEST(PreferredLanguages, PosixLocaleNamesBecomeLanguageTags) {
    const std::map<std::string, std::optional<std::string>> cases = {
        {"pt_BR.UTF-8", "pt-BR"},
        {"de_DE@euro", "de-DE"},
        {"de_AT.ISO-8859-1@euro", "de-AT"},
        {"fr", "fr"},
        {"es_419.UTF-8", "es-419"},
        {"fil_PH", "fil-PH"},
        {"en_US", "en-US"},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"_US", std::nullopt},
        {"e1_US", std::nullopt},
        {"english", std::nullopt},
        {"nl_BE_extra", "nl"},
    };
    for (const auto& [locale, tag] : cases)
        EXPECT_EQ(rt::languageTagFromPosixLocale(locale), tag) << locale;
}

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment : public ::testing::Test {
  protected:
    static constexpr const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (const char* n : names) {
            const char* v = std::getenv(n);
            _saved[n] = v ? std::optional<std::string>(v) : std::nullopt;
            unsetenv(n);
        }
    }
    void TearDown() override {
        for (const auto& [n, v] : _saved) {
            if (v) {
                setenv(n.c_str(), v->c_str(), 1);
            } else {
                unsetenv(n.c_str());
            }
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> _saved;
};

TEST_F(LocaleEnvironment, TheDevicesLanguageComesFirst) {
    setenv("LANG", "es_MX.UTF-8", 1);
    auto languages = rt::preferredLanguages();
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages.front(), "es-MX");
}

TEST_F(LocaleEnvironment, LocaleVariablesStandInWhenSdlReportsNothing) {
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "pt_PT.UTF-8", 1);
    auto languages = rt::preferredLanguages();
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages.front(), "pt-PT");
}

TEST_F(LocaleEnvironment, NoLanguageAtAllGivesAnEmptyList) {
    setenv("LANG", "C", 1);
    EXPECT_TRUE(rt::preferredLanguages().empty());
}

}  // namespace
