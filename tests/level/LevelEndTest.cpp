/*
 * Plays small painted levels to their end and checks the win with its bonus, the loss, and the
 * offer of more moves that comes before a loss. The boards are painted so that one known swap
 * reaches or misses the goal; the tests then step frames up to a cap until the expected state
 * appears. A win goes from the banner through moves left and remaining bombs to the won dialog,
 * while running out of moves leads to the offer, which is bought or declined. The player and the
 * new level flag are global, so tests seed or set them before the move.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "board/Ore.h"
#include "board/Tile.h"
#include "director/AppDirector.h"
#include "level/BuyMoveDialog.h"
#include "level/GamePlayScene.h"
#include "meta/GoldShopDialog.h"
#include "meta/LoseGameDialog.h"
#include "meta/PurchaseFeedbackDialog.h"
#include "meta/WonGameDialog.h"
#include "player/Player.h"
#include "player/PlayerScoresHolder.h"
#include "player/PlayerStates.h"
#include "shell/GlobalState.h"
#include "shell/lang/Localizer.h"
#include "support/game/LevelDriver.h"
#include "support/game/PaintedLevel.h"
#include "support/runtime/LogCapture.h"

namespace bm {
namespace {

using nlohmann::json;
using test::LevelDriver;

using test::framesCovering;

// Sends the event straight to the target, past the pointer input. Use the fixture's tapOn where it
// matters whether a finger could reach the button.
void trigger(rt::DisplayObject& target) {
    rt::Event event(rt::Event::TRIGGERED, true);
    target.dispatchEvent(event);
}

// Three rows of five; swapping (0, 2) with (0, 3) lines up three 1s on the bottom row. `top` is the top
// row. A colour hunt for `needed` jewels of colour 1 in `moves` moves.
json huntBoard(int moves, int needed = 3, const std::string& top = "3 4 5 3 4") {
    // The swap turns the bottom row 1 1 2 1 3 into 1 1 1 2 3. Those 3 jewels meet the default goal
    // at once, while a goal of 30 is left at 3/30.
    json level = test::paintedLevel({top, "4 5 3 4 5", "1 1 2 1 3"}, 8);
    level["nja"] = needed;
    level["lm"] = moves;
    return level;
}

// Plays the winning (or not) bottom-row swap and lets the flights land.
void playTheMove(LevelDriver& driver) {
    // A failed assertion leaves only this helper and not the calling test, so callers check the
    // state they need afterwards.
    ASSERT_TRUE(driver.swap(0, 2, 0, 3));
    driver.step(framesCovering(3));
}

// Frames until the level ended (the director's won or lost dialog is in front); false after `seconds`.
bool runUntilEnded(LevelDriver& driver, double seconds = 120) {
    for (int i = 0; i < framesCovering(seconds); ++i) {
        if (driver.ending() != LevelDriver::Ending::None) return true;
        driver.step();
    }
    // Read once more after the loop, so an ending reached on the very last step still counts.
    return driver.ending() != LevelDriver::Ending::None;
}

Player& player() {
    return *Player::singleton();
}

// ---- LevelWin ----

TEST(LevelWin, TheBonusWaitsShrinkByATenthAndNeverGoBelowFiftyMilliseconds) {
    // The floor takes over at n = 22: 500 * 0.9^21 is about 54.7, but 500 * 0.9^22 is about 49.2
    // and becomes 50.
    for (int n = 0; n <= 25; ++n)
        EXPECT_DOUBLE_EQ(GamePlayScene::bonusDelay(n), std::max(500 * std::pow(0.9, n), 50.0)) << n;
    EXPECT_DOUBLE_EQ(GamePlayScene::bonusDelay(3), 364.5);
    EXPECT_DOUBLE_EQ(GamePlayScene::bonusDelay(25), 50);

    // The scene's own waits follow the same steps: 27 moves left give 26 waits.
    LevelDriver driver(huntBoard(28));
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    playTheMove(driver);
    std::vector<double> delays;
    // The bonus must not have begun yet: one of 28 moves is used, and a step missed here would
    // leave fewer than the 27 entries expected below.
    int seenMoves = scene.usedMoves();
    for (int i = 0; i < framesCovering(30) && scene.usedMoves() < scene.limitMoves(); ++i) {
        driver.step();
        // A change of usedMoves marks a bonus step. The delay read in that frame is already the
        // shortened wait for the next one.
        if (scene.usedMoves() != seenMoves) {
            seenMoves = scene.usedMoves();
            delays.push_back(scene.genBombDelay());
        }
    }
    ASSERT_EQ(scene.usedMoves(), scene.limitMoves());
    ASSERT_EQ(delays.size(), 27u);
    // delays[0] is read after the first step and holds bonusDelay(1) = 450. The 27th entry follows
    // the last step, where no wait is left, and is not compared.
    for (int n = 0; n <= 25; ++n)
        EXPECT_NEAR(delays[n], GamePlayScene::bonusDelay(n + 1), 1e-9) << "after bonus step " << n;
}

TEST(LevelWin, MovesLeftTurnIntoBombsForBonusPointsAndTheRecordKeepsTheMovesOfTheWin) {
    LevelDriver driver(huntBoard(6));
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    ASSERT_TRUE(driver.swap(0, 2, 0, 3));
    for (int i = 0; i < framesCovering(5) && scene.wonGameState() == 0; ++i)
        driver.step();
    ASSERT_EQ(scene.wonGameState(), 1);
    EXPECT_EQ(scene.usedMovesSnapshot(), 1);
    EXPECT_FALSE(scene.swappable());
    ASSERT_NE(scene.wonObjectiveDialog(), nullptr);
    const int before = scene.score();

    // The banner holds 3000 ms after it arrived, whatever is tapped.
    driver.step(framesCovering(0.5));
    // The banner has arrived and its timer runs. The 2.5 seconds stepped next are shorter than the
    // hold, so the dialog must still be there and no move may have been turned.
    ASSERT_NE(scene.freezingWonObjectiveDialogTimer(), nullptr);
    driver.step(framesCovering(2.5));
    EXPECT_NE(scene.wonObjectiveDialog(), nullptr) << "still held";
    EXPECT_EQ(scene.usedMoves(), 1);
    bool floated = false;
    int seenMoves = scene.usedMoves();
    for (int i = 0; i < framesCovering(10) && scene.usedMoves() < scene.limitMoves(); ++i) {
        driver.step();
        floated = floated || scene.greatMoveCover() != nullptr;
        // The gain carries no combo factor: with 3 moves used, two are bonus moves and the score
        // is up by 6000. The last step is left out here; the lower bound of 5 * 3000 = 15000
        // further down covers it.
        if (scene.usedMoves() != seenMoves && scene.usedMoves() < scene.limitMoves()) {
            EXPECT_EQ(scene.score() - before, 3000 * (scene.usedMoves() - 1)) << "3000 a move, single";
        }
        seenMoves = scene.usedMoves();
    }
    EXPECT_TRUE(floated);
    EXPECT_EQ(scene.usedMoves(), 6);
    ASSERT_TRUE(runUntilEnded(driver));
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::Won);
    EXPECT_EQ(scene.usedMovesSnapshot(), 1) << "not the bonus moves";
    EXPECT_GE(scene.score(), before + 15000);
    EXPECT_EQ(player().getScoresHolder()->getScoreAtStage(1), scene.score());
}

TEST(LevelWin, NoMovesAndNoBombEndRightAfterTheBanner) {
    LevelDriver driver(huntBoard(1));
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    playTheMove(driver);
    ASSERT_TRUE(scene.didWin());
    const int score = scene.score();
    bool floated = false;
    // Stepped by hand and not with runUntilEnded, because the cover has to be looked for in each
    // frame and may be gone by the end.
    for (int i = 0; i < framesCovering(10) && driver.ending() == LevelDriver::Ending::None; ++i) {
        driver.step();
        floated = floated || scene.greatMoveCover() != nullptr;
    }
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::Won);
    EXPECT_FALSE(floated);
    // The state keeps the value it took when the goal was met, and the score does not change, so
    // no bonus step and no bomb ran.
    EXPECT_EQ(scene.wonGameState(), 1) << "no bonus";
    EXPECT_EQ(scene.score(), score);
}

TEST(LevelWin, NoMovesButBombsShowTheFloatAndSetThemOff) {
    // A colour bomb of colour 4 and a recolour bomb out of the move's way.
    LevelDriver driver(huntBoard(1, 3, "35 4 5 36 4"));
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    playTheMove(driver);
    ASSERT_TRUE(scene.didWin());
    ASSERT_TRUE(driver.table()->hasAnyBombs());
    const int score = scene.score();
    bool floated = false;
    for (int i = 0; i < framesCovering(60) && driver.ending() == LevelDriver::Ending::None; ++i) {
        driver.step();
        floated = floated || scene.greatMoveCover() != nullptr;
    }
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::Won);
    EXPECT_TRUE(floated);
    EXPECT_EQ(scene.winTriggerBombCount(), 1);
    EXPECT_GT(scene.score(), score);
    // The bombs go off without a bonus step: no move was left to turn, so only the swap itself is
    // counted.
    EXPECT_EQ(scene.usedMoves(), 1);
}

TEST(LevelWin, AWindowWithNeitherJewelNorBombStillEnds) {
    json level = huntBoard(5);
    test::withoutRefill(level);
    LevelDriver driver(level);
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    playTheMove(driver);
    ASSERT_TRUE(scene.didWin());
    // Refills are off, so the cleared board stays empty. Four moves are left, but the bonus finds
    // no jewel to turn and no bomb to set off, and must not wait for one.
    for (const auto& tile : driver.table()->tiles())
        tile->setTileObjectInstantly(nullptr);
    ASSERT_TRUE(driver.table()->getAllNonBombs().empty());
    ASSERT_TRUE(runUntilEnded(driver, 30));
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::Won);
    EXPECT_EQ(scene.usedMoves(), 1) << "no move was turned";
}

// wonBefore stores earlier scores, so that the win repeats a level; gotNewLevel is the flag
// expected after the win.
struct NewLevelCase {
    const char* name;
    bool wonBefore;
    bool gotNewLevel;
};

class LevelWinNewLevel : public ::testing::TestWithParam<NewLevelCase> {};

TEST_P(LevelWinNewLevel, GotNewLevelExactlyWhenTheReachedLevelGrew) {
    const NewLevelCase& c = GetParam();
    test::LevelDriver::Options options;
    if (c.wonBefore) options.setup.seed = [](test::ScriptedPlatform& p) { p.db.saveScores({0, 1000, 1000}); };
    LevelDriver driver(huntBoard(1), options);
    ASSERT_TRUE(driver.runUntilPlayable());
    // The flag is global and outlives a test. It starts as the opposite of the expected value, so
    // the check passes only if the flag is written after this point.
    GlobalState::gotNewLevel = !c.gotNewLevel;
    playTheMove(driver);
    ASSERT_TRUE(runUntilEnded(driver, 20));
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::Won);
    EXPECT_EQ(GlobalState::gotNewLevel, c.gotNewLevel);
}

INSTANTIATE_TEST_SUITE_P(Wins, LevelWinNewLevel,
                         ::testing::Values(NewLevelCase{"First", false, true},
                                           NewLevelCase{"Repeated", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One small level of each type, won with its one bottom-row move (banner, bonus, cash-in, record and the won
// dialog) or lost with a move that misses the goal.
struct TypeCase {
    const char* name;
    int type;
    // Puts an 11 in place of the first 1 of the bottom row. The cases that use it have their goal
    // at (0, 4), outside the columns 0 to 2 of the match.
    bool rowBomb;
    std::function<void(json&)> shape;
    // The goal's counter after a move that missed it.
    std::string lostCounter;
};

// Removes both keys that describe the cell's piece. It must run before a new tob is written, since
// it would erase that too.
void emptyCell(json& level, int r, int c) {
    test::cellOf(level, r, c).erase("oc");
    test::cellOf(level, r, c).erase("tob");
}

// The small level of a type case: three rows of five with `top` as the top row, `moves` moves.
json typeLevel(const TypeCase& c, int moves, const std::string& top = "3 4 5 3 4") {
    json level = test::paintedLevel({top, "4 5 3 4 5", c.rowBomb ? "11 1 2 1 3" : "1 1 2 1 3"}, c.type);
    level["lm"] = moves;
    c.shape(level);
    return level;
}

// Every goal sits on the bottom row or the middle row's first cell, reached by the bottom-row swap.
const std::vector<TypeCase>& typeCases() {
    // Built on first use and shared by the win and lose suites, so both play the same goals. As a
    // local static it does not depend on the order in which globals are initialised.
    static const std::vector<TypeCase> cases{
        TypeCase{"WaterRise", 1, false,
                 [](json& l) {
                     for (int c = 0; c < 5; ++c)
                         test::cellOf(l, 0, c)["wl"] = 1;
                     test::cellOf(l, 0, 0)["wo"] = 1;
                     l["tables"][0]["wi"] = 2;
                 },
                 "0/2"},
        TypeCase{"TreasureHunt", 2, false,
                 [](json& l) {
                     test::cellOf(l, 0, 0)["cl"] = 1;
                     test::cellOf(l, 0, 1)["cl"] = 1;
                     l["tables"][0]["tboxes"] = json::array({{{"sz", 1}, {"r", 0}, {"c", 1}, {"rt", 1}}});
                 },
                 "0/1"},
        TypeCase{"TotemRescue", 3, false,
                 [](json& l) {
                     // The totem takes the place of the piece at (1, 0). When the match clears (0,
                     // 0) below it, it drops one row onto the cell marked fl.
                     emptyCell(l, 1, 0);
                     l["tables"][0]["totems"] = json::array({{{"r", 1}, {"c", 0}}});
                     test::cellOf(l, 0, 0)["fl"] = 1;
                 },
                 "0/1"},
        TypeCase{"FireOut", 4, true, [](json& l) { test::cellOf(l, 0, 4)["ft"] = 1; }, "1"},
        TypeCase{"MagitekRescue", 5, true,
                 [](json& l) {
                     emptyCell(l, 0, 4);
                     test::cellOf(l, 0, 4)["tob"] = "mtt";
                     test::cellOf(l, 0, 4)["mt"] = 1;
                 },
                 "0/1"},
        TypeCase{"AuraGrowth", 6, false,
                 [](json& l) {
                     // One cell is marked from the start, so a move that misses the goal still
                     // shows 1/3. The winning match covers three cells, this one among them, which
                     // is enough for the goal of 3.
                     test::cellOf(l, 0, 0)["ar"] = 1;
                     l["nra"] = 3;
                 },
                 "1/3"},
        TypeCase{"LightningOut", 7, true, [](json& l) { test::cellOf(l, 0, 4)["ln"] = 1; }, "1"},
        TypeCase{"ColourHunt", 8, false, [](json& l) { l["nja"] = 3; }, "0/3"},
        TypeCase{"MedalHunt", 9, false,
                 [](json& l) {
                     // As with the totem, the medal starts one row above its target and falls onto
                     // it when the match clears (0, 0).
                     emptyCell(l, 1, 0);
                     test::cellOf(l, 1, 0)["tob"] = "md";
                     test::cellOf(l, 0, 0)["fll"] = 1;
                     l["nrm"] = 1;
                 },
                 "0/1"}};
    return cases;
}

// GoogleTest finds this by argument-dependent lookup and prints the name. Without it a failing
// case would be shown as the raw bytes of the struct.
void PrintTo(const TypeCase& c, std::ostream* out) {
    *out << c.name;
}

std::string typeCaseName(const ::testing::TestParamInfo<TypeCase>& info) {
    return info.param.name;
}

class LevelWinTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(LevelWinTypes, APlayThroughEndsInTheWonDialogWithTheScoreRecorded) {
    const TypeCase& c = GetParam();
    LevelDriver driver(typeLevel(c, 4));
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    ASSERT_TRUE(driver.swap(0, 2, 0, 3));
    ASSERT_TRUE(runUntilEnded(driver, 60));
    EXPECT_EQ(driver.ending(), LevelDriver::Ending::Won);
    EXPECT_EQ(scene.usedMovesSnapshot(), 1);
    EXPECT_EQ(scene.usedMoves(), 4) << "every move left became a bonus bomb";
    EXPECT_EQ(player().getScoresHolder()->getScoreAtStage(1), scene.score());
}

INSTANTIATE_TEST_SUITE_P(Types, LevelWinTypes, ::testing::ValuesIn(typeCases()), typeCaseName);

// The same levels with one move, spent on the top row away from every goal, and the offer declined.
class LevelLoseTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(LevelLoseTypes, DecliningTheOfferEndsInOneLostDialogWithTheCounterAsShown) {
    const TypeCase& c = GetParam();
    // This top row holds the losing match: swapping (2, 2) with (1, 2) turns 3 3 5 4 4 into 3 3 3
    // 4 4. Nothing lies above it, so no piece in the lower rows falls and no goal is touched.
    LevelDriver driver(typeLevel(c, 1, "3 3 5 4 4"));
    ASSERT_TRUE(driver.runUntilPlayable());
    const int stored = player().getScoresHolder()->getScoreAtStage(1);
    GamePlayScene& scene = *driver.scene();
    ASSERT_TRUE(driver.swap(2, 2, 1, 2));
    for (int i = 0; i < framesCovering(10) && !scene.buyMoveDialog(); ++i)
        driver.step();
    ASSERT_NE(scene.buyMoveDialog(), nullptr);
    EXPECT_FALSE(scene.didWin());
    // Taken before the offer is declined, because the lost dialog has to show the same text.
    const std::string counter = driver.counter();
    EXPECT_EQ(counter, c.lostCounter);

    test::LogCapture log;
    ASSERT_NE(scene.buyMoveDialog()->closeButton(), nullptr);
    trigger(*scene.buyMoveDialog()->closeButton());
    // Every lost dialog that came to the front: a second loseGame would bring a new one.
    std::set<const void*> lostDialogs;
    // Runs the full five seconds and does not stop at the first lost dialog, so that a second one
    // arriving later is counted.
    for (int i = 0; i < framesCovering(5); ++i) {
        driver.step();
        if (driver.ending() == LevelDriver::Ending::Lost)
            lostDialogs.insert(driver.director().currentDialog().get());
    }
    ASSERT_EQ(driver.ending(), LevelDriver::Ending::Lost);
    EXPECT_EQ(lostDialogs.size(), 1u);
    EXPECT_FALSE(log.contains("a dialog opened over another"));
    auto* lost = dynamic_cast<LoseGameDialog*>(driver.director().currentDialog().get());
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->progressText(), counter);
    EXPECT_EQ(player().getScoresHolder()->getScoreAtStage(1), stored) << "a loss records no score";
}

INSTANTIATE_TEST_SUITE_P(Types, LevelLoseTypes, ::testing::ValuesIn(typeCases()), typeCaseName);

// ---- LevelOutOfMoves ----

// A level that runs out of moves with the move: 1 of 30 jewels in one move, `gold` in the purse.
class LevelOutOfMoves : public ::testing::Test {
  protected:
    // The stored player has `gold`; `serverId` above 0 gives it an account, `online` the network. `level`
    // must run out of moves with the bottom-row swap.
    void start(int gold, int serverId = -1, bool online = true, json level = huntBoard(1, 30)) {
        test::LevelDriver::Options options;
        options.setup.seed = [=](test::ScriptedPlatform& p) {
            p.networkAvailable = online;
            PlayerStates states;
            states.playerId = serverId;
            states.gold = gold;
            states.energy = 5;
            states.maxEnergy = 5;
            p.savePlayer(states);
        };
        _driver = std::make_unique<LevelDriver>(std::move(level), std::move(options));
        ASSERT_TRUE(_driver->runUntilPlayable());
        // Confirms that the seeded purse was loaded and that entering the level cost nothing, so
        // the tests can expect exact sums.
        ASSERT_EQ(player().gold(), gold);
        playTheMove(*_driver);
        // Waits up to six seconds beyond the three in playTheMove. A failure here ends start but
        // not the test that called it.
        for (int i = 0; i < framesCovering(6) && !scene().buyMoveDialog(); ++i)
            _driver->step();
        ASSERT_NE(scene().buyMoveDialog(), nullptr);
    }
    GamePlayScene& scene() { return *_driver->scene(); }
    // Usable only while the offer is open. Once it is bought or closed the scene's pointer is
    // null, so tests for its absence ask the scene instead.
    BuyMoveDialog& offer() { return *scene().buyMoveDialog(); }
    AppDirector& director() { return _driver->director(); }
    template <typename T>
    T* front() {
        // Null both when no dialog is in front and when the front one has another type.
        return dynamic_cast<T*>(director().currentDialog().get());
    }
    // A finger's tap on the stage at the middle of `target`, pressed and lifted within one frame.
    void tapOn(const rt::DisplayObject& target) {
        // Unlike trigger, the tap goes through the app's pointer input, so it depends on what the
        // stage lets a finger reach at that point.
        const rt::Rectangle box = target.getBounds(nullptr);
        const auto x = static_cast<float>(box.x + box.width / 2);
        const auto y = static_cast<float>(box.y + box.height / 2);
        _driver->app().pointer(1, rt::PointerPhase::Began, x, y);
        _driver->app().pointer(1, rt::PointerPhase::Ended, x, y);
        _driver->step();
    }
    void closeFront() {
        // The copy keeps the dialog alive while its own close event is handled.
        auto dialog = director().currentDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->closeButton(), nullptr);
        trigger(*dialog->closeButton());
        _driver->step(framesCovering(1));
    }

    // Empty until start is called, and the accessors above need it. Tests that skip start build
    // what they need themselves.
    std::unique_ptr<LevelDriver> _driver;
};

TEST_F(LevelOutOfMoves, ThePriceIsNineForThreeExtensionsThenNineTimesTheCount) {
    // The index is the number of extensions already bought: 0, 1 and 2 cost 9 each, then 3 costs 3
    // * 9 = 27 and 5 costs 5 * 9 = 45.
    const std::vector<int> prices{9, 9, 9, 27, 36, 45};
    for (int n = 0; n < static_cast<int>(prices.size()); ++n) {
        EXPECT_EQ(Player::getMovePrices(n), prices[n]) << n;
        EXPECT_EQ(BuyMoveDialog(n, "").price(), prices[n]) << n;
    }
}

TEST_F(LevelOutOfMoves, TheOfferOpensAfterTheSettleWithTheTextOfHowCloseTheGoalWas) {
    // The swap collects 3 jewels. With a goal of 4 that misses by one and calls for the text of a
    // close miss; with 30 it calls for the ordinary text.
    for (int needed : {4, 30}) {
        json level = huntBoard(1, needed);
        LevelDriver driver(level);
        ASSERT_TRUE(driver.runUntilPlayable());
        GamePlayScene& scene = *driver.scene();
        ASSERT_TRUE(driver.swap(0, 2, 0, 3));
        driver.step(framesCovering(0.5));
        EXPECT_EQ(scene.buyMoveDialog(), nullptr) << "not before 1500 ms";
        for (int i = 0; i < framesCovering(8) && !scene.buyMoveDialog(); ++i)
            driver.step();
        ASSERT_NE(scene.buyMoveDialog(), nullptr);
        EXPECT_FALSE(scene.didWin());
        const std::string key = needed == 4 ? "failCloseDescription8" : "endGameDesc8";
        EXPECT_EQ(scene.buyMoveDialog()->text()->text(), Localizer::getLocalizedStringFor(key)) << needed;
        EXPECT_EQ(scene.buyMoveDialog()->price(), 9);
        EXPECT_NE(scene.dialogCover(), nullptr);
    }
}

TEST_F(LevelOutOfMoves, BuyingWithTheGoldAddsFiveMovesAndPlayGoesOn) {
    start(20);
    ASSERT_NE(offer().buyButton(), nullptr);
    trigger(*offer().buyButton());
    // Checked without a step in between: with enough gold and no server id, the purchase is
    // complete when the event returns. 20 - 9 leaves 11 gold, and the limit goes from 1 to 6.
    EXPECT_EQ(player().gold(), 11);
    EXPECT_FALSE(scene().buyingMove());
    EXPECT_EQ(scene().numOfBuyMoveTimes(), 1);
    EXPECT_EQ(scene().limitMoves(), 6);
    EXPECT_EQ(scene().buyMoveDialog(), nullptr);
    _driver->step(framesCovering(1));
    EXPECT_TRUE(scene().swappable());
    EXPECT_EQ(_driver->movesLeft(), 5);
    EXPECT_EQ(director().currentDialog(), nullptr);
}

TEST_F(LevelOutOfMoves, TheBoughtMovesPlayOnToAWinThatRecordsTheMovesItTook) {
    // Six 1s in one move. Nothing refills: the bottom-row swap takes three, and after the fall the swap of
    // (2, 3) with (1, 3) lines up the other three on the middle row.
    json level = test::paintedLevel({"3 4 5 1 3 4", "4 5 3 2 1 1", "1 1 2 1 3 5"}, 8);
    level["nja"] = 6;
    level["lm"] = 1;
    test::withoutRefill(level);
    start(20, -1, true, level);
    // Three of the six 1s are gone. Columns 0 to 2 have dropped by one row, so the middle row
    // reads 3 4 5 2 1 1, with a 1 above its 2.
    EXPECT_EQ(_driver->counter(), "3/6");
    trigger(*offer().buyButton());
    ASSERT_EQ(scene().limitMoves(), 6);
    ASSERT_TRUE(_driver->runUntilRest());
    ASSERT_TRUE(_driver->swap(2, 3, 1, 3));
    for (int i = 0; i < framesCovering(5) && !scene().didWin(); ++i)
        _driver->step();
    ASSERT_TRUE(scene().didWin());
    const int scoreAtWin = scene().score();
    ASSERT_TRUE(runUntilEnded(*_driver, 60));
    EXPECT_EQ(_driver->ending(), LevelDriver::Ending::Won);
    EXPECT_EQ(scene().usedMovesSnapshot(), 2);
    EXPECT_EQ(scene().usedMoves(), 6) << "the four moves left became bonus bombs";
    EXPECT_GE(scene().score(), scoreAtWin + 4 * 3000);
    EXPECT_EQ(player().getScoresHolder()->getScoreAtStage(1), scene().score());
    EXPECT_EQ(player().gold(), 11);
}

TEST_F(LevelOutOfMoves, WithoutTheGoldBuyOpensTheShopAndTheGoldBoughtThereResumesOnce) {
    start(0);
    trigger(*offer().buyButton());
    _driver->step(framesCovering(1));
    ASSERT_NE(front<GoldShopDialog>(), nullptr);
    EXPECT_FALSE(scene().buyingMove());
    // A package bought in the shop: its result dialog, then the purchase of the moves by itself.
    director().onPurchaseGoldFeedback(10, ResultCode::Success);
    _driver->step(framesCovering(1));
    ASSERT_NE(front<PurchaseFeedbackDialog>(), nullptr);
    // The gold is already credited, but the moves are bought only after this dialog closes: 10 - 9
    // leaves 1.
    EXPECT_EQ(player().gold(), 10);
    closeFront();
    _driver->step(framesCovering(1));
    EXPECT_EQ(player().gold(), 1);
    EXPECT_EQ(scene().limitMoves(), 6);
    // A purchase resumed twice would show here as a count of 2.
    EXPECT_EQ(scene().numOfBuyMoveTimes(), 1);
    EXPECT_EQ(scene().buyMoveDialog(), nullptr);
}

TEST_F(LevelOutOfMoves, ATransportFailureIsNotSentAgainWhenItsDialogCloses) {
    // With 20 gold a repeated purchase could be paid and would leave 11, so a purse still at 20
    // shows that none went through.
    start(20);
    // A local purchase cannot fail with the gold at hand: the service's answer is given here.
    scene().buyMovesSuccess(0, ResultCode::NetworkError);
    _driver->step(framesCovering(1));
    ASSERT_NE(front<PurchaseFeedbackDialog>(), nullptr);
    ASSERT_NE(scene().buyMoveDialog(), nullptr);
    closeFront();
    _driver->step(framesCovering(2));
    EXPECT_EQ(player().gold(), 20) << "nothing bought by itself";
    EXPECT_FALSE(scene().buyingMove());
    ASSERT_NE(scene().buyMoveDialog(), nullptr);
    EXPECT_EQ(offer().price(), 9);
    // A new tap buys.
    trigger(*offer().buyButton());
    EXPECT_EQ(player().gold(), 11);
    EXPECT_EQ(scene().limitMoves(), 6);
}

TEST_F(LevelOutOfMoves, OfflineWithAServerIdTheFailureClosesBackToTheOfferWithoutANewAttempt) {
    // The player has a server id but no network. With 50 gold the failure cannot come from the
    // purse.
    start(50, 7, false);
    const int price = offer().price();
    trigger(*offer().buyButton());
    _driver->step(framesCovering(1));
    EXPECT_FALSE(scene().buyingMove());
    ASSERT_NE(front<PurchaseFeedbackDialog>(), nullptr);
    ASSERT_NE(scene().buyMoveDialog(), nullptr) << "the offer stays";
    EXPECT_EQ(scene().dialogCover(), nullptr) << "uncovered";
    closeFront();
    _driver->step(framesCovering(2));
    // A retry would fail again offline and bring up another feedback dialog, so an empty front
    // shows that there was none.
    EXPECT_EQ(director().currentDialog(), nullptr) << "no new attempt, no new failure";
    ASSERT_NE(scene().buyMoveDialog(), nullptr);
    EXPECT_EQ(offer().price(), price);
    EXPECT_EQ(scene().numOfBuyMoveTimes(), 0);
    EXPECT_EQ(player().gold(), 50);
}

TEST_F(LevelOutOfMoves, ClosingTheOfferLosesTheLevelOnceWithTheCounterAsShown) {
    start(20);
    ASSERT_NE(offer().closeButton(), nullptr);
    // Held in a variable because the first event closes the offer, after which offer() must not be
    // used. The second event acts as a double tap and must not lose the level again.
    auto close = offer().closeButton();
    trigger(*close);
    trigger(*close);
    ASSERT_TRUE(runUntilEnded(*_driver, 5));
    auto* lost = front<LoseGameDialog>();
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->progressText(), "3/30");
    EXPECT_EQ(player().gold(), 20);
}

TEST_F(LevelOutOfMoves, TheOfferTakesNoTapWhileItSlidesAwayToTheLoss) {
    start(0);
    _driver->step(framesCovering(0.5));
    test::LogCapture log;
    // Keeps the dialog after the scene has let go of it, because its buy button is tapped while it
    // slides out.
    const std::shared_ptr<BuyMoveDialog> leaving = scene().buyMoveDialog();
    tapOn(*leaving->closeButton());
    ASSERT_EQ(scene().buyMoveDialog(), nullptr);
    bool shop = false;
    // Taps again on each pass, so the buy button is tried throughout the slide and not just in its
    // first frame.
    for (int i = 0; i < framesCovering(3) && _driver->ending() == LevelDriver::Ending::None; ++i) {
        // Buy without the gold would open the shop over a level that is already lost.
        if (leaving->parent() && leaving->buyButton()) tapOn(*leaving->buyButton());
        _driver->step();
        shop = shop || front<GoldShopDialog>() != nullptr;
    }
    EXPECT_FALSE(shop);
    EXPECT_EQ(_driver->ending(), LevelDriver::Ending::Lost);
    EXPECT_FALSE(log.contains("a dialog opened over another"));
}

}  // namespace
}  // namespace bm
