#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/BoardOnStage.h"
#include "board/LayeredBoard.h"
#include "board/Lightning.h"
#include "board/Ore.h"
#include "board/PlayedBoard.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/Totem.h"
#include "runtime/app/Random.h"
#include "support/game/BoardPicture.h"
#include "support/game/CascadeDriver.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

using Rows = std::vector<std::string>;
using FireLightning = LayeredBoard;

// ---- Fire spread ----

struct FireCase {
    std::string name;
    Rows cells;
    Rows before;
    bool blueAllowed;
    // The draws, in the order the spread takes them; every one must be used.
    std::vector<double> draws;
    bool caught;
    Rows after;
};

void PrintTo(const FireCase& c, std::ostream* out) {
    *out << c.name;
}

class FireLightningFire : public FireLightning, public ::testing::WithParamInterface<FireCase> {};

TEST_P(FireLightningFire, SpreadsWithTheScriptedDraws) {
    const auto& c = GetParam();
    BoardPicture board{c.cells, c.before};
    auto& table = *board.table();
    if (c.blueAllowed) table.allowBlueFire();
    BoardEvents events(table);
    auto& random = rt::Random::shared();
    random.script(c.draws);
    // One more value shows a draw the spread should not have taken.
    random.script({0.999});

    EXPECT_EQ(table.increaseFire(), c.caught);
    EXPECT_EQ(random.scriptedLeft(), 1u);
    EXPECT_EQ(board.pieces(), c.after);
    EXPECT_TRUE(events.lines().empty()) << "the spread itself reports nothing";
}

// A centre cell on fire whose four neighbours are coal (above), a lock (right), a shell (below) and a warp
// node (left).
const Rows kHemmedIn{"#.#", "W..", "#.#"};
const Rows kHemmedInPieces{"# C #", "- -F 1K", "# 1S #"};

INSTANTIATE_TEST_SUITE_P(
    FireLightning, FireLightningFire,
    ::testing::Values(
        FireCase{"NoFireDrawsNothing", {"..."}, {"1 2 3"}, true, {}, false, {"1 2 3"}},
        FireCase{"CoinAboveHalfTurnsOneRedFireBlue", {"..."}, {"-F 2 3"}, true, {0.51}, false, {"-FF 2 3"}},
        // At 0.5 the coin falls the other way; one burning cell and one neighbour take no draw.
        FireCase{"CoinAtHalfSpreads", {"..."}, {"-F 2 3"}, true, {0.5}, true, {"-F -F 3"}},
        FireCase{"WithoutBlueNoCoin", {"..."}, {"-F 2 3"}, false, {}, true, {"-F -F 3"}},
        FireCase{"EveryFireBlueNoCoin", {"..."}, {"-FF 2 3"}, true, {}, true, {"-FF -F 3"}},
        // Burning (0, 0) and (2, 2): floor(0.6 x 2) = 1 takes (2, 2); its neighbours by position are
        // below (1, 2) and left (2, 1): floor(0.5 x 2) = 1 takes the left one.
        FireCase{"BurningCellAndNeighbourByFloorOfRTimesN",
                 {"...", "...", "..."},
                 {"1 2 -F", "3 4 5", "-F 6 7"},
                 false,
                 {0.6, 0.5},
                 true,
                 {"1 -F -F", "3 4 5", "-F 6 7"}},
        // The first neighbour chosen is blocked, the next one catches: above (1, 1) holds coal.
        FireCase{"BlockedNeighbourIsPassedOver",
                 {"...", "...", "..."},
                 {"1 C 2", "3 -F 4", "5 6 7"},
                 false,
                 {0.0, 0.5},
                 true,
                 {"1 C 2", "3 -F 4", "5 -F 7"}},
        FireCase{"AllNeighboursBlockedWithoutBlue",
                 kHemmedIn,
                 kHemmedInPieces,
                 false,
                 {0.0, 0.0, 0.0},
                 false,
                 kHemmedInPieces},
        FireCase{"AllNeighboursBlockedTurnsBlue",
                 kHemmedIn,
                 kHemmedInPieces,
                 true,
                 {0.2, 0.0, 0.0, 0.0},
                 false,
                 {"# C #", "- -FF 1K", "# 1S #"}},
        // Eleven columns: the window ends at column 8, and the fire at 9 spreads to 10 beyond it, the
        // first of its neighbours right (0, 10) and left (0, 8).
        FireCase{"OutsideTheWindow",
                 {"..........."},
                 {"1 2 3 4 5 6 7 8 1 -F 3"},
                 false,
                 {0.1},
                 true,
                 {"1 2 3 4 5 6 7 8 1 -F -F"}}),
    [](const auto& info) { return info.param.name; });

