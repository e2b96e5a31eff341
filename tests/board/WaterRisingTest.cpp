#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/BoardOnStage.h"
#include "board/LayeredBoard.h"
#include "board/Ore.h"
#include "board/PlayedBoard.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/app/Random.h"
#include "runtime/display/Quad.h"
#include "shell/AnimationWithSound.h"
#include "support/game/BoardPicture.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

using Rows = std::vector<std::string>;

// Water pictures, top row first, one mark per place: '#' a hole, '.' dry, '~' flooded (for setting up);
// read back as 'f' full, 's' the surface loop, 'u' the rise, 'w' flooded without a picture, '?' flooded
// with a picture of another kind.
class WaterRising : public LayeredBoard {
  protected:
    static void flood(const BoardPicture& board, const Rows& water) {
        const int rows = static_cast<int>(water.size());
        for (int line = 0; line < rows; ++line) {
            for (int column = 0; column < static_cast<int>(water[line].size()); ++column) {
                auto tile = board.at(rows - 1 - line, column);
                if (tile && water[line][column] == '~') tile->setWater(1);
            }
        }
        board.table()->updateWaterTiles();
    }

    static Rows waterOf(const BoardPicture& board) {
        const auto& table = *board.table();
        Rows rows;
        for (int row = table.getNumberOfRows() - 1; row >= 0; --row) {
            std::string line;
            for (int column = 0; column < table.getNumberOfColumns(); ++column)
                line += markOf(board.at(row, column).get());
            rows.push_back(line);
        }
        return rows;
    }

    static char markOf(const Tile* tile) {
        if (!tile) return '#';
        if (!tile->isFlooded()) return '.';
        const auto& picture = tile->waterTile();
        if (!picture) return 'w';
        if (std::dynamic_pointer_cast<rt::Quad>(picture)) return 'f';
        auto clip = std::dynamic_pointer_cast<AnimationWithSound>(picture);
        if (clip && !clip->frames().empty()) {
            if (clip->frames().front() == art("waters", "water-loop-0000")) return 's';
            if (clip->frames().front() == art("waters", "water-up-0000")) return 'u';
        }
        return '?';
    }

    // A water ore as the cell hands it over: the board only passes it on.
    static std::shared_ptr<Ore> waterOre() {
        auto ore = std::make_shared<Ore>();
        ore->setOreColour(Ore::BLUE);
        ore->beWaterOre();
        return ore;
    }
};

struct WaterStepCase {
    std::string name;
    Rows cells;
    Rows before;
    int increment;
    Rows after;
    int level;
    int sounds;
};

void PrintTo(const WaterStepCase& c, std::ostream* out) {
    *out << c.name;
}

class WaterRisingStep : public WaterRising, public ::testing::WithParamInterface<WaterStepCase> {};

TEST_P(WaterRisingStep, OneDestroyedWaterOre) {
    const auto& c = GetParam();
    BoardPicture board{c.cells};
    auto& table = *board.table();
    flood(board, c.before);
    std::vector<std::shared_ptr<Ore>> reported;
    table.setGotWaterAtTileCallback([&](const std::shared_ptr<Ore>& ore) { reported.push_back(ore); });
    table.setWaterIncrement(c.increment);
    auto ore = waterOre();

    table.increaseWaterLevelByTile(ore);
    EXPECT_EQ(waterOf(board), c.after);
    EXPECT_EQ(table.getWaterLevel(), c.level);
    EXPECT_EQ(timesPlayed("water-increase"), c.sounds);
    // Also when the water stayed where it was.
    EXPECT_EQ(reported, (std::vector<std::shared_ptr<Ore>>{ore}));
}

