/*
 * Start-up is checked in two ways. The first test lets application frames advance the entry and
 * looks at which singletons exist after each step, while the others call stepOne and stepTwo
 * directly, in that order, and read the outcome from GlobalState and Localizer. Those results are
 * static state that outlives a test, so a fresh Startup is built for each run and leftovers are
 * cleared where they could hide a failure.
 */
#include "director/AppEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/LoadingScene.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"
#include "support/game/StartupFixture.h"

namespace bm {
namespace {

using test::Startup;

TEST(AppEntry, StepOneBuildsConfigurationPlatformAndPlayerAndNothingElse) {
    // Static file versions from an earlier test would survive into this one, so they are dropped
    // before start-up runs.
    GameConfig::clearFileVersions();
    Startup startup(1280, 720, test::generatedTreeParent());
    startup.entry.launch();
    EXPECT_EQ(startup.entry.step(), AppEntry::Step::One);
    EXPECT_TRUE(GameConfig::resources().has_value());
    EXPECT_NE(PlatformWrapper::platform, nullptr);
    EXPECT_NE(Player::singleton(), nullptr);
    EXPECT_EQ(AppDirector::singleton(), nullptr);
    EXPECT_EQ(SoundManager::singleton(), nullptr);

    // An activation before the sound manager exists is harmless.
    startup.app.focus(false);
    startup.app.focus(true);

    // Step two on the next frame: the director, but no display root and no sound manager yet.
    startup.app.step();
    EXPECT_EQ(startup.entry.step(), AppEntry::Step::Two);
    ASSERT_NE(AppDirector::singleton(), nullptr);
    EXPECT_EQ(AppDirector::singleton()->stageRoot(), nullptr);
    EXPECT_FALSE(AppDirector::singleton()->fetchedLoader());
    EXPECT_EQ(SoundManager::singleton(), nullptr);
    // Asking for the shared instance again must hand back the existing director, hence the
    // comparison of addresses.
    EXPECT_EQ(&AppDirector::initSharedInstance(startup.entry), AppDirector::singleton());

    // The root is reported on a later frame: the first pass starts with the sound manager.
    startup.app.step();
    EXPECT_NE(AppDirector::singleton()->stageRoot(), nullptr);
    EXPECT_TRUE(AppDirector::singleton()->fetchedLoader());
    EXPECT_NE(SoundManager::singleton(), nullptr);
    ASSERT_NE(AppDirector::singleton()->loadingScene(), nullptr);
    EXPECT_EQ(AppDirector::singleton()->loadingScene()->progressLabel()->text(), "Initializing...");
    // Index 0 puts the loading scene at the bottom of the root's children.
    EXPECT_EQ(AppDirector::singleton()->stageRoot()->getChildIndex(*AppDirector::singleton()->loadingScene()),
              0);
}

TEST(AppEntry, StepTwoSetsDesignSizeAndLocale) {
    Startup startup(1280, 720, test::generatedTreeParent(), {"de-DE"});
    // Zeroed so that 1920 has to come from this run. The 1280x720 window also differs from the
    // expected 1920x1080, so copying the window size would fail.
    GlobalState::screenWidth = 0;
    startup.entry.stepOne();
    startup.entry.stepTwo();
    EXPECT_EQ(GlobalState::screenWidth, 1920);
    EXPECT_EQ(GlobalState::screenHeight, 1080);
    EXPECT_EQ(GlobalState::locale, "de_DE");
}

struct LanguageCase {
    std::string language;
    std::string locale;
};

TEST(AppEntry, ThePlatformLocaleChoosesTheLanguageTable) {
    // The region is not simply carried over: "es-MX" ends as "es_LA" and "pt-PT" as "pt_BR", while
    // "fr-FR" just changes its separator.
    const LanguageCase cases[] = {
        {"es-MX", "es_LA"}, {"pt-PT", "pt_BR"}, {"fr-FR", "fr_FR"}, {"de-DE", "de_DE"},
        {"it-IT", "it_IT"}, {"en-US", "en_US"}, {"th-TH", "th_TH"}, {"nl-NL", "nl_NL"},
    };
    const std::string key = "objectiveTitle1";
    for (const auto& c : cases) {
        Startup startup(320, 240, test::generatedTreeParent(), {c.language});
        startup.entry.stepOne();
        startup.entry.stepTwo();
        EXPECT_EQ(GlobalState::locale, c.locale) << c.language;
        // The shared table is compared with one built directly for the expected locale, so no
        // translated text is spelled out here.
        EXPECT_EQ(Localizer::getLocalizedStringFor(key),
                  Localizer::createForLocale(c.locale)->getLocalizedStringByCode(key))
            << c.language;
    }
    // The tables really differ, so the comparison above tells them apart.
    EXPECT_NE(Localizer::createForLocale("de_DE")->getLocalizedStringByCode(key),
              Localizer::createForLocale("en_US")->getLocalizedStringByCode(key));
    // Dutch gives the English text for this key, so in that case the locale check above is what
    // tells the two apart.
    EXPECT_EQ(Localizer::createForLocale("nl_NL")->getLocalizedStringByCode(key),
              Localizer::createForLocale("en_US")->getLocalizedStringByCode(key));
}

}  // namespace
}  // namespace bm