// A bomb, a water ore, a medal or a totem goes up in flames without a word; the totem stays registered,
// known to be gone by its missing owner.
TEST_F(FireLightning, ANeighbourBurnsWhateverItHolds) {
    BoardPicture board{Rows{".."}, Rows{"-F B"}};
    auto& table = *board.table();
    BoardEvents events(table);
    auto totem = std::dynamic_pointer_cast<Totem>(board.at(0, 1)->getTileObject());
    ASSERT_NE(totem, nullptr);
    ASSERT_TRUE(table.increaseFire());
    EXPECT_EQ(board.pieces(), (Rows{"-F -F"}));
    EXPECT_TRUE(events.lines().empty());
    EXPECT_EQ(table.getNumberOfTotems(), 1);
    EXPECT_EQ(totem->getOwnerTile(), nullptr);
    EXPECT_FALSE(totem->hasParent());

    for (const std::string piece : {"2r", "3w", "D"}) {
        BoardPicture other{Rows{".."}, Rows{"-F " + piece}};
        BoardEvents reports(*other.table());
        ASSERT_TRUE(other.table()->increaseFire()) << piece;
        EXPECT_EQ(other.pieces(), (Rows{"-F -F"})) << piece;
        EXPECT_TRUE(reports.lines().empty()) << piece;
        EXPECT_FALSE(other.table()->isProcessingBomb() || !other.table()->triggeredBombs().empty()) << piece;
    }
}

TEST_F(FireLightning, GrowBlueFireTileChoosesOneOfTheListed) {
    BoardPicture board{Rows{"..."}, Rows{"-F -F -F"}};
    auto& table = *board.table();
    rt::Random::shared().script({0.5});
    table.growBlueFireTile({board.at(0, 0), board.at(0, 2)});
    EXPECT_EQ(board.pieces(), (Rows{"-F -F -FF"}));
    table.growBlueFireTile({});
    EXPECT_EQ(board.pieces(), (Rows{"-F -F -FF"})) << "an empty list is refused";
}

// ---- Lightning spread ----

// Eleven columns, the window ending at column 8. Candidates in order: the level-1 lightnings of the whole
// board, (0, 0) and (0, 10); then the window's bombs of types 1 to 4 that are neither shocked nor new and
// stand in a selectable cell, (0, 3) and (0, 5). Column 2 once reached level 2; column 4 holds a colour
// bomb, 6 a new bomb, 7 a shocked one, 8 a locked one and 9 lies outside the window.
const Rows kLightningCells{"..........."};
const Rows kLightningPieces{"1Z 1ZZ 1ZZ 2r 3o 4n 5c 6r 7cK 8r 1Z"};

struct LightningCase {
    double draw;
    int column;
    std::string after;
};

void PrintTo(const LightningCase& c, std::ostream* out) {
    *out << "r = " << c.draw;
}

class FireLightningStrike : public FireLightning, public ::testing::WithParamInterface<LightningCase> {};