// Each case's expected rows follow from the walk: the dry cells directly or diagonally above the water
// reached from the window, each with its row run to the next hole or warp node; the new top row rises,
// every cell under a flooded cell (or the top edge) is full, the rest show the surface.
INSTANTIATE_TEST_SUITE_P(
    WaterRising, WaterRisingStep,
    ::testing::Values(
        WaterStepCase{"DryBoardFloodsRowZero",
                      {"...", "...", "..."},
                      {"...", "...", "..."},
                      1,
                      {"...", "...", "uuu"},
                      1,
                      1},
        WaterStepCase{"NextOreFloodsRowOneAndFillsRowZero",
                      {"...", "...", "..."},
                      {"...", "...", "~~~"},
                      1,
                      {"...", "uuu", "fff"},
                      2,
                      1},
        WaterStepCase{"IncrementTwoRisesTwoRowsWithOneSound",
                      {"...", "...", "..."},
                      {"...", "...", "..."},
                      2,
                      {"...", "uuu", "fff"},
                      2,
                      1},
        WaterStepCase{
            "WarpNodesInRowZeroDoNotUseUpTheStep", {"...", "WWW"}, {"...", "..."}, 1, {"uuu", "www"}, 2, 1},
        WaterStepCase{"WarpRowAboveTheWaterFloodsWithTheRowAboveIt",
                      {"...", "WWW", "..."},
                      {"...", "...", "~~~"},
                      1,
                      {"uuu", "www", "fff"},
                      3,
                      1},
        WaterStepCase{"WiderRowFloodsWhole",
                      {".......", "##...##"},
                      {".......", "##~~~##"},
                      1,
                      {"uuuuuuu", "##fff##"},
                      2,
                      1},
        WaterStepCase{
            "RowRunStopsAtAHole", {"..#..", ".####"}, {".....", "~...."}, 1, {"uu#..", "f####"}, 2, 1},
        WaterStepCase{
            "RowRunStopsAtAWarpNode", {"..W..", ".####"}, {".....", "~...."}, 1, {"uu...", "f####"}, 2, 1},
        // The left body reaches row 2; the right one, cut off by the holes, only row 1. Row 1 floods over
        // the dry cells of row 0, which the fill-down then fills, except under the hole.
        WaterStepCase{"TwoBodiesRiseInOneStep",
                      {"..#..", "..#..", "....."},
                      {".....", "~....", "~...~"},
                      1,
                      {"uu#..", "ff#ss", "ff.ff"},
                      3,
                      1},
        WaterStepCase{"NothingDryAboveListsNothing", {"..", ".."}, {"~~", "~~"}, 1, {"ff", "ff"}, 2, 0},
        // Eleven columns: the window ends at column 8, so the water cannot start beyond it.
        WaterStepCase{"RowZeroOnlyInTheWindow", {"..........."}, {"..........."}, 1, {"uuuuuuuuu.."}, 1, 1},
        WaterStepCase{"TheBodyAndTheRunReachBeyondTheWindowTheRiseDoesNot",
                      {"...........", "..........."},
                      {"...........", "~~~~~~~~~~~"},
                      1,
                      {"uuuuuuuuuff", "fffffffffff"},
                      2,
                      1}),
    [](const auto& info) { return info.param.name; });

// ---- Fill-down passes ----

// One column of four cells, the second from the top flooded: the cells below it are a pocket that only
// the downward links reach.
struct FillDownCase {
    std::string name;
    BoardPicture::Order order;
    // Pass by pass, the flooded rows after it, top first.
    std::vector<Rows> passes;
};

void PrintTo(const FillDownCase& c, std::ostream* out) {
    *out << c.name;
}

class WaterRisingFillDown : public WaterRising, public ::testing::WithParamInterface<FillDownCase> {};

TEST_P(WaterRisingFillDown, FloodsAlongTheDownwardLinksPassByPass) {
    const auto& c = GetParam();
    BoardPicture board{Rows{".", ".", ".", "."}, {.linkGridNeighbours = true, .order = c.order}};
    auto& table = *board.table();
    board.at(2, 0)->setWater(1);
    for (std::size_t pass = 0; pass < c.passes.size(); ++pass) {
        EXPECT_FALSE(table.verifyWaterLevelLoop()) << "pass " << pass;
        std::string flooded;
        for (int row = 3; row >= 0; --row)
            flooded += board.at(row, 0)->isFlooded() ? '~' : '.';
        EXPECT_EQ(flooded, c.passes[pass][0]) << "pass " << pass;
    }
    EXPECT_TRUE(table.verifyWaterLevelLoop()) << "a last pass floods nothing";
}

// A cell flooded in a pass is tested again in that pass only when it comes later in the board list.
INSTANTIATE_TEST_SUITE_P(WaterRising, WaterRisingFillDown,
                         ::testing::Values(
                             FillDownCase{
                                 "BottomRowFirst", BoardPicture::Order::BottomRowFirst, {{".~~."}, {".~~~"}}},
                             FillDownCase{"TopRowFirst", BoardPicture::Order::TopRowFirst, {{".~~~"}}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WaterRising, TheRiseFillsAPocketBelowTheWater) {
    BoardPicture board{Rows{".", ".", ".", "."}};
    flood(board, {".", "~", ".", "."});
    board.table()->increaseWaterLevelByTile(waterOre());
    EXPECT_EQ(waterOf(board), (Rows{"u", "f", "f", "f"}));
}

TEST_F(WaterRising, ADownwardLinkTwoRowsLowerFloodsNothing) {
    BoardPicture board{Rows{".", ".", ".", "."}};
    board.at(2, 0)->setAdjacentTile(board.at(0, 0), Direction::Down);
    flood(board, {".", "~", ".", "."});
    board.table()->increaseWaterLevelByTile(waterOre());
    EXPECT_EQ(waterOf(board), (Rows{"u", "f", ".", "."}));
}

TEST_F(WaterRising, WarpNodesPassNoWaterDown) {
    BoardPicture board{Rows{".", "W", "."}};
    board.at(1, 0)->setWater(1);
    EXPECT_TRUE(board.table()->verifyWaterLevelLoop());
    EXPECT_FALSE(board.at(0, 0)->isFlooded());
}

TEST_F(WaterRising, LevelCountsTheWholeBoard) {
    BoardPicture board{Rows{"...........", "...........", "..........."}};
    EXPECT_EQ(board.table()->getWaterLevel(), 0);
    board.at(1, 10)->setWater(1);
    EXPECT_EQ(board.table()->getWaterLevel(), 2) << "a flooded cell outside the window counts";
}

// ---- Bubbles ----

TEST_F(WaterRising, BubbleChanceAndChoice) {
    BoardPicture board{Rows{"...", "..."}};
    auto& table = *board.table();
    auto& random = rt::Random::shared();
    const auto& bubbles = *table.tileBubbleLayer();

    // No flooded cell: the one draw is all.
    random.script({0.95, 0.5});
    table.randomBubble();
    EXPECT_EQ(random.scriptedLeft(), 1u);
    random.clearScript();

    flood(board, {"...", "~~~"});
    random.script({0.899});
    table.randomBubble();
    EXPECT_EQ(random.scriptedLeft(), 0u);
    EXPECT_EQ(bubbles.numChildren(), 0);

    // floor(0.7 x 3) = 2; then the bubble's own draws, the offset 0 at 0.5.
    random.script({0.9, 0.7, 0.0, 0.5, 0.0, 0.0});
    table.randomBubble();
    EXPECT_EQ(random.scriptedLeft(), 0u);
    ASSERT_EQ(bubbles.numChildren(), 1);
    EXPECT_DOUBLE_EQ(bubbles.getChildAt(0)->x(), board.at(0, 2)->x());
}

}  // namespace
}  // namespace bm::test

