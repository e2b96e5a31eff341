/*
 * Checks how time bombs go off on a resting board, and the operations that list, trigger or unmark
 * bombs at the end of a level. One call sets off the time bombs in the window, reports colour and
 * score for each, queues an effect per bomb and then starts the queue, so effects move from the
 * triggered list to the processing list. Boards are given as a grid of cells plus a grid of piece
 * tokens, and an event recorder attached before the call supplies the lines to compare. One test
 * lets a driver run the whole cascade to rest instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/BombEffect.h"
#include "board/BombNineTiles.h"
#include "board/BombTwentyFiveTiles.h"
#include "board/LayeredBoard.h"
#include "board/Ore.h"
#include "board/RefillBoard.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/TimeBomb.h"
#include "support/game/BoardPicture.h"
#include "support/game/CascadeDriver.h"

namespace bm::test {
namespace {

class TimeBombs : public LayeredBoard {};

using Rows = std::vector<std::string>;

// One row of eleven jewels: the window takes columns 0 to 8, so column 10 lies outside it.
const std::vector<std::string> kLongRow{"..........."};
// Fills the other places with 1 and 2 in turn, so no equal neighbours disturb the case: column 4
// with "T3" gives "1 2 1 2 T3 2 1 2 1 2 1". The column must be 0 to 10, or the token is left out.
std::vector<std::string> rowWith(int column, const std::string& token) {
    std::string line;
    for (int c = 0; c < 11; ++c)
        line += (c ? " " : "") + (c == column ? token : std::to_string(1 + c % 2));
    return {line};
}

// Each of the two effect classes has its own flag, so both casts are tried; an effect of another
// kind counts as not made by a time bomb.
bool wasMadeByTimeBomb(const BombEffect& effect) {
    if (auto* nine = dynamic_cast<const BombNineTiles*>(&effect)) return nine->wasCreatedByTimeBomb();
    if (auto* big = dynamic_cast<const BombTwentyFiveTiles*>(&effect)) return big->wasCreatedByTimeBomb();
    return false;
}

struct TimeBombCase {
    std::string name;
    // "T" and a colour digit, with "^" for the larger radius: "T3" starts effect 4, "T5^" effect
    // 9.
    std::string token;
    int column;
    // The effect started and the lines reported; none when the bomb stays.
    int effectCode;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes.
void PrintTo(const TimeBombCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface rather than TestWithParam, because the fixture already brings in the Test
// base.
class TimeBombTable : public TimeBombs, public ::testing::WithParamInterface<TimeBombCase> {};

TEST_P(TimeBombTable, GoesOffInTheWindowOnly) {
    const auto& c = GetParam();
    BoardPicture board{kLongRow, rowWith(c.column, c.token)};
    auto& table = *board.table();
    BoardEvents events(table);
    // Held here so that the piece can still be examined after its cell has let go of it.
    auto timeBomb = board.at(0, c.column)->getTileObject();
    ASSERT_NE(std::dynamic_pointer_cast<TimeBomb>(timeBomb), nullptr);

    EXPECT_EQ(table.performAllTimeBombs(), c.effectCode != 0);
    EXPECT_EQ(events.lines(), c.lines);
    EXPECT_TRUE(table.triggeredBombs().empty()) << "the queue is started";
    if (c.effectCode == 0) {
        EXPECT_FALSE(table.isProcessingBomb());
        EXPECT_EQ(board.at(0, c.column)->getTileObject(), timeBomb);
        return;
    }
    // Has to be an assertion that stops the test: front() on an empty list is undefined.
    ASSERT_EQ(table.processingBombs().size(), 1u);
    const auto& effect = *table.processingBombs().front();
    EXPECT_EQ(bombTypeCode(effect.bombType()), c.effectCode);
    EXPECT_EQ(effect.getStartTile(), board.at(0, c.column));
    EXPECT_TRUE(wasMadeByTimeBomb(effect));
    EXPECT_EQ(board.at(0, c.column)->getTileObject(), nullptr);
    // Going off clears the owner link as well, which disposing a piece does not do by itself.
    EXPECT_EQ(timeBomb->getOwnerTile(), nullptr);
    EXPECT_FALSE(timeBomb->hasParent());
    EXPECT_TRUE(timeBomb->isDisposed());
}

// The time bomb's own score comes first, then its effect scores again as it starts.
INSTANTIATE_TEST_SUITE_P(
    TimeBombs, TimeBombTable,
    ::testing::Values(
        TimeBombCase{"RadiusTwo", "T3", 4, 4, {"colour 3 (0, 4)", "score 540", "score 540"}},
        TimeBombCase{"RadiusThree", "T5^", 4, 9, {"colour 5 (0, 4)", "score 1200", "score 1200"}},
        TimeBombCase{"LastColumnOfTheWindow", "T7", 8, 4, {"colour 7 (0, 8)", "score 540", "score 540"}},
        TimeBombCase{"OutsideTheWindow", "T3", 10, 0, {}},
        TimeBombCase{"RadiusThreeOutsideTheWindow", "T3^", 9, 0, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(TimeBombs, SeveralGoOffInBoardOrderAndStartAsOneBatch) {
    BoardPicture board{Rows{"........."}, Rows{"T2 1 3 1 T4^ 1 3 1 T6"}};
    auto& table = *board.table();
    BoardEvents events(table);
    ASSERT_TRUE(table.performAllTimeBombs());
    // Three colour and score pairs come first, one per time bomb from left to right, then the
    // scores of the three effects. Those read 540, 1200, 540 in either direction, so the order in
    // which the effects start has to be checked separately below.
    EXPECT_EQ(events.lines(), (std::vector<std::string>{"colour 2 (0, 0)", "score 540", "colour 4 (0, 4)",
                                                        "score 1200", "colour 6 (0, 8)", "score 540",
                                                        "score 540", "score 1200", "score 540"}));
    // One start of the queue runs the last queued first; a start per time bomb would keep board order.
    std::vector<std::string> running;
    for (const auto& effect : table.processingBombs())
        running.push_back(BoardEvents::placeOf(*effect->getStartTile()));
    EXPECT_EQ(running, (std::vector<std::string>{"(0, 8)", "(0, 4)", "(0, 0)"}));
}

TEST_F(TimeBombs, WithoutReportFunctionsTheBoardPlaysTheSame) {
    BoardPicture board{Rows{"..."}, Rows{"1 T2 3"}};
    ASSERT_TRUE(board.table()->performAllTimeBombs());
    EXPECT_EQ(board.table()->processingBombs().size(), 1u);
    EXPECT_EQ(board.at(0, 1)->getTileObject(), nullptr);
}

// A nine-cell bomb hit in a cascade leaves a time bomb, which goes off once nothing falls and no effect
// runs: a second 3 x 3 explosion with the jewel's colour, 540 twice.
TEST_F(TimeBombs, TheDriverSetsOffTheTimeBombLeftByANineCellBomb) {
    BoardPicture board{{"...", "...", "..."}, {"6 7 8", "4 2n 5", "1 3 1"}};
    auto& table = *board.table();
    fallDown(table);
    // Created before the bomb is triggered, so that its events include the first colour report.
    CascadeDriver driver(board.table());
    // Triggering swaps the jewel for a time bomb in the same cell at once, before the queued
    // effect is started.
    board.at(1, 1)->triggerBomb();
    ASSERT_NE(std::dynamic_pointer_cast<TimeBomb>(board.at(1, 1)->getTileObject()), nullptr);
    table.performAllBombs();
    ASSERT_GT(driver.runToRest(), 0);
    std::vector<std::string> twos;
    int nineScores = 0;
    for (const auto& line : driver.events()) {
        if (line.starts_with("colour 2")) twos.push_back(line);
        nineScores += line == "score 540";
    }
    // The jewel set off reports colour 2 where it stood, the time bomb where it fell to; each effect
    // scores 540, and so does the time bomb itself.
    EXPECT_EQ(twos, (std::vector<std::string>{"colour 2 (1, 1)", "colour 2 (0, 1)"}));
    EXPECT_EQ(nineScores, 3);
    // The first explosion spares the time bomb in the centre, which drops to row 0 and goes off
    // there. Nothing refills the cells.
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"- - -", "- - -", "- - -"}));
}

// ---- End-of-level operations ----

using EndOfLevelBombs = TimeBombs;

// A 1 x 11 row again: column 9 and 10 lie outside the window.
TEST_F(EndOfLevelBombs, ListsHoldOnlyTheJewelsOfTheWindow) {
    BoardPicture board{kLongRow, Rows{"1r 2w C D B T3 M 4n 5 6c 7"}};
    auto& table = *board.table();
    // Null when the piece in that column is not an Ore.
    auto oreAt = [&](int column) {
        return std::dynamic_pointer_cast<Ore>(board.at(0, column)->getTileObject());
    };
    // Columns 0 and 7 carry bombs, 1 and 8 are plain or water jewels. The time bomb in column 5
    // appears in neither list.
    EXPECT_EQ(table.getAllBombs(), (std::vector<std::shared_ptr<Ore>>{oreAt(0), oreAt(7)}));
    EXPECT_EQ(table.getAllNonBombs(), (std::vector<std::shared_ptr<Ore>>{oreAt(1), oreAt(8)}));
    EXPECT_TRUE(table.hasAnyBombs());

    BoardPicture plain{kLongRow, Rows{"1 2w C D B T3 M 4 5 6c 7r"}};
    EXPECT_TRUE(plain.table()->getAllBombs().empty());
    EXPECT_FALSE(plain.table()->hasAnyBombs()) << "the bombs lie outside the window";
}

TEST_F(EndOfLevelBombs, TriggerAllBombsQueuesEveryBombOfTheWindowAndStartsNone) {
    // The suffixes r, c and n queue effects 1, 2 and 4. The time bomb in column 6 and the bomb in
    // column 9, outside the window, must be left alone.
    BoardPicture board{kLongRow, Rows{"1r 2 3c 4 5n 6 T7 8 1 2r 3"}};
    auto& table = *board.table();
    BoardEvents events(table);
    ASSERT_TRUE(table.triggerAllBombs());
    EXPECT_EQ(events.bombs(), (std::vector<std::string>{"bomb 1 (0, 0)", "bomb 2 (0, 2)", "bomb 4 (0, 4)"}));
    // Colours are reported on triggering, but no score yet, as no effect has started.
    EXPECT_EQ(events.lines(),
              (std::vector<std::string>{"colour 1 (0, 0)", "colour 3 (0, 2)", "colour 5 (0, 4)"}));
    EXPECT_FALSE(table.isProcessingBomb());
    // The first two bombs leave empty cells, while 5n leaves the time bomb T5 in its place.
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"- 2 - 4 T5 6 T7 8 1 2r 3"}));
}

TEST_F(EndOfLevelBombs, TriggerAllBombsWithoutBombsChangesNothing) {
    // The two bombs stand in columns 9 and 10, beyond the window, so there is nothing to trigger.
    BoardPicture board{kLongRow, Rows{"1 2w C D T3 6 7 8 1 2r 3c"}};
    const auto before = board.pieces();
    BoardEvents events(*board.table());
    EXPECT_FALSE(board.table()->triggerAllBombs());
    EXPECT_TRUE(events.lines().empty());
    EXPECT_TRUE(board.table()->triggeredBombs().empty());
    EXPECT_EQ(board.pieces(), before);
}

TEST_F(EndOfLevelBombs, ClearNewBombFlagsCoversTheWholeBoard) {
    BoardPicture board{kLongRow, Rows{"1 2 3 4 5 6 7 8 1 2 3"}};
    std::vector<std::shared_ptr<Ore>> marked;
    // One column inside the window and one outside: unlike the lists and the trigger above,
    // clearing must reach both.
    for (int column : {0, 10}) {
        auto ore = std::dynamic_pointer_cast<Ore>(board.at(0, column)->getTileObject());
        // Setting a bomb type is what marks the ore as a new bomb.
        ore->setBombType(BombType::BombOneRow);
        ASSERT_TRUE(ore->isNewBomb());
        marked.push_back(ore);
    }
    board.table()->clearNewBombFlags();
    for (const auto& ore : marked)
        EXPECT_FALSE(ore->isNewBomb());
}

}  // namespace
}  // namespace bm::test