TEST_P(FireLightningStrike, ChoosesAmongTheCandidates) {
    const auto& c = GetParam();
    BoardPicture board{kLightningCells, kLightningPieces};
    auto& table = *board.table();
    auto lightning = std::dynamic_pointer_cast<Lightning>(board.at(0, 2)->blockers().front());
    board.at(0, 2)->damageLightning(lightning, 0);
    ASSERT_EQ(board.at(0, 2)->getLightningLevel(), 1);
    std::dynamic_pointer_cast<Ore>(board.at(0, 6)->getTileObject())->setBombType(BombType::BombOneColumn);
    std::dynamic_pointer_cast<Ore>(board.at(0, 7)->getTileObject())->beShocked();

    rt::Random::shared().script({c.draw});
    ASSERT_TRUE(table.increaseLightning());
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
    EXPECT_EQ(BoardPicture::token(*board.at(0, c.column)), c.after);
    // Only the chosen cell changed.
    int changed = 0;
    BoardPicture fresh{kLightningCells, kLightningPieces};
    for (int column = 0; column < 11; ++column) {
        if (column == 2 || column == c.column) continue;
        changed += BoardPicture::token(*board.at(0, column)) != BoardPicture::token(*fresh.at(0, column));
    }
    EXPECT_EQ(changed, 0);
}

// floor(r x 4) picks the candidate: a lightning grows, a bomb is struck and shocked.
INSTANTIATE_TEST_SUITE_P(FireLightning, FireLightningStrike,
                         ::testing::Values(LightningCase{0.1, 0, "1ZZ"}, LightningCase{0.3, 10, "1ZZ"},
                                           LightningCase{0.6, 3, "2rZ"}, LightningCase{0.9, 5, "4nZ"}));

TEST_F(FireLightning, AStruckBombStaysShockedAndUnselectable) {
    BoardPicture board{Rows{"..."}, Rows{"1 2r 3"}};
    ASSERT_TRUE(board.table()->increaseLightning());
    auto bomb = std::dynamic_pointer_cast<Ore>(board.at(0, 1)->getTileObject());
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bomb->wasShocked());
    EXPECT_FALSE(board.at(0, 1)->canBeSelected());
    EXPECT_EQ(board.at(0, 1)->getLightningLevel(), 1);
    // Now its lightning is the one candidate, and it grows.
    EXPECT_TRUE(board.table()->increaseLightning());
    EXPECT_EQ(board.at(0, 1)->getLightningLevel(), 2);
    EXPECT_EQ(board.table()->getAllBombs().front(), bomb);
}

TEST_F(FireLightning, ASingleCandidateTakesNoDraw) {
    BoardPicture board{Rows{"..."}, Rows{"1Z 2 3"}};
    rt::Random::shared().script({0.999});
    ASSERT_TRUE(board.table()->increaseLightning());
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 1u);
    EXPECT_EQ(board.pieces(), (Rows{"1ZZ 2 3"}));
    EXPECT_FALSE(board.table()->increaseLightning()) << "level 2 grows no further";
}

TEST_F(FireLightning, WholeBoardCounts) {
    BoardPicture board{Rows{"...........", "..........."},
                       Rows{"-FF 1 1Z 1 1 1 1 1 1 1 1ZZ", "1 1 1 1 1 1 1 1 1 1 -F"}};
    const auto& table = *board.table();
    EXPECT_EQ(table.getNumberOfFires(), 2);
    EXPECT_EQ(table.getNumberOfLightnings(), 2);
    EXPECT_TRUE(table.anyFireLeft());
    EXPECT_TRUE(table.anyLightningLeft());

    BoardPicture plain{Rows{"..."}, Rows{"1 2 C"}};
    EXPECT_EQ(plain.table()->getNumberOfFires(), 0);
    EXPECT_EQ(plain.table()->getNumberOfLightnings(), 0);
    EXPECT_FALSE(plain.table()->anyFireLeft());
    EXPECT_FALSE(plain.table()->anyLightningLeft());
    EXPECT_FALSE(plain.table()->increaseLightning());
}

}  // namespace
}  // namespace bm::test

