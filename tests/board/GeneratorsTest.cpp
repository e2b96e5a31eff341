/*
 * Pins down how a generator cell picks and places its next piece. The draw cases script the random
 * numbers and so fix both the choice and its order: coal ratio, medal ratio, the head of the
 * queue, then a jewel whose colour is drawn before its water or bomb mark. The further tests drive
 * the tile directly: the queue over several pieces, the conditions for generating, start positions
 * and the ward. Random numbers and excluded colours are shared by the whole process, so the
 * fixtures have to clear them between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/Coal.h"
#include "board/LayeredBoard.h"
#include "board/Medal.h"
#include "board/Ore.h"
#include "board/RefillBoard.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/Ward.h"
#include "runtime/app/Random.h"
#include "support/game/BoardPicture.h"
#include "support/runtime/LogCapture.h"

namespace bm::test {
namespace {

using Entry = Tile::GeneratorEntry;

// One generation on a fresh one-cell board. A ratio of 30 is met by a draw of 0.30 but not by
// 0.31, and a ratio left unset takes no draw. A free colour is the draw times eight, rounded down,
// plus one, so 0.25 gives colour 3.
struct GeneratorCase {
    std::string name;
    std::vector<double> draws;  // scripted uniform draws, every one of them used
    std::string made;           // BoardPicture's token of the piece
    std::function<void(Tile&)> setUp;
    std::size_t queueLeft = 0;
    std::vector<int> excluded = {};
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the struct's
// namespace; without it a failing case would be printed as raw bytes.
void PrintTo(const GeneratorCase& c, std::ostream* out) {
    *out << c.name;
}

class GeneratorDraws : public LayeredBoard, public ::testing::WithParamInterface<GeneratorCase> {
  protected:
    void TearDown() override {
        // The exclusions are static state that LayeredBoard's TearDown does not touch, so a case
        // such as {1, 2} would otherwise narrow the colours of later tests.
        Ore::resetExcludeOreColoursForTests();
        LayeredBoard::TearDown();
    }
};

TEST_P(GeneratorDraws, MakesThePieceFromTheDrawsInOrder) {
    const GeneratorCase& c = GetParam();
    BoardPicture board{{"."}};
    auto tile = board.at(0, 0);
    makeGenerator(*tile);
    c.setUp(*tile);
    if (!c.excluded.empty()) Ore::setExcludeOreColours(c.excluded);
    // Scripted only after the set-up, so that a draw made there cannot use up a value meant for
    // the generator.
    rt::Random::shared().script(c.draws);

    tile->generateTileObject();

    EXPECT_EQ(BoardPicture::token(*tile), c.made);
    // A value left over means a skipped step, which the piece alone may not show: a plain jewel
    // looks the same whether the water draw missed or was not made.
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u) << "every scripted draw is made, no more";
    EXPECT_EQ(tile->generatorValueList().size(), c.queueLeft);
    auto piece = tile->getTileObject();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getOwnerTile(), tile);
    EXPECT_EQ(tile->latestGeneratedTileObject(), piece);
    EXPECT_FALSE(piece->visible());
    EXPECT_EQ(destinationsOf(*piece), "(0, 0)");
    EXPECT_EQ(piece->parent(), board.table()->oreLayer().get());
}

// An excluded colour costs a draw: with {1} excluded, 0.0 gives colour 1 and is thrown away, and
// 0.2 then gives colour 2. An include list lifts the exclusion for its colours, so with {1, 2}
// excluded and 2 included, 0.125 is accepted as colour 2.
INSTANTIATE_TEST_SUITE_P(
    Generators, GeneratorDraws,
    ::testing::Values(
        GeneratorCase{"CoalAtItsThreshold", {0.3}, "C", [](Tile& t) { t.setGenCoalRatio(30); }},
        GeneratorCase{"CoalMissedThenJewel", {0.31, 0.25}, "3", [](Tile& t) { t.setGenCoalRatio(30); }},
        GeneratorCase{"CoalEveryTimeNeverReadsTheQueue",
                      {0.99},
                      "C",
                      [](Tile& t) {
                          // A draw of 0.99 is still coal at ratio 100, and the queued medal stays
                          // because the ratios come before the queue.
                          t.setGenCoalRatio(100);
                          t.setGeneratorValueList({Entry{"md"}});
                      },
                      1},
        GeneratorCase{"MedalAfterAMissedCoal",
                      {0.5, 0.2},
                      "D",
                      [](Tile& t) {
                          // Coal is tried first: 50 misses 10, then 20 just meets the medal's 20.
                          // In the opposite order both draws would miss.
                          t.setGenCoalRatio(10);
                          t.setGenMedalRatio(20);
                      }},
        GeneratorCase{"QueuedBombIsNoWaterOre",
                      {},
                      "3c",
                      [](Tile& t) {
                          // Kind, colour, water, bomb: water is 1, yet the bomb wins and the token
                          // carries no w. With the colour given, nothing is drawn.
                          t.setGeneratorValueList({Entry{"ore", 3, 1, 2}});
                      }},
        GeneratorCase{"QueuedWaterOre",
                      {},
                      "5w",
                      [](Tile& t) {
                          t.setGeneratorValueList({Entry{"ore", 5, 1}});
                      }},
        GeneratorCase{"QueuedOreOfRandomColour",
                      {0.9},
                      "8",
                      [](Tile& t) {
                          t.setGeneratorValueList({Entry{"ore"}, Entry{"c"}});
                      },
                      1},
        GeneratorCase{"QueuedCoalAfterMissedRatios",
                      {0.5, 0.5},
                      "C",
                      [](Tile& t) {
                          t.setGenCoalRatio(10);
                          t.setGenMedalRatio(10);
                          t.setGeneratorValueList({Entry{"c"}, Entry{"md"}});
                      },
                      1},
        GeneratorCase{"QueuedMedal", {}, "D", [](Tile& t) { t.setGeneratorValueList({Entry{"md"}}); }},
        GeneratorCase{"UnknownHeadStaysAndBlocksTheQueue",
                      {0.0},
                      "1",
                      [](Tile& t) {
                          // An unusable head is neither removed nor skipped. The piece falls back
                          // to a drawn jewel, and the coal behind the head stays out of reach.
                          t.setGeneratorValueList({Entry{"mtt"}, Entry{"c"}});
                      },
                      2},
        GeneratorCase{
            "HeadWithoutKindStays", {0.5}, "5", [](Tile& t) { t.setGeneratorValueList({Entry{}}); }, 1},
        GeneratorCase{"ColourListIsUniformOverItsEntries",
                      {0.5},
                      "5",
                      [](Tile& t) {
                          t.setGenOreColourList(std::vector<int>{2, 5, 7});
                      }},
        GeneratorCase{"ColourListOverridesExcludedColours",
                      {0.0},
                      "2",
                      [](Tile& t) {
                          // The list is taken as it stands: the first entry is accepted on the
                          // first draw although colour 2 is excluded.
                          t.setGenOreColourList(std::vector<int>{2, 5, 7});
                      },
                      0,
                      {2}},
        GeneratorCase{"EmptyColourListCountsAsNone",
                      {0.0, 0.3},
                      "3",
                      [](Tile& t) { t.setGenOreColourList(std::vector<int>{}); },
                      0,
                      {1}},
        GeneratorCase{"IncludeListReadmitsAnExcludedColour",
                      {0.0, 0.125},
                      "2",
                      [](Tile& t) { t.setIncludeOreColourList(std::vector<int>{2}); },
                      0,
                      {1, 2}},
        GeneratorCase{"ExcludedColoursAreDrawnAgain", {0.0, 0.2}, "2", [](Tile&) {}, 0, {1}},
        GeneratorCase{"WaterAtItsThreshold", {0.0, 0.3}, "1w", [](Tile& t) { t.setGenWaterRatio(30); }},
        GeneratorCase{"WaterMissedMakesNoBombDraw",
                      {0.0, 0.31},
                      "1",
                      [](Tile& t) {
                          // Once a water ratio is set, a miss ends the matter. A bomb ratio of 100
                          // would be met by a draw, but none is made.
                          t.setGenWaterRatio(30);
                          t.setGenBombRatio(100);
                          t.setGenBombType(BombType::BombOneRow);
                      }},
        GeneratorCase{"BombWithoutWater",
                      {0.0, 0.5},
                      "1f",
                      [](Tile& t) {
                          t.setGenBombRatio(50);
                          t.setGenBombType(BombType::BombObstruction);
                      }},
        GeneratorCase{"BombMissed",
                      {0.0, 0.51},
                      "1",
                      [](Tile& t) {
                          t.setGenBombRatio(50);
                          t.setGenBombType(BombType::BombObstruction);
                      }}),
    [](const auto& info) { return info.param.name; });

using Generators = LayeredBoard;

TEST_F(Generators, QueueUsedFromItsHeadOnACopy) {
    BoardPicture board{{"."}};
    auto tile = board.at(0, 0);
    makeGenerator(*tile);
    std::vector<Entry> level{Entry{"ore", 3, 1, 2}, Entry{"c"}};
    tile->setGeneratorValueList(level);
    tile->generateTileObject();
    tile->setTileObject(nullptr);
    tile->generateTileObject();
    EXPECT_EQ(BoardPicture::token(*tile), "C");
    EXPECT_TRUE(tile->generatorValueList().empty());
    ASSERT_EQ(level.size(), 2u) << "the level's own list stays as it was";
    EXPECT_EQ(level[0].oc, 3);
}

TEST_F(Generators, StuckHeadIsLoggedOnce) {
    LogCapture log;
    BoardPicture board{{"."}};
    auto tile = board.at(0, 0);
    makeGenerator(*tile);
    tile->setGeneratorValueList({Entry{"mtt"}});
    // The stuck entry is met again in each of the three rounds, but the warning must not come once
    // for each piece.
    for (int i = 0; i < 3; ++i) {
        tile->setTileObject(nullptr);
        tile->generateTileObject();
    }
    EXPECT_EQ(log.count("\"mtt\""), 1);
    EXPECT_EQ(tile->generatorValueList().size(), 1u);
}

TEST_F(Generators, OnlyTypeOneMakesPieces) {
    BoardPicture board{{"."}};
    auto tile = board.at(0, 0);
    makeGenerator(*tile);
    // Type 2 passes canGenerateTileObject, yet generateTileObject makes nothing, so a true answer
    // there is no promise of a piece.
    tile->setGenType(2);
    tile->setInorder({0});
    EXPECT_TRUE(tile->canGenerateTileObject());
    tile->generateTileObject();
    EXPECT_EQ(tile->getTileObject(), nullptr);
}

TEST_F(Generators, GeneratesOnlyOpenAndFromAListedSide) {
    BoardPicture board{{"."}};
    auto tile = board.at(0, 0);
    makeGenerator(*tile);
    tile->setInorder({0});
    // A dry cell is checked against the first list and a flooded one against the second; the
    // generator's side is in the first only.
    tile->setInorderWater({4});
    EXPECT_TRUE(tile->canGenerateTileObject());
    tile->setWatering(1);
    EXPECT_FALSE(tile->canGenerateTileObject()) << "flooded, its side is no longer listed";
    tile->setWatering(0);
    tile->addTileLock();
    EXPECT_FALSE(tile->canGenerateTileObject());
}

struct StartCase {
    int side;
    double dx;  // cells per piece made
    double dy;
};

class GeneratorStart : public LayeredBoard, public ::testing::WithParamInterface<StartCase> {};

TEST_P(GeneratorStart, EachPieceStartsOneCellBeyondTheLatest) {
    const StartCase& c = GetParam();
    BoardPicture board{{"."}};
    auto tile = board.at(0, 0);
    tile->setGenType(1);
    tile->setGenDirection(c.side);
    // Emptying the cell does not forget the latest piece, and the start is measured from it. With
    // side 0 the three pieces start one, two and three cell heights above the cell, where y is
    // smaller.
    for (int n = 1; n <= 3; ++n) {
        tile->setTileObject(nullptr);
        tile->generateTileObject();
        auto piece = tile->getTileObject();
        ASSERT_NE(piece, nullptr);
        EXPECT_DOUBLE_EQ(piece->x(), tile->x() + n * c.dx * Tile::tileWidth) << n;
        EXPECT_DOUBLE_EQ(piece->y(), tile->y() + n * c.dy * Tile::tileHeight) << n;
    }
    // The latest piece moved since (it fell in): the next one starts beyond where it is now.
    auto latest = tile->getTileObject();
    // With the latest piece back on the cell the offset is one cell again, not four, so the start
    // follows that piece's position and not a count of pieces.
    latest->setX(tile->x());
    latest->setY(tile->y());
    tile->setTileObject(nullptr);
    tile->generateTileObject();
    EXPECT_DOUBLE_EQ(tile->getTileObject()->x(), tile->x() + c.dx * Tile::tileWidth);
    EXPECT_DOUBLE_EQ(tile->getTileObject()->y(), tile->y() + c.dy * Tile::tileHeight);
}

INSTANTIATE_TEST_SUITE_P(Generators, GeneratorStart,
                         ::testing::Values(StartCase{0, 0, -1}, StartCase{2, 1, 0}, StartCase{4, 0, 1},
                                           StartCase{6, -1, 0}),
                         [](const auto& info) { return "Side" + std::to_string(info.param.side); });

TEST_F(Generators, DiagonalSideLeavesThePieceAtTheOrigin) {
    LogCapture log;
    BoardPicture board{{".."}};
    auto tile = board.at(0, 1);
    tile->setGenType(1);
    // A diagonal side has no start position. The piece is still made, but it keeps the coordinates
    // 0, 0 instead of the cell's, and a log line tells of it.
    tile->setGenDirection(3);
    tile->generateTileObject();
    auto piece = tile->getTileObject();
    ASSERT_NE(piece, nullptr);
    EXPECT_DOUBLE_EQ(piece->x(), 0);
    EXPECT_DOUBLE_EQ(piece->y(), 0);
    EXPECT_TRUE(log.contains("Unknown tileObjectGeneratorDirection!"));
}

TEST_F(Generators, WardWorksForEachPiece) {
    BoardPicture board{{"."}};
    auto tile = board.at(0, 0);
    makeGenerator(*tile);
    tile->addWard(1, 0);
    ASSERT_NE(tile->ward(), nullptr);
    const int before = tile->ward()->numChildren();
    tile->generateTileObject();
    EXPECT_EQ(tile->ward()->numChildren(), before + 1) << "the working animation runs on the ward";
}

}  // namespace
}  // namespace bm::test
