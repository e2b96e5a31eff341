/*
 * Checks the info dialog on a headless app: the random order of its two game entries, their images
 * and labels, the support and rate buttons, the hidden user id and closing. The fixture starts a
 * loaded game, and a dialog reaches the stage either through show(), with values of the test's
 * choice, or through the director. Taps go in as pointer events, and their effects are read back
 * from the dialog, the audio history, the captured log and a file that a small launcher script
 * writes. The dialog takes its random draw in its constructor, so a scripted draw has to be set
 * before the dialog is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "meta/HUDs.h"
#include "meta/InfoDialog.h"
#include "meta/LobbyScene.h"
#include "runtime/app/OpenAddress.h"
#include "runtime/app/Random.h"
#include "runtime/audio/AudioEngine.h"
#include "shell/GameAssets.h"
#include "support/game/DirectorTestSupport.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/ShotFolder.h"
#include "support/runtime/TempDir.h"

namespace bm::info_dialog_test {

using Dialog = ::bm::InfoDialog;
using Layout = HUDs::LayoutState;

// Three different addresses, so a recorded line tells which control opened it.
constexpr const char* otherGameUrl = "market://details?id=com.example.othergame";
constexpr const char* supportUrl = "https://support.example.com/brightmoss";
constexpr const char* storeUrl = "market://details?id=com.example.brightmoss";

// The configured lists with addresses for everything that opens.
Dialog::Values addressedValues() {
    Dialog::Values values = Dialog::Values::fromConfig();
    // The list runs parallel to the versions: index 0 is a placeholder, and entries 1 and 2
    // follow. Entry 2 is left without an address.
    values.moreAndroidUrls = {"", otherGameUrl, ""};
    values.supportUrl = supportUrl;
    values.fanPageUrl = storeUrl;
    return values;
}

// A launcher that appends each address it is handed as a line of one file.
class RecordingLauncher {
  public:
    RecordingLauncher() {
        const std::filesystem::path launcher = _dir.path() / "launcher";
        // The stream is a temporary that closes at the end of this statement, because a file still
        // open for writing cannot be executed on Linux. The script appends, so a second launch
        // adds a line and does not replace the first.
        std::ofstream(launcher) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record().string() << "'\n";
        std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
        rt::setAddressLauncherForTests(launcher);
    }
    // Runs before _dir is destroyed, so the app stops using the script while its folder still
    // exists.
    ~RecordingLauncher() { rt::setAddressLauncherForTests({}); }

    // The addresses recorded once `count` have arrived (the launcher runs detached), or what came in 5 s.
    std::multiset<std::string> addresses(std::size_t count) const {
        // Detached launches may finish in either order, and the same address may come twice, so
        // the lines are compared as a multiset.
        std::multiset<std::string> lines;
        for (int i = 0; i < 500; ++i) {
            lines = read();
            // Returns at the first read that has enough lines. A surplus line written later goes
            // unseen, so a caller that wants to rule one out has to wait and read again.
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

  private:
    std::filesystem::path record() const { return _dir.path() / "opened"; }
    std::multiset<std::string> read() const {
        std::multiset<std::string> lines;
        // Until the first launch there is no file. The stream then fails to open, the loop ends at
        // once and the result is empty.
        std::ifstream in(record());
        for (std::string line; std::getline(in, line);)
            lines.insert(line);
        return lines;
    }

    test::TempDir _dir;
};

// Counts over the whole shared history, so callers take the number before an action and compare it
// with the number after.
int selectsPlayed() {
    const auto& history = rt::AudioEngine::shared().history();
    return static_cast<int>(std::count_if(history.begin(), history.end(), [](const rt::AudioEvent& e) {
        return e.kind == rt::AudioEvent::Kind::EffectStarted && e.sound == "select-sfx";
    }));
}

// A touch that begins and ends on the middle of the node.
void tap(rt::test::HeadlessApp& app, const rt::DisplayObject& node) {
    // The point is worked out once, before the press, so the release lands on the same spot even
    // if the node changes while it is held. The step between the two phases lets the app handle
    // the press in a frame of its own.
    const rt::Rectangle box = node.getBounds(nullptr);
    const auto x = static_cast<float>(box.x + box.width / 2);
    const auto y = static_cast<float>(box.y + box.height / 2);
    app.pointer(1, rt::PointerPhase::Began, x, y);
    app.step();
    app.pointer(1, rt::PointerPhase::Ended, x, y);
    app.step();
}

// Raises the event directly on the target, without a pointer or a frame step, so its handlers have
// run when this returns.
void trigger(rt::DisplayObject& target) {
    rt::Event event(rt::Event::TRIGGERED, true);
    target.dispatchEvent(event);
}

// An entry has no image until its file has loaded, so tests wait for this with stepUntil before
// they touch the entries.
bool bothShown(const Dialog& dialog) {
    return dialog.entryImage(0) && dialog.entryImage(1);
}

void seedConnected(test::ScriptedPlatform& p) {
    // Starts from the stored row if there is one, so that only the uid changes. The heading later
    // shows this uid as the user id.
    PlayerStates row = p.db.loadPlayerStates().value_or(PlayerStates{});
    row.fbUid = "100200300";
    p.db.savePlayerStates(row);
}

// The generated art loaded on the start menu, offline unless a test starts again connected.
class InfoDialog : public ::testing::Test {
  protected:
    void SetUp() override { start(false); }
    // Runs while _game is still alive, which the dialogs on its stage need. A test may have
    // disposed of its dialog already, so this can be a second dispose. The script is cleared
    // because the generator is shared, and draws left over would decide the order in the next
    // test.
    void TearDown() override {
        for (const auto& dialog : _shown)
            dialog->dispose();
        rt::Random::shared().clearScript();
    }

    void start(bool connected) {
        _game.reset();  // one application at a time
        // Plain assignment would build the new game before destroying the old one, hence the reset
        // above. The seed fills the platform's database and stays empty for an offline player.
        _game = std::make_unique<test::LoadedGame>(test::LoadedGame::Setup{
            .generatedTree = true,
            .seed = connected ? seedConnected : std::function<void(test::ScriptedPlatform&)>{}});
        // When SetUp calls this, a fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(_game->loaded);
    }

    // A dialog in the middle of the stage, as the director shows it.
    std::shared_ptr<Dialog> show(Dialog::Values values = addressedValues()) {
        auto dialog = std::make_shared<Dialog>(std::move(values));
        dialog->setX(GlobalState::screenWidth / 2);
        dialog->setY(GlobalState::screenHeight / 2);
        // Adds the dialog without showInfoDialog(), so that a test can pass its own values. Tests
        // that read currentDialog() or the HUD state go through the director instead.
        director().stageRoot()->addChild(dialog);
        _shown.push_back(dialog);
        return dialog;
    }
    AppDirector& director() const { return _game->director(); }
    rt::test::HeadlessApp& app() const { return _game->app(); }

  private:
    // Declared before _game and so destroyed after it. TearDown therefore disposes of the dialogs
    // first and does not leave that to these pointers.
    std::vector<std::shared_ptr<Dialog>> _shown;
    std::unique_ptr<test::LoadedGame> _game;
};

// With two entries the shuffle takes one draw: below one half it swaps them.
TEST_F(InfoDialog, AScriptedDrawDecidesTheOrder) {
    // 0.49 and 0.5 lie on either side of the boundary, while 0.0 and 0.999 stand for the two ends
    // of the range.
    const struct {
        double draw;
        int first;
        int second;
    } cases[] = {{0.0, 2, 1}, {0.49, 2, 1}, {0.5, 1, 2}, {0.999, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        rt::Random::shared().script({c.draw});
        Dialog dialog;
        EXPECT_EQ(dialog.theRandomFirst(), c.first);
        EXPECT_EQ(dialog.theRandomSecond(), c.second);
        // The script held one number, so zero left means the constructor has taken it.
        EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
        EXPECT_EQ(dialog.moreGameTouchCount(), 0);
    }
}

TEST_F(InfoDialog, EveryOpeningShowsBothEntriesOnceInEitherOrder) {
    rt::Random::shared().seed(57);
    int firstIsOne = 0;
    // With 400 openings a fair choice gives 200 on average with a standard deviation of 10. The
    // limits below come to 160 and 240, four deviations away on either side.
    constexpr int openings = 400;
    for (int i = 0; i < openings; ++i) {
        Dialog dialog;
        // A set drops duplicates, so showing entry 1 twice would give {1} and fail.
        ASSERT_EQ(std::set<int>({dialog.theRandomFirst(), dialog.theRandomSecond()}), std::set<int>({1, 2}));
        firstIsOne += dialog.theRandomFirst() == 1;
    }
    // Each order about half the time (the seeded run is fixed; a fair choice lands well inside this).
    EXPECT_GT(firstIsOne, openings * 4 / 10);
    EXPECT_LT(firstIsOne, openings * 6 / 10);
}

TEST_F(InfoDialog, FewerThanTwoEntriesShowWhatThereIs) {
    const struct {
        const char* name;
        std::vector<std::string> versions;
        // The expected entry number in the upper slot, where -1 means the slot stays empty. Index
        // 0 of the list never counts as an entry, so {"", "v0001"} gives 1 and {""} gives -1.
        int first;
    } cases[] = {{"one entry", {"", "v0001"}, 1}, {"placeholder only", {""}, -1}, {"no list", {}, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog::Values values = addressedValues();
        values.moreGameVersions = c.versions;
        auto dialog = show(values);
        EXPECT_EQ(dialog->theRandomFirst(), c.first);
        EXPECT_EQ(dialog->theRandomSecond(), -1);
        if (c.first > 0) {
            EXPECT_TRUE(test::stepUntil(app(), [&] { return dialog->entryImage(0) != nullptr; }));
        }
        // An image that should not be there gets a few frames to turn up before its absence is
        // checked.
        app().steps(3);
        EXPECT_EQ(dialog->entryImage(0) != nullptr, c.first > 0);
        EXPECT_EQ(dialog->entryImage(1), nullptr);
        ASSERT_NE(dialog->supportButton(), nullptr);
        ASSERT_NE(dialog->rateButton(), nullptr);
        EXPECT_EQ(dialog->heading()->text(), "Our Games");
    }
}

TEST_F(InfoDialog, TheComingSoonEntryIsDimmedUnderItsLabelAndOpensNothing) {
    const RecordingLauncher launcher;
    for (double draw : {0.25, 0.75}) {
        SCOPED_TRACE(draw);
        rt::Random::shared().script({draw});
        auto dialog = show();
        ASSERT_TRUE(test::stepUntil(app(), [&] { return bothShown(*dialog); }));
        // Entry 2 is the coming-soon one. The draw 0.25 swaps the order and puts it in slot 0;
        // 0.75 keeps the order and puts it in slot 1, so both places are covered.
        const int soonSlot = dialog->theRandomFirst() == 2 ? 0 : 1;
        const int releasedSlot = 1 - soonSlot;
        const auto& soon = *dialog->entryImage(soonSlot);
        const auto& released = *dialog->entryImage(releasedSlot);
        EXPECT_DOUBLE_EQ(soon.alpha(), Dialog::comingSoonAlpha);
        EXPECT_DOUBLE_EQ(released.alpha(), 1);
        EXPECT_EQ(dialog->comingSoonLabel(releasedSlot), nullptr);
        const auto& label = dialog->comingSoonLabel(soonSlot);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Coming Soon!");
        const rt::Rectangle a = label->getBounds(nullptr);
        const rt::Rectangle b = soon.getBounds(nullptr);
        // The label has to cover its image to within one unit, so a tap on the middle of either
        // lands on nearly the same spot.
        EXPECT_NEAR(a.x, b.x, 1);
        EXPECT_NEAR(a.y, b.y, 1);
        EXPECT_NEAR(a.width, b.width, 1);
        EXPECT_NEAR(a.height, b.height, 1);
        // First above the middle, second below.
        EXPECT_LT(dialog->entryImage(0)->y(), 0);
        EXPECT_GT(dialog->entryImage(1)->y(), 0);
        EXPECT_LE(dialog->entryImage(0)->getBounds(nullptr).bottom(),
                  dialog->entryImage(1)->getBounds(nullptr).y);

        // The sound count shows at once whether a tap was accepted, whereas an address arrives
        // later from a detached process.
        const int selects = selectsPlayed();
        tap(app(), *label);
        tap(app(), soon);
        EXPECT_EQ(selectsPlayed(), selects);
        tap(app(), released);
        EXPECT_EQ(selectsPlayed(), selects + 1);
        // The next round's dialog stands in the same place, so this one has to go before new taps
        // are sent.
        dialog->dispose();
    }
    // Two openings, one address each: only the released entry's.
    EXPECT_EQ(launcher.addresses(2), std::multiset<std::string>({otherGameUrl, otherGameUrl}));
}

TEST_F(InfoDialog, TheUserIdShowsFromTheFifthHeadingTapOn) {
    for (bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "offline");
        // The first round uses the offline game from SetUp. The second needs a new game, because
        // the uid is put in the database through its setup.
        if (connected) start(true);
        director().showInfoDialog();
        app().steps(10);
        auto dialog = std::dynamic_pointer_cast<Dialog>(director().currentDialog());
        ASSERT_NE(dialog, nullptr);
        // Four taps are one short of the threshold, so the count rises while the heading keeps its
        // text. The fifth tap changes the text.
        for (int i = 0; i < 4; ++i)
            tap(app(), *dialog->heading());
        EXPECT_EQ(dialog->moreGameTouchCount(), 4);
        EXPECT_EQ(dialog->heading()->text(), "Our Games");
        tap(app(), *dialog->heading());
        const std::string userId = connected ? "User Id: 100200300" : "User Id: Offline";
        EXPECT_EQ(dialog->heading()->text(), userId);
        tap(app(), *dialog->heading());
        // Counting goes on past the threshold, and the sixth tap does not switch the heading back.
        EXPECT_EQ(dialog->moreGameTouchCount(), 6);
        EXPECT_EQ(dialog->heading()->text(), userId);
        // A new opening counts from nothing.
        director().showInfoDialog();
        app().steps(10);
        auto again = std::dynamic_pointer_cast<Dialog>(director().currentDialog());
        ASSERT_NE(again, nullptr);
        // The old dialog is still held here, so its address cannot have been reused and a
        // different pointer really means a new object.
        ASSERT_NE(again, dialog);
        EXPECT_EQ(again->moreGameTouchCount(), 0);
        EXPECT_EQ(again->heading()->text(), "Our Games");
    }
}

TEST_F(InfoDialog, AnEntryShowsOnlyOnceItsImageIsLoadedAndAMissingFileNever) {
    GameAssets& assets = GameAssets::shared();
    // With both images unloaded, the null check right after show() sees an entry whose file is
    // still to be loaded.
    assets.unloadImage("more-game-1");
    assets.unloadImage("more-game-2");
    const test::LogCapture log;
    Dialog::Values values = addressedValues();
    values.moreGameVersions[2] = "v9999";  // no such file
    // This draw keeps the list order: slot 0 gets entry 1 and slot 1 gets the entry whose file is
    // missing.
    rt::Random::shared().script({0.75});
    auto dialog = show(values);
    EXPECT_EQ(dialog->entryImage(0), nullptr);
    ASSERT_TRUE(test::stepUntil(app(), [&] { return dialog->entryImage(0) != nullptr; }));
    EXPECT_TRUE(assets.isImageLoaded("more-game-1"));
    // The log names the file once loading it has failed. Without this wait, a null image below
    // could just mean that loading is still under way.
    ASSERT_TRUE(test::stepUntil(app(), [&] { return log.contains("more-game-2-v9999"); }));
    app().steps(30);
    EXPECT_EQ(dialog->entryImage(1), nullptr);
    EXPECT_FALSE(assets.isImageLoaded("more-game-2"));

    // The rest works without it.
    const RecordingLauncher launcher;
    tap(app(), *dialog->entryImage(0));
    EXPECT_EQ(launcher.addresses(1), std::multiset<std::string>({otherGameUrl}));
}

TEST_F(InfoDialog, SupportAndRateOpenTheirAddressesAndLeaveTheDialogOpen) {
    const RecordingLauncher launcher;
    auto dialog = show();
    int closed = 0;
    dialog->setDialogClosedCallback([&closed] { ++closed; });
    const int selects = selectsPlayed();
    ASSERT_NE(dialog->supportButton(), nullptr);
    ASSERT_NE(dialog->rateButton(), nullptr);
    // Positions are relative to the middle of the dialog, so a negative x is on the left and a
    // positive y is in the lower half.
    EXPECT_LT(dialog->supportButton()->x(), 0);
    EXPECT_GT(dialog->rateButton()->x(), 0);
    EXPECT_GT(dialog->supportButton()->y(), 0);
    EXPECT_EQ(dialog->supportButton()->buttonText()->text(), "Support");
    EXPECT_EQ(dialog->rateButton()->buttonText()->text(), "Rate");
    tap(app(), *dialog->supportButton());
    tap(app(), *dialog->rateButton());
    EXPECT_EQ(launcher.addresses(2), std::multiset<std::string>({supportUrl, storeUrl}));
    EXPECT_EQ(selectsPlayed(), selects + 2);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(dialog->hasParent());
}

TEST_F(InfoDialog, AnAddressLeftEmptyOpensNothingAndSaysSo) {
    const RecordingLauncher launcher;
    Dialog::Values values = addressedValues();
    values.supportUrl.clear();
    // The address list is now shorter than the list of versions, so entry 1 has no element at all.
    // That has to count as no address, just like the empty support address.
    values.moreAndroidUrls = {};
    rt::Random::shared().script({0.75});
    auto dialog = show(values);
    ASSERT_TRUE(test::stepUntil(app(), [&] { return bothShown(*dialog); }));
    const test::LogCapture log;
    trigger(*dialog->supportButton());
    EXPECT_TRUE(log.contains("no address is configured for the support page"));
    tap(app(), *dialog->entryImage(0));
    EXPECT_TRUE(log.contains("no address is configured for the more-game-1"));
    trigger(*dialog->rateButton());
    // Only Rate had an address; had the others launched, they would have been written before it.
    EXPECT_EQ(launcher.addresses(1), std::multiset<std::string>({storeUrl}));
    // The read above returned as soon as one line was there. The pause gives a late second launch
    // time to write, and the second read would then hold two lines.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(launcher.addresses(1), std::multiset<std::string>({storeUrl}));
}

TEST_F(InfoDialog, CloseBringsBackTheInfoButtonOnTheStartMenuAndEverythingOnTheMap) {
    for (bool onMap : {false, true}) {
        SCOPED_TRACE(onMap ? "map" : "start menu");
        // The second round goes on in the same app, after the dialog of the first has been closed.
        if (onMap) director().gotoLobbyScene();
        app().steps(30);
        director().showInfoDialog();
        app().steps(30);
        auto dialog = std::dynamic_pointer_cast<Dialog>(director().currentDialog());
        ASSERT_NE(dialog, nullptr);
        // The HUD is hidden while the dialog is open. What comes back on closing depends on the
        // scene underneath.
        EXPECT_EQ(director().huds()->state(), Layout::HideEverything);
        tap(app(), *dialog->closeButton());
        app().steps(30);
        EXPECT_EQ(director().currentDialog(), nullptr);
        EXPECT_EQ(director().huds()->state(), onMap ? Layout::ShowEverything : Layout::InfoButtonOnly);
    }
}

// The dialog as the player sees it, with both entries and after five heading taps offline. With
// BM_SHOTS_DIR set the frames are kept there.
class InfoDialogShot : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(InfoDialogShot, BothEntriesAndTheUserId) {
    const auto [width, height] = GetParam();
    test::LoadedGame game({.width = width, .height = height, .generatedTree = true});
    ASSERT_TRUE(game.loaded);
    game.director().gotoLobbyScene();
    game.app().steps(30);
    game.director().showInfoDialog();
    auto dialog = std::dynamic_pointer_cast<Dialog>(game.director().currentDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(test::stepUntil(game.app(), [&] { return bothShown(*dialog); }));
    game.app().steps(30);
    // The whole dialog, with both entries loaded, has to fit on the screen in landscape and in
    // portrait.
    const rt::Rectangle box = dialog->getBounds(nullptr);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.right(), width);
    EXPECT_LE(box.bottom(), height);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const test::ShotFolder shots;
    EXPECT_TRUE(game.app().saveScreenshot(shots.file("info-dialog-" + size + ".png")));
    // Taps as often as the dialog's own constant asks, so this loop follows a changed threshold,
    // unlike the fixed four and one taps of the heading test.
    for (int i = 0; i < Dialog::userIdTouchCount; ++i)
        tap(game.app(), *dialog->heading());
    game.app().steps(2);
    EXPECT_EQ(dialog->heading()->text(), "User Id: Offline");
    EXPECT_TRUE(game.app().saveScreenshot(shots.file("info-dialog-user-id-" + size + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Sizes, InfoDialogShot, ::testing::Values(std::pair{1280, 720}, std::pair{600, 1024}),
                         [](const auto& info) {
                             // Gives names such as 1280x720. gtest accepts only letters, digits
                             // and underscores here.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace bm::info_dialog_test