namespace bm::test {
namespace {

// Even columns generate water ores, odd ones nine-cell bombs, which leave time bombs when set off.
class WaterLevelPlay : public PlayedBoard {
  public:
    explicit WaterLevelPlay(std::uint64_t seed) : PlayedBoard(seed) {
        for (int column = 0; column < side; ++column) {
            auto& generator = *board.at(side - 1, column);
            if (column % 2 == 0) {
                generator.setGenWaterRatio(30);
            } else {
                generator.setGenBombRatio(10);
                generator.setGenBombType(BombType::BombNineTiles);
            }
        }
    }
    std::vector<int> rests;
    std::vector<int> levels;
    void play(int moves) {
        rests.push_back(fill());
        levels.push_back(board.table()->getWaterLevel());
        for (int n = 0; n < moves; ++n) {
            rests.push_back(move());
            levels.push_back(board.table()->getWaterLevel());
        }
    }
};

TEST_F(WaterRising, ADriverRunOfAWaterLevelWithTimeBombs) {
    WaterLevelPlay first(20261227);
    first.play(5);
    for (int rest : first.rests)
        EXPECT_GT(rest, 0) << "every move comes to rest";
    ASSERT_EQ(first.swapsMade.size(), 5u);
    EXPECT_TRUE(std::is_sorted(first.levels.begin(), first.levels.end())) << "the water only rises";
    const auto& events = first.driver.events();
    const auto waters = std::count(events.begin(), events.end(), "water");
    EXPECT_GT(waters, 0);
    EXPECT_GT(first.levels.back(), 0);
    EXPECT_EQ(timesPlayed("water-increase") > 0, first.levels.back() > 0);
    // At rest no time bomb is left in the window (the whole 9 x 9 board).
    for (const auto& line : first.board.pieces())
        EXPECT_EQ(line.find('T'), std::string::npos) << line;

    // The bubbles draw every frame, so the same seed replays the same run.
    WaterLevelPlay second(20261227);
    second.play(5);
    EXPECT_EQ(second.swapsMade, first.swapsMade);
    EXPECT_EQ(second.rests, first.rests);
    EXPECT_EQ(second.driver.events(), first.driver.events());
    EXPECT_EQ(waterOf(second.board), waterOf(first.board));
    EXPECT_EQ(second.board.pieces(), first.board.pieces());
}

}  // namespace
}  // namespace bm::test

namespace bm::test {
namespace {

// ---- Screenshots ----

TEST_F(WaterRising, CapturesOfTwoSteps) {
    const ShotFolder shots;
    BoardPicture board{Rows(9, "........."), jewelRows()};
    BoardOnStage stage(*startup->director()->stageRoot(), board);
    int saved = 0;
    for (int step = 1; step <= 2; ++step) {
        board.table()->increaseWaterLevelByTile(waterOre());
        // Halfway through the rise, then once it has turned into the surface.
        frames(8);
        saved +=
            startup->app.saveScreenshot(shots.file("water-step-" + std::to_string(step) + "-rising.png"));
        frames(40);
        saved += startup->app.saveScreenshot(shots.file("water-step-" + std::to_string(step) + ".png"));
    }
    EXPECT_EQ(saved, 4);
    EXPECT_EQ(waterOf(board).back(), "fffffffff");
    EXPECT_EQ(waterOf(board)[7], "sssssssss");
}

}  // namespace
}  // namespace bm::test
