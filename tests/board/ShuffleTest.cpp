#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/LayeredBoard.h"
#include "board/Ore.h"
#include "board/ShownBoard.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "shell/GlobalState.h"
#include "support/game/BoardPicture.h"
#include "support/game/CascadeDriver.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

// A shuffle run on the animation clock, frame by frame, with its answers recorded.
class Shuffle : public LayeredBoard {
  protected:
    void start(Table& table) {
        table.gatherTileObjectsForShufflingWithCallback([this](bool found) { answers.push_back(found); });
    }
    // Frames until the answer came, or `limit` frames.
    static int runFrames(const std::function<bool()>& done, int limit = 200) {
        for (int frame = 1; frame <= limit; ++frame) {
            rt::Juggler::shared().advanceTime(CascadeDriver::frameMs / 1000);
            if (done()) return frame;
        }
        return 0;
    }
    int runToAnswer(int limit = 200) {
        return runFrames([this] { return !answers.empty(); }, limit);
    }
    static std::vector<std::shared_ptr<TileObject>> piecesOf(const Table& table) {
        std::vector<std::shared_ptr<TileObject>> pieces;
        for (const auto& tile : table.tiles())
            pieces.push_back(tile->getTileObject());
        return pieces;
    }
    static void expectSettledInTheirCells(const Table& table) {
        for (const auto& tile : table.tiles()) {
            auto piece = tile->getTileObject();
            if (!piece) continue;
            EXPECT_EQ(piece->getOwnerTile(), tile);
            EXPECT_EQ(piece->parent(), table.oreLayer().get());
            EXPECT_DOUBLE_EQ(piece->x(), tile->x());
            EXPECT_DOUBLE_EQ(piece->y(), tile->y());
        }
    }

    std::vector<bool> answers;
};

// 2 x 3, three blues, two browns and a green, without a move: top "1 2 1", bottom "1 2 3".
const std::vector<std::string> kRows{"...", "..."};
const std::vector<std::string> kStuck{"1 2 1", "1 2 3"};
// The deal that takes the second piece into the first cell and keeps the rest in order: top "1 2 1",
// bottom "2 1 3"; the swap of (0, 1) and (1, 1) then makes a line of blues on top.
const std::vector<double> kGoodDeal{0.0, 0.2, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
// Every blue on top: a ready match.
const std::vector<double> kMatchDeal{0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.6, 0.0, 0.0};
const std::vector<std::string> kDealt{"1 2 1", "2 1 3"};

std::vector<double> joined(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(Shuffle, ADealDrawsTwiceForEachPieceButTheLast) {
    BoardPicture board{kRows, kStuck};
    auto& table = *board.table();
    ASSERT_FALSE(table.areThereAnyPossibleMoves());
    // Six gathering flights of 0.5 s, the deal, flights back of 0.55, 0.6, ... 0.8 s in list order.
    const std::vector<double> back{0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    rt::Random::shared().script(joined({std::vector<double>(6, 0.0), kGoodDeal, back}));
    start(table);
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), kGoodDeal.size() + back.size());
    EXPECT_EQ(table.shufflingTiles().size(), 6u);
    for (const auto& piece : table.shufflingTileObjects())
        EXPECT_EQ(piece->parent(), table.shuffleLayer().get());
    EXPECT_EQ(board.pieces(), kStuck) << "the model keeps its pieces while they gather";

    EXPECT_GT(runFrames([&] { return board.pieces() != kStuck; }), 0);
    EXPECT_EQ(board.pieces(), kDealt);
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
    const auto point = table.shufflingPoint();
    for (const auto& piece : table.shufflingTileObjects()) {
        EXPECT_DOUBLE_EQ(piece->x(), point.x) << "the flight back starts at the gathering point";
        EXPECT_DOUBLE_EQ(piece->y(), point.y);
    }
    // Only the first piece has landed after 0.56 s: the deal drew exactly 2 x (6 - 1) numbers.
    const auto flying = table.shufflingTileObjects();
    rt::Juggler::shared().advanceTime(0.56);
    EXPECT_EQ(flying[0]->parent(), table.oreLayer().get());
    for (std::size_t i = 1; i < flying.size(); ++i)
        EXPECT_EQ(flying[i]->parent(), table.shuffleLayer().get()) << "piece " << i;
    EXPECT_TRUE(answers.empty());

    EXPECT_GT(runToAnswer(), 0);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(table.shufflingTiles().empty());
    EXPECT_TRUE(table.shufflingTileObjects().empty());
    expectSettledInTheirCells(table);
    EXPECT_EQ(table.shuffleLayer()->numChildren(), 0);
    EXPECT_TRUE(table.areThereAnyPossibleMoves());
    runFrames([] { return false; }, 30);
    EXPECT_EQ(answers.size(), 1u) << "the answer comes once";
}

TEST_F(Shuffle, ADealWithAReadyMatchIsDealtAgain) {
    BoardPicture board{kRows, kStuck};
    rt::Random::shared().script(
        joined({std::vector<double>(6, 0.0), kMatchDeal, kGoodDeal, std::vector<double>(6, 0.0)}));
    start(*board.table());
    ASSERT_GT(runToAnswer(), 0);
    EXPECT_EQ(board.pieces(), kDealt);
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// Two jewels that can only be dealt into each other's cell; a move needs the first one blue, beside the
// coal that would take it next to the two blue water ores.
TEST_F(Shuffle, OneJewelIsRecolouredAfterEveryHundredDealsWithoutAMove) {
    BoardPicture board{std::vector<std::string>{"....#."}, std::vector<std::string>{"1w 1w C 3 # 4"}};
    auto& table = *board.table();
    ASSERT_FALSE(table.areThereAnyPossibleMoves());
    // 0.3 deals each piece back into its own cell; the recolouring picks the first piece and makes it blue.
    rt::Random::shared().script(joined({{0.0, 0.0},
                                        std::vector<double>(2 * Table::dealsPerRecolour, 0.3),
                                        {0.3, 0.0},
                                        {0.3, 0.3},
                                        {0.0, 0.0}}));
    start(table);
    ASSERT_GT(runToAnswer(), 0);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"1w 1w C 1 # 4"}));
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
}

