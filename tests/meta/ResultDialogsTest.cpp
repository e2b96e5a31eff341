/*
 * Tests what the won and lost dialogs show, when their animations and sounds run, and what their
 * buttons do. Most tests put a dialog straight on the stage, start its animation with
 * showLeaderboardUI and step the app by hand; one goes through the director to see the dialog
 * freed. Sounds are read from the audio engine's history, starting at a mark taken before the
 * action under test. The star table, share settings and service address are shared by the process,
 * so the fixture resets them after each test.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RecordingLauncher.h"
#include "meta/LoseGameDialog.h"
#include "meta/SelectLevelDialog.h"
#include "meta/WonGameDialog.h"
#include "player/LevelsInfos.h"
#include "player/WebServiceClient.h"
#include "runtime/anim/Juggler.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/net/UrlEncoding.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/SH.h"
#include "shell/lang/Localizer.h"
#include "support/game/DialogStartup.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PumpUntil.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;

// Every level: two stars from 10,000 points, three from 20,000.
nlohmann::json starsTable() {
    // The first pair fills the place of level 0. Level 5 then has its values, in thousands of
    // points, at positions 10 and 11.
    nlohmann::json sfs = nlohmann::json::array({0, 0});
    for (int level = 1; level <= GameConfig::maxLevel; ++level) {
        sfs.push_back(10);
        sfs.push_back(20);
    }
    return {{"sfs", sfs}};
}

// Sends the button's event directly, so the tests do not depend on where the button lies or on
// touch handling.
void trigger(rt::DisplayObject& target) {
    rt::Event event(rt::Event::TRIGGERED, true);
    target.dispatchEvent(event);
}

// Effects started since the mark, without the "-sfx" ending.
std::vector<std::string> effectsSince(std::size_t mark) {
    // The mark is an earlier size of this list and so the index of the first new entry. It loses
    // its meaning if the history is cleared in between.
    const auto& history = rt::AudioEngine::shared().history();
    std::vector<std::string> out;
    for (std::size_t i = mark; i < history.size(); ++i)
        if (history[i].kind == rt::AudioEvent::Kind::EffectStarted) {
            std::string name = history[i].sound;
            // Four is the length of "-sfx": "retry-sfx" becomes "retry".
            if (name.ends_with("-sfx")) name.resize(name.size() - 4);
            out.push_back(name);
        }
    return out;
}

// The star effects a dialog holds now.
std::vector<std::weak_ptr<AnimationWithSound>> effectsOf(const rt::DisplayObjectContainer& dialog) {
    // Weak pointers, so the list itself does not keep an effect alive and live() can count those
    // that still exist.
    std::vector<std::weak_ptr<AnimationWithSound>> out;
    for (const auto& child : dialog.children())
        if (auto clip = std::dynamic_pointer_cast<AnimationWithSound>(child)) out.push_back(clip);
    return out;
}

int live(const std::vector<std::weak_ptr<AnimationWithSound>>& clips) {
    return static_cast<int>(
        std::count_if(clips.begin(), clips.end(), [](const auto& c) { return !c.expired(); }));
}

class ResultDialogs : public DialogSuite {
  protected:
    void SetUp() override {
        DialogSuite::SetUp();
        LevelsInfos::loadTable(starsTable());
        // Comes last, so sounds played while the suite was starting are not in the history a test
        // begins with.
        rt::AudioEngine::shared().clearHistory();
    }
    void TearDown() override {
        LevelsInfos::resetForTests();
        SelectLevelDialog::setShareSettingsForTests(std::nullopt);
        WebServiceClient::resetBaseUrlForTests();
        DialogSuite::TearDown();
    }

    // Steps frame by frame, noting the frame on which each effect starts (frame 0: at the start itself).
    std::vector<std::pair<int, std::string>> stepFrames(int frames, std::size_t mark) {
        // Each entry is a pair of frame and sound; two effects on one frame give two entries in
        // the order they started.
        std::vector<std::pair<int, std::string>> out;
        for (int frame = 0; frame <= frames; ++frame) {
            // Frame 0 is read without a step, which catches effects started inside the call made
            // just before.
            if (frame > 0) startup->app.step(1.0 / 30);
            for (const std::string& e : effectsSince(mark))
                out.emplace_back(frame, e);
            // Moves the mark to the end of the history, so an effect is listed only for the frame
            // it started on.
            mark = rt::AudioEngine::shared().history().size();
        }
        return out;
    }

    // The dialog goes on the stage without the director's dialog handling, so each test that uses
    // this disposes its dialog itself.
    template <class Dialog, class... Args>
    std::shared_ptr<Dialog> onStage(Args&&... args) {
        auto dialog = std::make_shared<Dialog>(std::forward<Args>(args)...);
        director().stageRoot()->addChild(dialog);
        return dialog;
    }
};

using WonDialog = ResultDialogs;
using LostDialog = ResultDialogs;

// --- The won dialog

TEST_F(WonDialog, ShowsTheLevelWinAndTheScoreWithThousandsSeparators) {
    auto dialog = onStage<WonGameDialog>(12, 1234567);
    // The first star needs a single point; the other two limits are the table's 10 and 20 times
    // 1000.
    EXPECT_EQ(dialog->scoreForStars(), (std::array<int, 3>{1, 10000, 20000}));
    EXPECT_EQ(dialog->titleLabel()->text(), Localizer::getLocalizedStringFor("WIN!"));
    EXPECT_EQ(dialog->scoreLabel()->text(), "1,234,567");
    ASSERT_TRUE(dialog->shareButton() && dialog->nextButton());
    EXPECT_LT(dialog->shareButton()->x(), dialog->nextButton()->x());
    EXPECT_DOUBLE_EQ(dialog->shareButton()->y(), dialog->nextButton()->y());
    // Before the chain starts the purple stars stand in for all three places and the yellow ones
    // wait unseen.
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(dialog->purpleStars()[k] && dialog->yellowStars()[k]);
        EXPECT_TRUE(dialog->purpleStars()[k]->visible());
        EXPECT_FALSE(dialog->yellowStars()[k]->visible());
    }
    const double sizes[] = {1, 0.76, 0.76, 0.86};
    // There are four bursts for three stars: the last one flies together with the third star's
    // own.
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(dialog->burstStars()[k], nullptr);
        EXPECT_FALSE(dialog->burstStars()[k]->visible());
        EXPECT_DOUBLE_EQ(dialog->burstStars()[k]->scaleX(), sizes[k]);
    }
    dialog->dispose();
}

struct ChainCase {
    const char* name;
    int score;
    int stars;
};

class StarChain : public WonDialog, public ::testing::WithParamInterface<ChainCase> {};

// Runs the whole chain and compares its sounds by frame, then checks the state it leaves: earned
// stars lit, bursts back at rest and no effect left among the children.
TEST_P(StarChain, LightsTheEarnedStarsOneEffectFrame28Apart) {
    const ChainCase& c = GetParam();
    auto dialog = onStage<WonGameDialog>(5, c.score);
    // Taken before the chain starts, because the first star sounds within showLeaderboardUI
    // itself.
    const std::size_t mark = rt::AudioEngine::shared().history().size();
    dialog->showLeaderboardUI();
    // The third star starts at frame 56, so 100 frames leave 44 for its effect, fade and burst to
    // end.
    const auto sounds = stepFrames(100, mark);

    std::vector<std::pair<int, std::string>> expected;
    // Star k starts at (k - 1) * 28, so three stars give frames 0, 28 and 56. The lists are
    // compared whole, so a sound too many or a frame too late fails as well.
    for (int k = 1; k <= c.stars; ++k)
        expected.emplace_back((k - 1) * 28, "end-of-level-star-" + std::to_string(k));
    EXPECT_EQ(sounds, expected);
    EXPECT_EQ(dialog->animationStarIndex(), c.stars);
    for (int k = 0; k < 3; ++k) {
        const bool lit = k < c.stars;
        EXPECT_EQ(dialog->yellowStars()[k]->visible(), lit) << k;
        if (lit) {
            EXPECT_DOUBLE_EQ(dialog->yellowStars()[k]->alpha(), 1) << k;
        }
        // A lit star's purple one has faded out and gone.
        EXPECT_EQ(dialog->purpleStars()[k] == nullptr, lit) << k;
    }
    for (int k = 0; k < 4; ++k) {
        // Bursts 0 to 2 go with their own stars and burst 3 only with the third: two stars launch
        // bursts 0 and 1, three stars launch all four.
        const bool launched = k < 3 ? k < c.stars : c.stars == 3;
        EXPECT_EQ(dialog->burstStars()[k]->visible(), launched) << k;
        // Flown back to rest.
        EXPECT_DOUBLE_EQ(dialog->burstStars()[k]->x(), dialog->burstRestingPlace(k).x) << k;
        EXPECT_DOUBLE_EQ(dialog->burstStars()[k]->y(), dialog->burstRestingPlace(k).y) << k;
    }
    // Every effect removed itself.
    EXPECT_TRUE(effectsOf(*dialog).empty());
    dialog->dispose();
}

// The scores sit at the limits: 9999 still gives one star and 10000 gives two, so a limit belongs
// to the higher count.
INSTANTIATE_TEST_SUITE_P(WonDialog, StarChain,
                         ::testing::Values(ChainCase{"onePoint", 1, 1}, ChainCase{"belowTwoStars", 9999, 1},
                                           ChainCase{"twoStars", 10000, 2}, ChainCase{"threeStars", 20000, 3},
                                           ChainCase{"aboveThreeStars", 54321, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WonDialog, ABurstJumpsToItsStarAndFliesBackToRest) {
    auto dialog = onStage<WonGameDialog>(5, 20000);
    dialog->showLeaderboardUI();
    const auto& burst = dialog->burstStars()[0];
    const auto& star = dialog->yellowStars()[0];
    // No step has run yet, so the burst still has to stand exactly on its star.
    EXPECT_DOUBLE_EQ(burst->x(), star->x());
    EXPECT_DOUBLE_EQ(burst->y(), star->y());
    startup->app.step(1.0 / 30);
    const rt::Point rest = dialog->burstRestingPlace(0);
    // After one frame it has left the star but not arrived, which shows a flight and not a jump
    // back to rest.
    EXPECT_GT(std::abs(burst->x() - star->x()), 0);
    EXPECT_GT(std::abs(burst->x() - rest.x), 0);
    // Frame 56: the third star sends bursts 2 and 3 together.
    startup->app.steps(55);
    EXPECT_TRUE(dialog->burstStars()[3]->visible());
    // The 1 + 55 steps end on the very frame of the launch, so both bursts are still exactly on
    // the third star.
    EXPECT_DOUBLE_EQ(dialog->burstStars()[2]->x(), dialog->yellowStars()[2]->x());
    EXPECT_DOUBLE_EQ(dialog->burstStars()[3]->x(), dialog->yellowStars()[2]->x());
    dialog->dispose();
}

TEST_F(WonDialog, NextMidChainFreesTheDialogWithNoLaterSoundAndNoClipLeft) {
    director().gotoLobbyScene();
    // 30000 points earn three stars, so two of them are still to come when Next is pressed.
    director().wonGame(5, 1, 30000);
    auto dialog = std::dynamic_pointer_cast<WonGameDialog>(director().currentDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil(
        [&] {
            startup->app.step(1.0 / 30);
            return dialog->showedLeaderboard();
        },
        5000ms));
    // Ten frames in, the first effect is still running and the second star, due at frame 28, has
    // not started.
    startup->app.steps(10);
    EXPECT_EQ(dialog->animationStarIndex(), 1);
    auto clips = effectsOf(*dialog);
    ASSERT_EQ(live(clips), 1);

    trigger(*dialog->nextButton());
    EXPECT_TRUE(dialog->didClickNext());
    std::weak_ptr<WonGameDialog> weak = dialog;
    // The test's own pointer has to go, or it would keep the dialog alive and the weak pointer
    // could not expire.
    dialog.reset();
    const std::size_t mark = rt::AudioEngine::shared().history().size();
    // 90 frames go well past the times at which the second and third star would have sounded.
    startup->app.steps(90);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(live(clips), 0);
    for (const std::string& e : effectsSince(mark))
        EXPECT_FALSE(e.starts_with("end-of-level-star")) << e;
    // Next went on to the next level's start dialog.
    EXPECT_NE(std::dynamic_pointer_cast<SelectLevelDialog>(director().currentDialog()), nullptr);
    // Leaves the start dialog and resets the global level, so that neither state is carried into
    // the next test.
    director().handleBackButton();
    startup->app.steps(10);
    director().gotoLobbyScene();
    GlobalState::level = -1;
}

// An effect of 20 frames: too short for frame 28.
class ShortEffectDialog : public WonGameDialog {
  public:
    using WonGameDialog::WonGameDialog;

  protected:
    // Takes the real effect's pictures and keeps the first 20. At 30 pictures a second it ends
    // after two thirds of a second.
    std::shared_ptr<AnimationWithSound> newStarEffect() const override {
        auto frames = GameAssets::shared()
                          .getTextureAtlas("huds-effects-1")
                          ->texturesWithPrefixAndDigits("earn-star-effect-");
        frames.resize(20);
        return std::make_shared<AnimationWithSound>(std::move(frames), 30.0, false);
    }
};

TEST_F(WonDialog, AShortEffectStillFinishesTheChainAtItsEnd) {
    // Created before the dialog, so a message logged at any point of the chain is counted.
    LogCapture log;
    auto dialog = onStage<ShortEffectDialog>(5, 20000);
    const std::size_t mark = rt::AudioEngine::shared().history().size();
    dialog->showLeaderboardUI();
    const auto sounds = stepFrames(80, mark);
    // As frame 28 is never reached, the end of each effect starts the next star: 0, 20 and 40 in
    // place of 0, 28 and 56.
    const std::vector<std::pair<int, std::string>> expected{
        {0, "end-of-level-star-1"}, {20, "end-of-level-star-2"}, {40, "end-of-level-star-3"}};
    EXPECT_EQ(sounds, expected);
    // One message for each of the three effects.
    EXPECT_EQ(log.count("the star effect has 20 frames"), 3);
    EXPECT_TRUE(effectsOf(*dialog).empty());
    dialog->dispose();
}

TEST_F(WonDialog, ShareOpensTheWonLevelsPageAndNotifiesTheService) {
    LoopbackPeer peer;
    // A local server answers the notification, so the test needs no network.
    peer.on("POST", "/player_share_won", PeerReply::respond(200, "{}", "application/json"));
    // Has to be set before the tap: the same base address goes into the shared link and receives
    // the notification.
    WebServiceClient::setBaseUrlForTests(peer.url("/"));
    SelectLevelDialog::setShareSettingsForTests(SelectLevelDialog::ShareSettings{"", "4242", ""});
    RecordingLauncher launcher;
    auto dialog = onStage<WonGameDialog>(17, 500);
    ASSERT_NE(dialog->shareButton(), nullptr);
    trigger(*dialog->shareButton());
    // The page address is encoded as a whole, so that its own "?" and "=" are not read as part of
    // the outer address. If nothing was opened, take() returns no value and the comparison fails.
    EXPECT_EQ(launcher.take(), "https://www.facebook.com/dialog/share?app_id=4242&href=" +
                                   rt::percentEncode(peer.url("/") + "brightmoss_level_og?lvl=17"));
    EXPECT_FALSE(dialog->isDisposed());
    // The notification may arrive after the tap has returned, so the requests are read only once
    // one has been counted.
    ASSERT_TRUE(pumpUntil([&] { return peer.requestCount() == 1; }, 5000ms));
    const auto requests = peer.requests();
    EXPECT_EQ(requests[0].path, "/player_share_won");
    EXPECT_EQ(requests[0].field("pid"), "-1");
    EXPECT_EQ(requests[0].field("lvl"), "17");
    dialog->dispose();
}

TEST_F(WonDialog, WithoutAnApplicationIdShareOpensNothing) {
    EXPECT_EQ(WonGameDialog::shareAddress("", "https://ws.example/", 3), "");
    EXPECT_EQ(WonGameDialog::shareAddress("1", "", 3), "");
}

// --- The lost dialog

TEST_F(LostDialog, ShowsTheGoalWithTheProgressAsPassed) {
    // The odd ending " x" shows that the progress text is displayed as passed, not parsed and
    // rebuilt. The 4 picks the goal's picture, "objective-symbol-4".
    auto dialog = onStage<LoseGameDialog>(9, 4, 0, 5, "3/10 x");
    EXPECT_EQ(dialog->titleLabel()->text(), Localizer::getLocalizedStringFor("LOSE"));
    EXPECT_EQ(dialog->progressLabel()->text(), "3/10 x");
    ASSERT_NE(dialog->goalSymbol(), nullptr);
    EXPECT_EQ(dialog->goalSymbol()->texture(),
              GameAssets::shared().getTextureFromTextureAtlas("huds", "objective-symbol-4"));
    EXPECT_DOUBLE_EQ(dialog->goalSymbol()->scaleX(), 0.5);
    EXPECT_GT(dialog->progressLabel()->y(), dialog->goalSymbol()->y());
    EXPECT_EQ(dialog->encouragementLabel()->text(),
              Localizer::getLocalizedStringFor("You will get it next time."));
    EXPECT_GT(dialog->encouragementLabel()->x(), dialog->goalSymbol()->x());
    ASSERT_NE(dialog->retryButton(), nullptr);
    EXPECT_DOUBLE_EQ(dialog->retryButton()->x(), 0);
    dialog->dispose();
}

// The mark starts as one spot, with the unseen "-1" exactly on the energy symbol. The two then
// move apart while the "-1" fades in.
TEST_F(LostDialog, TheEnergyMarkSeparatesOverHalfASecondWithTheLoseSound) {
    auto dialog = onStage<LoseGameDialog>(9, 4, 0, 5, "");
    const auto& symbol = dialog->energySymbol();
    const auto& minus = dialog->energyLabel();
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(minus->text(), "-1");
    const double x0 = symbol->x();
    EXPECT_DOUBLE_EQ(minus->x(), x0);
    EXPECT_DOUBLE_EQ(minus->y(), symbol->y());
    EXPECT_LT(symbol->y(), dialog->titleLabel()->y());
    EXPECT_DOUBLE_EQ(minus->alpha(), 0);

    const std::size_t mark = rt::AudioEngine::shared().history().size();
    dialog->showLeaderboardUI();
    // The sound must start within the call, before any step.
    EXPECT_EQ(effectsSince(mark), std::vector<std::string>{"lose-game"});
    startup->app.step(0.25);
    // At half the time the fade is already past one half, so it runs faster at the beginning than
    // at the end.
    EXPECT_GT(minus->alpha(), 0.5);
    EXPECT_LT(minus->alpha(), 1);
    startup->app.step(0.25);
    // The distance is a fraction of the background's width and so follows the dialog's size. The
    // label goes right and the symbol left by the same amount, ending two shifts apart.
    const double shift = LoseGameDialog::energyMarkShift * dialog->bg()->width();
    EXPECT_DOUBLE_EQ(minus->x(), x0 + shift);
    EXPECT_DOUBLE_EQ(symbol->x(), x0 - shift);
    EXPECT_DOUBLE_EQ(minus->alpha(), 1);
    EXPECT_DOUBLE_EQ(symbol->alpha(), 1);
    dialog->dispose();
}

TEST_F(LostDialog, RetryPlaysRetryAndCloseSelect) {
    const struct {
        bool retry;
        const char* sound;
    } cases[] = {{true, "retry"}, {false, "select"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        auto dialog = onStage<LoseGameDialog>(9, 4, 0, 5, "1/2");
        int closed = 0;
        bool retrySeen = false;
        // The flag is read inside the callback, so the dialog must set it before it reports its
        // closing. The dialog is captured by reference: a copied shared pointer stored in the
        // dialog would make it own itself.
        dialog->setDialogClosedCallback([&] {
            ++closed;
            retrySeen = dialog->didClickRetry();
        });
        // Taken anew in each round, as the history still holds the sounds of the round before.
        const std::size_t mark = rt::AudioEngine::shared().history().size();
        trigger(c.retry ? *dialog->retryButton() : *dialog->closeButton());
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(retrySeen, c.retry);
        EXPECT_EQ(effectsSince(mark), std::vector<std::string>{c.sound});
        dialog->dispose();
    }
}

}  // namespace
}  // namespace bm::test
