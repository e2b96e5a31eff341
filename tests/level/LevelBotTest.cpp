/*
 * Plays hunt, painted and committed levels with a seeded bot and checks how each run ends, how its
 * moves are counted and which swap is chosen. Whole runs go through playOnce or a committed level
 * player and come back as a LevelRun, whose fault text explains a failed check. The tests of move
 * choice stop earlier: they bring a driver to the playable state and ask for the moves or the
 * bot's pick, without swapping anything. A level and a seed fix a run, so two runs can be compared
 * swap by swap.
 */
#include "support/game/LevelBot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/Tile.h"
#include "support/game/LevelObjects.h"
#include "support/game/PaintedLevel.h"

namespace bm {
namespace {

using nlohmann::json;
using test::LevelBot;
using test::LevelDriver;
using test::LevelRun;

// A 9 x 9 hunt for `needed` jewels of colour 1 in `moves` moves, six colours in play.
json hunt(int needed, int moves) {
    json level = test::gridLevel(9, 9);
    level["nja"] = needed;
    level["lm"] = moves;
    return level;
}

// One seed goes to both the driver and the bot, so a single number fixes the run on a given level.
// The driver lives only for this call; the tests read the returned run.
LevelRun playOnce(const json& level, std::uint64_t seed) {
    LevelDriver::Options options;
    options.seed = seed;
    LevelDriver driver(level, options);
    return LevelBot(seed).play(driver, 1);
}

TEST(LevelBot, WinsASmallHuntWithEverySeedAndMovesToSpare) {
    for (std::uint64_t seed : {1, 2, 3, 4}) {
        const LevelRun run = playOnce(hunt(12, 15), seed);
        ASSERT_EQ(run.outcome, LevelRun::Outcome::Won) << "seed " << seed << ": " << run.fault;
        EXPECT_GT(run.movesLeft, 0) << seed;
        // Moves spent by the bonus must not count as turns: a win with 6 of 15 moves left has to
        // report 9 turns.
        EXPECT_EQ(run.turns, run.limitMoves - run.movesLeft) << "one swap a move, none in the bonus";
        EXPECT_GT(run.score, 0);
    }
}

// Exactly one turn also shows that no moves were bought, since a purchase would have let the bot
// play on.
TEST(LevelBot, LosesALevelOfOneMoveByDecliningTheOffer) {
    const LevelRun run = playOnce(hunt(30, 1), 5);
    EXPECT_EQ(run.outcome, LevelRun::Outcome::Lost) << run.fault;
    EXPECT_EQ(run.turns, 1);
    EXPECT_EQ(run.movesLeft, 0);
    EXPECT_EQ(run.stars, 0);
}

// A turn that outlasts the cap is reported as a hang with the level and seed, and the bot stops there.
TEST(LevelBot, ATurnThatDoesNotComeToRestIsReportedWithItsLevelAndSeed) {
    LevelDriver::Options options;
    options.seed = 21;
    LevelDriver driver(hunt(30, 5), options);
    // Three frames are too few for a swap to settle, so a sound level hits the cap on its first
    // turn. That turn is counted although it never came to rest.
    const LevelRun run = LevelBot(21, {.framesPerTurn = 3}).play(driver, 1);
    EXPECT_EQ(run.outcome, LevelRun::Outcome::Hung);
    EXPECT_EQ(run.turns, 1);
    EXPECT_EQ(run.fault, "level 1 seed 21: turn 1 did not come to rest in 3 frames");
}

TEST(LevelBot, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    const LevelRun first = playOnce(hunt(30, 8), 11);
    const LevelRun again = playOnce(hunt(30, 8), 11);
    const LevelRun other = playOnce(hunt(30, 8), 12);
    // All eight moves must have been played. Otherwise two runs that broke off at once would
    // compare equal with empty swap lists.
    ASSERT_EQ(first.turns, 8) << first.fault;
    EXPECT_EQ(again.swaps, first.swaps);
    EXPECT_EQ(again.score, first.score);
    EXPECT_EQ(again.outcome, first.outcome);
    EXPECT_EQ(again.movesLeft, first.movesLeft);
    // Not the frame count: the road to the result dialog waits on pictures decoded on worker threads, so on
    // a busy machine it may take a frame more or less.
    EXPECT_NE(other.swaps, first.swaps);
}

// The list holds every swap that matches and none that does not; the board's own hint is on it, and ranked
// at least as well as any other move.
TEST(LevelBot, ListsEveryMatchingSwapOnceWithTheBoardsBestAmongThem) {
    for (std::uint64_t seed : {3, 4, 5}) {
        LevelDriver::Options options;
        options.seed = seed;
        LevelDriver driver(test::gridLevel(9, 9), options);
        ASSERT_TRUE(driver.runUntilPlayable());
        auto& table = *driver.table();
        const auto before = driver.picture();
        const auto moves = test::possibleMoves(table);
        // possibleMoves works on the live table, so a swap tried out and not undone would show as
        // a changed picture.
        EXPECT_EQ(driver.picture(), before) << "the board is left as found";
        ASSERT_FALSE(moves.empty());
        const auto best = table.getBiggestMoves();
        ASSERT_TRUE(best);
        // A swap has no direction, so the hint is accepted with its two tiles either way round.
        const auto hint = std::find_if(moves.begin(), moves.end(), [&](const test::BotMove& m) {
            return (m.from == best->move[0] && m.to == best->move[1]) ||
                   (m.from == best->move[1] && m.to == best->move[0]);
        });
        ASSERT_NE(hint, moves.end()) << seed;
        for (const auto& move : moves) {
            // A lower rank is the better move: no listed rank may be below the hint's, but equal
            // ranks are allowed.
            EXPECT_GE(move.rank, hint->rank) << seed;
            EXPECT_TRUE(move.from->isPhysicalAdjacentTile(*move.to));
            // Counting both directions catches a move listed once as (a, b) and again as (b, a),
            // which would give 2.
            EXPECT_EQ(std::count_if(moves.begin(), moves.end(),
                                    [&](const test::BotMove& m) {
                                        return (m.from == move.from && m.to == move.to) ||
                                               (m.from == move.to && m.to == move.from);
                                    }),
                      1);
        }
    }
}

// Boards with two moves, one of which serves the goal: the bot takes that one whatever else the other has.
struct ObjectiveCase {
    // The name becomes the suffix of the test's name. The goal function edits the level after the
    // board and the move limit are set, and the four numbers are row and column of the two swapped
    // cells, with row 0 at the bottom.
    const char* name;
    int levelType;
    std::vector<std::string> rows;
    std::function<void(json&)> goal;
    // The swap the objective asks for.
    int r1, c1, r2, c2;
};

class LevelBotObjective : public testing::TestWithParam<ObjectiveCase> {};

// The bot is asked once, on the first playable board, and its swap is not carried out. Both swaps
// on the board match, so only the goal can decide between them.
TEST_P(LevelBotObjective, TheMoveThatServesTheGoalIsPlayed) {
    const ObjectiveCase& c = GetParam();
    json level = test::paintedLevel(c.rows, c.levelType);
    level["lm"] = 5;
    c.goal(level);
    LevelDriver driver(level);
    ASSERT_TRUE(driver.runUntilPlayable());
    LevelBot bot(1);
    const auto move = bot.choose(*driver.scene(), *driver.table());
    ASSERT_TRUE(move);
    const std::pair<int, int> from{move->from->getRow(), move->from->getColumn()};
    const std::pair<int, int> to{move->to->getRow(), move->to->getColumn()};
    const std::pair<int, int> a{c.r1, c.c1}, b{c.r2, c.c2};
    EXPECT_TRUE((from == a && to == b) || (from == b && to == a))
        << from.first << "," << from.second << " - " << to.first << "," << to.second;
}

// Rows top first. The bottom row's swap of (0, 2) and (0, 3) lines up three 2s, the top row's swap of
// (2, 2) and (2, 3) three 1s.
INSTANTIATE_TEST_SUITE_P(Types, LevelBotObjective,
                         testing::Values(ObjectiveCase{"ColourHuntOfTheTopColour",
                                                       8,
                                                       {"1 1 3 1 4", "4 5 4 5 3", "2 2 3 2 5"},
                                                       [](json& l) {
                                                           // Rows are written top first but counted from the
                                                           // bottom, so 1 1 3 1 4 is row 2. Swapping its
                                                           // columns 2 and 3 gives 1 1 1 3 4, the match in the
                                                           // colour asked for here.
                                                           l["njc"] = 1;
                                                           l["nja"] = 10;
                                                       },
                                                       2,
                                                       2,
                                                       2,
                                                       3},
                                         ObjectiveCase{"ColourHuntOfTheBottomColour",
                                                       8,
                                                       {"1 1 3 1 4", "4 5 4 5 3", "2 2 3 2 5"},
                                                       [](json& l) {
                                                           // The same board with the other colour wanted: row 0
                                                           // goes from 2 2 3 2 5 to 2 2 2 3 5. With the case
                                                           // before, this shows that the choice follows the
                                                           // goal and not the position.
                                                           l["njc"] = 2;
                                                           l["nja"] = 10;
                                                       },
                                                       0,
                                                       2,
                                                       0,
                                                       3},
                                         ObjectiveCase{"FireBesideTheTopMove",
                                                       4,
                                                       {"1 1 3 1 4", "4 5 4 5 3", "2 2 3 2 5"},
                                                       [](json& l) { test::cellOf(l, 2, 4)["ft"] = 1; },
                                                       2,
                                                       2,
                                                       2,
                                                       3},
                                         ObjectiveCase{"LightningOnTheTopMatch",
                                                       7,
                                                       {"1 1 3 1 4", "4 5 4 5 3", "2 2 3 2 5"},
                                                       [](json& l) { test::cellOf(l, 2, 0)["ln"] = 1; },
                                                       2,
                                                       2,
                                                       2,
                                                       3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player goes through level 3 before level 2, so anything a game carries over from one level
// to the next would make the second result differ from the fresh one.
TEST(LevelBot, ALevelPlayedAgainInTheSameGameRepeatsItsFreshRun) {
    const LevelRun fresh = test::playCommittedLevel(2, 4);
    test::CommittedLevelPlayer player;
    player.play(3, 9);
    const LevelRun again = player.play(2, 4);
    ASSERT_TRUE(fresh.ended()) << fresh.fault;
    ASSERT_TRUE(again.ended()) << again.fault;
    EXPECT_EQ(again.swaps, fresh.swaps);
    EXPECT_EQ(again.score, fresh.score);
    EXPECT_EQ(again.outcome, fresh.outcome);
}

// The proof's CI sample: every tenth committed level, three seeds, in one game; each run ends won or lost.
class LevelBotProof : public testing::TestWithParam<int> {};

// One player carries all three seeds of a level, so the second and third runs start in a game
// already used. Each level gets a new player.
TEST_P(LevelBotProof, EveryRunOfTheLevelEnds) {
    test::CommittedLevelPlayer player;
    for (std::uint64_t seed : {1, 2, 3}) {
        const LevelRun run = player.play(GetParam(), seed);
        EXPECT_TRUE(run.ended()) << test::outcomeName(run.outcome) << ": " << run.fault;
        EXPECT_GT(run.turns, 0) << "level " << GetParam() << " seed " << seed;
    }
}

// The end of Range is exclusive: 1, 11, 21 and so on up to 171, which makes 18 levels.
INSTANTIATE_TEST_SUITE_P(EveryTenthLevel, LevelBotProof, testing::Range(1, 181, 10),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace bm