TEST_F(Shuffle, ASingleJewelIsSolvedByARecolouring) {
    BoardPicture board{std::vector<std::string>{"...."}, std::vector<std::string>{"1w 1w C 3"}};
    // No draw in a deal of one; after 100 deals the recolouring draws its piece and a blue.
    rt::Random::shared().script({0.0, 0.5, 0.0, 0.0});
    start(*board.table());
    ASSERT_GT(runToAnswer(), 0);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"1w 1w C 1"}));
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
}

TEST_F(Shuffle, WithoutAJewelTheAnswerIsNoOnTheNextFrame) {
    BoardPicture board{{"...", "..."}, {"C 1w 2n", "1K D 3x"}};
    auto& table = *board.table();
    const auto pieces = piecesOf(table);
    start(table);
    EXPECT_TRUE(answers.empty()) << "never from inside the call";
    EXPECT_EQ(runToAnswer(), 1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    runFrames([] { return false; }, 10);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(piecesOf(table), pieces);
    expectSettledInTheirCells(table);
}

// The answer may start the next shuffle at once: the lists are the new one's.
TEST_F(Shuffle, TheAnswerMayShuffleAgain) {
    BoardPicture board{kRows, kStuck};
    auto& table = *board.table();
    int calls = 0;
    std::function<void(bool)> again = [&](bool) {
        if (++calls == 1) table.gatherTileObjectsForShufflingWithCallback(again);
    };
    table.gatherTileObjectsForShufflingWithCallback(again);
    EXPECT_GT(runFrames([&] { return calls == 2; }), 0);
    expectSettledInTheirCells(table);
    EXPECT_TRUE(table.shufflingTiles().empty());
}

struct CapCase {
    std::string name;
    std::vector<std::string> rows;
    std::vector<std::string> pieces;
    std::string warning;
    friend void PrintTo(const CapCase& c, std::ostream* out) { *out << c.name; }
};

class ShuffleCaps : public Shuffle, public ::testing::WithParamInterface<CapCase> {};

TEST_P(ShuffleCaps, EndWithThePiecesBackAndNo) {
    const auto& c = GetParam();
    BoardPicture board{c.rows, c.pieces};
    auto& table = *board.table();
    const auto pieces = piecesOf(table);
    LogCapture log;
    start(table);
    ASSERT_GT(runToAnswer(), 0);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(log.contains(c.warning)) << log.text();
    EXPECT_EQ(piecesOf(table), pieces) << "each piece back in its own cell";
    EXPECT_EQ(board.pieces(), c.pieces) << "with its own colour";
    expectSettledInTheirCells(table);
}

INSTANTIATE_TEST_SUITE_P(
    Shuffle, ShuffleCaps,
    ::testing::Values(CapCase{"OneColourAtTheReadyMatchCap", {"..."}, {"2 2 2"}, "every one of 100000 deals"},
                      CapCase{"NoSwappableNeighboursAtTheFailedDealCap",
                              {".#.#."},
                              {"1 # 2 # 3"},
                              "no deal of 10000 gave a move"}),
    [](const auto& info) { return info.param.name; });

struct PointCase {
    int side;
    std::optional<Table::FocusPoint> focus;
    int row;
    int column;
};

class ShufflePoint : public Shuffle, public ::testing::WithParamInterface<PointCase> {};

TEST_P(ShufflePoint, LiesTwoPixelsOffTheMiddleCellsCorner) {
    const auto& c = GetParam();
    BoardPicture board{std::vector<std::string>(static_cast<std::size_t>(c.side),
                                                std::string(static_cast<std::size_t>(c.side), '.'))};
    auto& table = *board.table();
    if (c.focus) {
        table.setFocusingRow(c.focus->r);
        table.setFocusingColumn(c.focus->c);
    }
    const auto point = table.shufflingPoint();
    const auto& middle = *board.at(c.row, c.column);
    // Unscaled, whatever the resolution.
    EXPECT_DOUBLE_EQ(point.x, middle.x() - Tile::borderWidth + 2);
    EXPECT_DOUBLE_EQ(point.y, middle.y() + Tile::borderWidth - 2);
}

INSTANTIATE_TEST_SUITE_P(Shuffle, ShufflePoint,
                         ::testing::Values(PointCase{8, std::nullopt, 3, 3},
                                           PointCase{12, std::nullopt, 4, 4},
                                           PointCase{12, Table::FocusPoint{3, 2}, 7, 6}));

// Jewels in the window take part; a water ore, bombs, coal, a medal, a totem, a time bomb, a locked jewel
// and the jewels of the column outside the window keep their cells and places.
TEST_F(Shuffle, OnlyThePlainJewelsOfTheWindowMove) {
    const std::vector<std::string> rows(4, "..........");
    const std::vector<std::string> pieces{"1 2 3 1 2 3 1 2 3 1", "2 3 1w 2n 3 1 2 3 1 2",
                                          "3 C 2 D 1 B 3 T2 2 3", "1 2 1K 3 1x 2 3 1 2 1"};
    BoardPicture board{rows, pieces};
    auto& table = *board.table();
    ASSERT_EQ(table.getFocusingColumn(), 0) << "ten columns: the window ends at column 8";
    std::vector<std::shared_ptr<TileObject>> staying;
    std::vector<double> places;
    for (const auto& tile : table.tiles()) {
        auto piece = tile->getTileObject();
        auto* ore = dynamic_cast<Ore*>(piece.get());
        if (ore && !ore->isWaterOre() && !ore->isBomb() && tile->canBeSelected() && tile->getColumn() < 9)
            continue;
        staying.push_back(piece);
        places.push_back(piece->x());
        places.push_back(piece->y());
    }
    auto stayed = [&] {
        std::vector<double> now;
        for (const auto& piece : staying) {
            now.push_back(piece->x());
            now.push_back(piece->y());
        }
        return now == places;
    };
    start(table);
    EXPECT_EQ(table.shufflingTiles().size(), 28u);
    bool stayedThroughout = true;
    EXPECT_GT(runFrames([&] {
                  stayedThroughout = stayedThroughout && stayed();
                  return !answers.empty();
              }),
              0);
    EXPECT_TRUE(stayedThroughout);
    EXPECT_EQ(answers, std::vector<bool>{true});
    for (const auto& piece : staying)
        EXPECT_EQ(piece->getOwnerTile()->getTileObject(), piece);
    expectSettledInTheirCells(table);
    EXPECT_TRUE(table.areThereAnyPossibleMoves());
    table.retrieveAndMarkAllMatches();
    table.clearAllMatchedMark();
    EXPECT_FALSE(table.hasAnyPendingMatches()) << "no ready match after the deal";
}

TEST_F(Shuffle, ASeededShuffleReplaysExactly) {
    auto run = [this] {
        rt::Random::shared().seed(31);
        BoardPicture board{std::vector<std::string>(5, "....."),
                           {"1 2 3 4 5", "2 3 4 5 1", "3 4 5 1 2", "4 5 1 2 3", "5 1 2 3 4"}};
        answers.clear();
        start(*board.table());
        EXPECT_GT(runToAnswer(), 0);
        return board.pieces();
    };
    const auto first = run();
    EXPECT_EQ(run(), first);
    EXPECT_NE(first,
              (std::vector<std::string>{"1 2 3 4 5", "2 3 4 5 1", "3 4 5 1 2", "4 5 1 2 3", "5 1 2 3 4"}));
}

// The driver settles as the level does: a stuck board is shuffled, and the move ends on a board with a move.
TEST_F(Shuffle, ThePlayShufflesAStuckBoardBeforeItRests) {
    BoardPicture board{kRows, kStuck};
    CascadeDriver driver(board.table());
    EXPECT_GT(driver.runToRest(), 1) << "the shuffle keeps the move going";
    EXPECT_EQ(driver.shufflesRun(), 1);
    EXPECT_EQ(driver.events(), std::vector<std::string>{"shuffle"});
    ASSERT_TRUE(driver.lastMove());
    EXPECT_FALSE(driver.stuck());
    EXPECT_NE(board.pieces(), kStuck);
}

TEST_F(Shuffle, ThePlayEndsWhenTheShuffleFindsNoMove) {
    BoardPicture board{std::vector<std::string>{".#.#."}, std::vector<std::string>{"1 # 2 # 3"}};
    CascadeDriver driver(board.table());
    EXPECT_GT(driver.runToRest(), 0);
    EXPECT_TRUE(driver.stuck());
    EXPECT_FALSE(driver.lastMove());
    EXPECT_FALSE(driver.frame()) << "no second shuffle";
    EXPECT_EQ(driver.shufflesRun(), 1);
}

// Frames of a shuffle on an 8 x 8 board with a coal at (6, 2) and a water ore at (1, 5), which stay: the
// gathering, the pieces at the point when dealt, the flight back. Kept under BM_SHOTS_DIR for a person to
// look at.
TEST_F(Shuffle, FrameCapturesOfAShuffle) {
    std::vector<std::string> pieces;
    for (int row = 7; row >= 0; --row) {
        std::string line;
        for (int column = 0; column < 8; ++column) {
            if (!line.empty()) line += ' ';
            line += std::to_string(1 + (row + 2 * column) % 5);
        }
        pieces.push_back(line);
    }
    pieces[1].replace(4, 1, "C");
    pieces[6].insert(11, "w");
    BoardPicture board{std::vector<std::string>(8, "........"), pieces};
    auto& table = *board.table();

    const ShotFolder shots;
    auto& root = *startup->director()->stageRoot();
    const test::HiddenStage hidden;
    const double side = 8 * Tile::tileWidth + 2 * Tile::borderWidth;
    table.setX((GlobalState::screenWidth - side) / 2);
    table.setY((GlobalState::screenHeight + side) / 2);
    root.addChild(board.table());

    start(table);
    int saved = 0;
    bool sawDeal = false;
    for (int frame = 1; frame <= 90 && answers.empty(); ++frame) {
        startup->app.step();
        // The frame that deals: every piece still at the gathering point.
        const bool dealt = !sawDeal && board.pieces() != pieces;
        sawDeal = sawDeal || dealt;
        if (frame % 6 != 1 && !dealt) continue;
        const auto name =
            std::string("shuffle-") + std::to_string(100 + frame).substr(1) + (dealt ? "-dealt" : "");
        if (startup->app.saveScreenshot(shots.file(name + ".png"))) ++saved;
    }
    startup->app.step();
    startup->app.saveScreenshot(shots.file("shuffle-landed.png"));
    board.table()->removeFromParent(false);

    EXPECT_TRUE(sawDeal);
    EXPECT_GT(saved, 5);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(board.at(6, 2)->getTileObject()->matchIndex(), 0) << "the coal stays";
    EXPECT_TRUE(std::static_pointer_cast<Ore>(board.at(1, 5)->getTileObject())->isWaterOre());
}

}  // namespace
}  // namespace bm::test