namespace bm::test {
namespace {

// ---- Driver runs ----

// Three fires in the bottom row; each move that hits no fire makes one spread due at its rest.
TEST_F(FireLightning, ADriverRunOfAFireLevel) {
    PlayedBoard play(20261228);
    auto& table = *play.board.table();
    for (int column : {0, 4, 8})
        play.board.at(0, column)->addFireWithType(1, false);
    play.driver.setSpread(CascadeDriver::Spread::Fire);
    ASSERT_GT(play.fill(), 0);
    int spreads = 0;
    for (int n = 0; n < 6; ++n) {
        const auto firstEvent = play.driver.events().size();
        const int firesBefore = table.getNumberOfFires();
        ASSERT_GT(play.move(), 0) << "move " << n;
        const std::vector<std::string> events(
            play.driver.events().begin() + static_cast<std::ptrdiff_t>(firstEvent),
            play.driver.events().end());
        const bool hit = std::any_of(events.begin(), events.end(),
                                     [](const std::string& line) { return line.starts_with("fire ("); });
        const bool spread = std::find(events.begin(), events.end(), "fire spread") != events.end();
        EXPECT_NE(hit, spread) << "move " << n << ": a move spreads exactly when it hit no fire";
        if (spread) {
            EXPECT_EQ(table.getNumberOfFires(), firesBefore + 1) << "move " << n;
            ++spreads;
        }
    }
    EXPECT_GT(spreads, 0);
}

// Two lightnings in the bottom row; a spread grows one of them, or strikes a bomb.
TEST_F(FireLightning, ADriverRunOfALightningLevel) {
    PlayedBoard play(20261229);
    for (int column : {1, 7})
        play.board.at(0, column)->addLightning(1, false);
    play.driver.setSpread(CascadeDriver::Spread::Lightning);
    ASSERT_GT(play.fill(), 0);
    int spreads = 0;
    for (int n = 0; n < 4; ++n) {
        const auto firstEvent = play.driver.events().size();
        ASSERT_GT(play.move(), 0) << "move " << n;
        const std::vector<std::string> events(
            play.driver.events().begin() + static_cast<std::ptrdiff_t>(firstEvent),
            play.driver.events().end());
        const bool hit = std::any_of(events.begin(), events.end(),
                                     [](const std::string& line) { return line.starts_with("lightning ("); });
        const bool spread = std::find(events.begin(), events.end(), "lightning spread") != events.end();
        if (hit) {
            EXPECT_FALSE(spread) << "move " << n << ": a hit cancels the spread";
        }
        spreads += spread;
    }
    EXPECT_GT(spreads, 0);
}

}  // namespace
}  // namespace bm::test

namespace bm::test {
namespace {

// ---- Screenshots ----

TEST_F(FireLightning, CapturesOfAFireSpreadingAndALightningStrikingAndGrowing) {
    const ShotFolder shots;
    int saved = 0;
    {
        auto pieces = jewelRows();
        pieces[4] = "1 2 3 4 -F 1 2 3 4";
        BoardPicture board{Rows(9, "........."), pieces};
        BoardOnStage stage(*startup->director()->stageRoot(), board);
        // Neighbours of (4, 4): above, right, below, left; floor(0.3 x 4) = 1 takes the right one.
        rt::Random::shared().script({0.3});
        ASSERT_TRUE(board.table()->increaseFire());
        frames(20);
        saved += startup->app.saveScreenshot(shots.file("fire-spread.png"));
        EXPECT_EQ(BoardPicture::token(*board.at(4, 5)), "-F");
    }
    {
        auto pieces = jewelRows();
        pieces[4] = "1 2 3 4Z 5 1r 2 3 4";
        BoardPicture board{Rows(9, "........."), pieces};
        BoardOnStage stage(*startup->director()->stageRoot(), board);
        // Candidates: the lightning at (4, 3), then the row bomb at (4, 5): 0.75 strikes the bomb.
        rt::Random::shared().script({0.75});
        ASSERT_TRUE(board.table()->increaseLightning());
        frames(4);
        saved += startup->app.saveScreenshot(shots.file("lightning-strike.png"));
        frames(30);
        // Now both are level-1 lightnings: 0.2 grows the first.
        rt::Random::shared().script({0.2});
        ASSERT_TRUE(board.table()->increaseLightning());
        frames(20);
        saved += startup->app.saveScreenshot(shots.file("lightning-grow.png"));
        EXPECT_EQ(BoardPicture::token(*board.at(4, 3)), "4ZZ");
        EXPECT_EQ(BoardPicture::token(*board.at(4, 5)), "1rZ");
    }
    EXPECT_EQ(saved, 3);
}

}  // namespace
}  // namespace bm::test
