/*
 * Reads small JSON cell lists into a real table and checks the tiles that come out. The fixture's
 * read hands the list to readCells, which makes the cells and then their links, and returns the
 * table's first tile. Well-formed entries are checked through a function of their own, bad values
 * through the log and the size of the board, and drop cycles by a search over the finished table.
 * Table and reader are new for each test, while the random numbers and the excluded colours are
 * shared and have to be reset.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "board/LayeredBoard.h"
#include "board/LevelCellReader.h"
#include "board/MagitekTotem.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/TileCrystal.h"
#include "board/TileLock.h"
#include "board/Ward.h"
#include "support/runtime/LogCapture.h"

namespace bm::test {
namespace {

using json = nlohmann::json;

class LevelCellReaderTest : public LayeredBoard {
  protected:
    void TearDown() override {
        // Ore keeps its exclusions in static state and LayeredBoard's TearDown leaves them alone,
        // so colours 2 and 5 of the colour test would otherwise stay excluded for later tests.
        Ore::resetExcludeOreColoursForTests();
        LayeredBoard::TearDown();
    }
    // The whole list read as the level reader does: every cell, the lookup, the links.
    std::shared_ptr<Tile> read(const std::string& entries) {
        // Malformed text throws in json::parse, so a typing mistake in a case fails its test
        // instead of passing as an empty level.
        reader.readCells(json::parse(entries));
        return table->getTileAtIndex(0);
    }

    // The order of these members matters: the table is built from nonMask and the reader from the
    // table, and members are initialised in the order they are declared.
    std::shared_ptr<rt::Sprite> nonMask = std::make_shared<rt::Sprite>();
    std::shared_ptr<Table> table = std::make_shared<Table>(nonMask, std::make_shared<rt::Sprite>());
    LevelCellReader reader{table};
};

using Check = std::function<void(Tile& tile, Table& table)>;
// The entry is a single JSON object without the list around it; BuildsTheCell adds the brackets.
// The check runs after the links are set.
struct CellCase {
    const char* name;
    const char* entry;
    Check check;
};

class LevelCellReaderCell : public LevelCellReaderTest, public ::testing::WithParamInterface<CellCase> {};

// Null for an empty cell and also for a piece of another kind, so the cases assert the result
// before they use it.
std::shared_ptr<Ore> oreOf(const Tile& tile) {
    return std::dynamic_pointer_cast<Ore>(tile.getTileObject());
}

INSTANTIATE_TEST_SUITE_P(
    LevelCellReader, LevelCellReaderCell,
    ::testing::Values(
        CellCase{"TheBareCornerCell",
                 R"({"r": 0, "c": 0, "io": [], "iow": [], "oo": [], "oow": [], "ajc": []})",
                 [](Tile& tile, Table& table) {
                     EXPECT_EQ(tile.getRow(), 0);
                     EXPECT_EQ(tile.getColumn(), 0);
                     // Compares addresses: the lookup by place must lead to the very tile that the
                     // index gave.
                     EXPECT_EQ(table.getTileAtRowColumn(0, 0).get(), &tile);
                     EXPECT_EQ(tile.getTileObject(), nullptr);
                     EXPECT_FALSE(tile.hasAnyBlocker());
                     EXPECT_FALSE(tile.isFlooded());
                     EXPECT_FALSE(tile.isWarpNode());
                     EXPECT_FALSE(tile.isTileObjectGenerator());
                     EXPECT_TRUE(tile.outorder().empty());
                     for (int code = 0; code < kDirectionCount; ++code)
                         EXPECT_EQ(tile.getAdjacentTileAtDirection(code), nullptr);
                     EXPECT_EQ(table.tileObjectMaskLayer()->numChildren(), 1)
                         << "a normal cell gets its mask quad";
                 }},
        CellCase{"RequiredKeysMissing", R"({})",
                 [](Tile& tile, Table&) {
                     // A missing r or c counts as 0 and a missing list as empty, and the cell is
                     // still accepted. A key that is there with a wrong value is another matter:
                     // RowAsText below has its cell refused.
                     EXPECT_EQ(tile.getRow(), 0);
                     EXPECT_EQ(tile.getColumn(), 0);
                     EXPECT_TRUE(tile.inorder().empty());
                 }},
        CellCase{
            "AWarpNodeGetsNoMask", R"({"r": 2, "c": 3, "wp": 0, "oo": [4, 3], "oow": [4]})",
            [](Tile& tile, Table& table) {
                // The value of wp is 0 here, so it is the key's presence that makes a warp node.
                EXPECT_TRUE(tile.isWarpNode());
                EXPECT_EQ(table.tileObjectMaskLayer()->numChildren(), 0);
                // The directions keep the order of the level's list, 4 before 3, and the dry and
                // flooded lists are held apart.
                EXPECT_EQ(tile.outorder(), (std::vector<Direction>{Direction::Down, Direction::DownRight}));
                EXPECT_EQ(tile.outorderWater(), (std::vector<Direction>{Direction::Down}));
            }},
        CellCase{"WaterOre", R"({"tob": "ore", "oc": 3, "wo": 0})",
                 [](Tile& tile, Table&) {
                     ASSERT_NE(oreOf(tile), nullptr);
                     EXPECT_EQ(oreOf(tile)->oreColour(), 3);
                     EXPECT_TRUE(oreOf(tile)->isWaterOre()) << "wo counts by its presence";
                 }},
        CellCase{"WaterOreWithBombZero", R"({"tob": "ore", "oc": 3, "wo": 1, "bt": 0})",
                 [](Tile& tile, Table&) {
                     ASSERT_NE(oreOf(tile), nullptr);
                     // A bt of 0 names no bomb but still cancels the water mark, so what is left
                     // is a plain jewel.
                     EXPECT_FALSE(oreOf(tile)->isWaterOre());
                     EXPECT_EQ(oreOf(tile)->getBombType(), BombType::None);
                 }},
        CellCase{"WaterOreWithABadBomb", R"({"tob": "ore", "oc": 3, "wo": 1, "bt": 12})",
                 [](Tile& tile, Table&) {
                     ASSERT_NE(oreOf(tile), nullptr);
                     EXPECT_FALSE(oreOf(tile)->isWaterOre()) << "bt ends the water mark whatever its value";
                     EXPECT_EQ(oreOf(tile)->getBombType(), BombType::None);
                 }},
        CellCase{"ABombJewel", R"({"tob": "ore", "oc": 5, "bt": 4})",
                 [](Tile& tile, Table&) {
                     ASSERT_NE(oreOf(tile), nullptr);
                     EXPECT_EQ(oreOf(tile)->getBombType(), BombType::BombNineTiles);
                     EXPECT_EQ(oreOf(tile)->oreColour(), 5);
                 }},
        CellCase{"AGeneratorWithoutSideMakesFromAbove",
                 R"({"io": [0], "gt": 1, "tob": "ore", "oc": 2, "wl": 1})",
                 [](Tile& tile, Table&) {
                     // Without gd the side is 0, which io lists. There is no iow, so the flooded
                     // cell has no listed side; were the water applied before the object,
                     // latestGeneratedTileObject would stay null.
                     EXPECT_TRUE(tile.isTileObjectGenerator());
                     EXPECT_TRUE(tile.isFlooded());
                     // The first object came while the cell was dry and could generate from above.
                     EXPECT_EQ(tile.latestGeneratedTileObject(), tile.getTileObject());
                 }},
        CellCase{"AGeneratorSideNotInTheInOrder", R"({"io": [0], "gt": 1, "gd": 4, "tob": "ore", "oc": 2})",
                 [](Tile& tile, Table&) {
                     // Side 4 is not in io, so the cell's first object is not recorded as a
                     // generated one.
                     EXPECT_EQ(tile.latestGeneratedTileObject(), nullptr);
                     // Emptied first, so that it is the side that refuses and not an object
                     // already in the cell.
                     tile.setTileObjectInstantly(nullptr);
                     EXPECT_FALSE(tile.canGenerateTileObject());
                 }},
        CellCase{"AGeneratorQueue",
                 R"({"io": [0], "gt": 1, "gl": [{"tob": "ore", "oc": 6, "wo": 2}, {"tob": "md"}]})",
                 [](Tile& tile, Table&) {
                     ASSERT_EQ(tile.generatorValueList().size(), 2u);
                     // The entry has no tob, so the cell starts empty and its first piece comes
                     // from the head of the queue.
                     tile.generateTileObject();
                     auto ore = oreOf(tile);
                     ASSERT_NE(ore, nullptr);
                     EXPECT_EQ(ore->oreColour(), 6);
                     EXPECT_FALSE(ore->isWaterOre()) << "a queue entry's wo counts only as 1";
                 }},
        CellCase{"AWardWithoutSideStandsAbove", R"({"wt": 2})",
                 [](Tile& tile, Table&) {
                     ASSERT_NE(tile.ward(), nullptr);
                     EXPECT_DOUBLE_EQ(tile.ward()->x(), tile.x());
                     // y grows downwards, so a smaller y means above the cell.
                     EXPECT_LT(tile.ward()->y(), tile.y());
                     EXPECT_DOUBLE_EQ(tile.ward()->rotation(), 0);
                 }},
        CellCase{"MagitekOverAMagitekTotem", R"({"tob": "mtt", "mt": 2})",
                 [](Tile& tile, Table& table) {
                     EXPECT_EQ(tile.getTileObject(), nullptr) << "hidden under the magitek";
                     // The totem counts as soon as it is read, although getTileObject does not
                     // show it while it is covered.
                     EXPECT_EQ(table.getNumberOfMagitekTotems(), 1);
                     int freed = 0;
                     table.setGotMagitekTotemCallback([&](const std::shared_ptr<MagitekTotem>&) { ++freed; });
                     // Level 2 takes two hits. The first leaves the magitek standing with the
                     // totem inside; the second breaks it, reports the totem once and takes it off
                     // the count.
                     tile.damagedByBombWithAura(false);
                     EXPECT_EQ(freed, 0);
                     EXPECT_TRUE(tile.isMagiteked());
                     tile.damagedByBombWithAura(false);
                     EXPECT_EQ(freed, 1);
                     EXPECT_EQ(table.getNumberOfMagitekTotems(), 0);
                 }},
        CellCase{"AuraUnderALock", R"({"tob": "c", "tl": 1, "ar": 1})",
                 [](Tile& tile, Table&) {
                     EXPECT_TRUE(tile.hasAura());
                     // The aura is no blocker: the list holds the lock alone.
                     ASSERT_EQ(tile.blockers().size(), 1u);
                     EXPECT_NE(std::dynamic_pointer_cast<TileLock>(tile.blockers()[0]), nullptr);
                 }},
        CellCase{"FinishLineSideFourStaysAtTheBottom", R"({"fl": 1, "fld": 4})",
                 [](Tile& tile, Table&) {
                     ASSERT_TRUE(tile.isFinishLine());
                     // Side 4 is the position without rotation. The next case uses side 2, which
                     // is a quarter turn from it.
                     EXPECT_DOUBLE_EQ(tile.finishLine()->rotation(), 0);
                 }},
        CellCase{"FallingLineOnTheLeftEdge", R"({"fll": 1, "flld": 2})",
                 [](Tile& tile, Table&) {
                     ASSERT_TRUE(tile.isFallingLine());
                     EXPECT_DOUBLE_EQ(tile.fallingLine()->rotation(), std::numbers::pi / 2);
                 }},
        CellCase{"AJewelUnderLightningStartsShocked", R"({"tob": "ore", "oc": 1, "ln": 2, "ft": 1})",
                 [](Tile& tile, Table&) {
                     ASSERT_NE(oreOf(tile), nullptr);
                     // The jewel counts as shocked from the start, with no strike needed first.
                     // The fire is independent of that, and ft 1 is the ordinary kind, not the
                     // blue one.
                     EXPECT_TRUE(oreOf(tile)->wasShocked());
                     EXPECT_EQ(tile.getLightningLevel(), 2);
                     EXPECT_TRUE(tile.isOnFire());
                     EXPECT_FALSE(tile.isOnBlueFire());
                 }},
        CellCase{"TheBlockerStackBottomFirst",
                 R"({"tob": "ore", "oc": 1, "tl": 1, "sl": 2, "mt": 1, "ln": 1, "cl": 2})",
                 [](Tile& tile, Table&) {
                     // Five blocker keys give four entries, since the crystal is reached through
                     // crystalBlockers. The stacking does not follow the text either: tl is
                     // written first of these keys, yet the lock lies at index 1 with another
                     // blocker below it.
                     ASSERT_EQ(tile.blockers().size(), 4u);
                     EXPECT_TRUE(tile.isOnLightning());
                     EXPECT_NE(std::dynamic_pointer_cast<TileLock>(tile.blockers()[1]), nullptr);
                     EXPECT_TRUE(tile.isMagiteked());
                     ASSERT_EQ(tile.crystalBlockers().size(), 1u);
                     // A cl of 2 comes out as type 3, so the level's number must not be compared
                     // with the crystal type directly.
                     EXPECT_EQ(tile.crystalBlockers()[0]->getCrystalType(), 3);
                 }},
        CellCase{"AnUnknownObjectLeavesTheCellEmpty", R"({"tob": "totem"})",
                 [](Tile& tile, Table&) { EXPECT_EQ(tile.getTileObject(), nullptr); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(LevelCellReaderCell, BuildsTheCell) {
    auto tile = read(std::string("[") + GetParam().entry + "]");
    ASSERT_NE(tile, nullptr);
    // Holds for all the cases above: neither missing keys nor an unknown object gets a cell
    // refused.
    EXPECT_FALSE(reader.hasRefusedCells());
    GetParam().check(*tile, *table);
}

TEST_F(LevelCellReaderTest, AnOutOfRangeColourDrawsUntilOneIsAllowed) {
    Ore::setExcludeOreColours({2, 5});
    // One number per try: 2 and 5 are excluded, 4 is taken.
    rt::Random::shared().script({0.15, 0.55, 0.40});
    // Colour 9 is outside 1 to 8, so one is drawn as the draw times eight, rounded down, plus one:
    // 0.15 gives 2, 0.55 gives 5 and 0.40 gives 4.
    auto tile = read(R"([{"tob": "ore", "oc": 9}])");
    ASSERT_NE(oreOf(*tile), nullptr);
    EXPECT_EQ(oreOf(*tile)->oreColour(), 4);
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
}

TEST_F(LevelCellReaderTest, OnAuraLevelsEveryCellReportsItsAura) {
    std::vector<Tile*> lit;
    // Fills the same table as the fixture's reader; what differs is the flag and the function
    // passed here.
    LevelCellReader auraReader(table, true,
                               [&](const std::shared_ptr<Tile>& tile) { lit.push_back(tile.get()); });
    auto tile = auraReader.readCell(json::parse(R"({"tob": "ore", "oc": 1})"), 0);
    ASSERT_NE(tile, nullptr);
    // Lighting the aura is what calls the function. Had reading the cell called it as well, lit
    // would hold more than the one entry expected below.
    tile->litAuraNeedAnimation(true);
    EXPECT_EQ(lit, std::vector<Tile*>{tile.get()});

    // Placed in column 1 so that it does not share a place with the first cell.
    auto plain = reader.readCell(json::parse(R"({"c": 1, "tob": "ore", "oc": 1})"), 1);
    plain->litAuraNeedAnimation(true);
    EXPECT_EQ(lit.size(), 1u) << "other levels give the cells no aura function";
}

// The first entry links to places that come later in the list, so links set while the cells are
// still being read would find nothing there.
TEST_F(LevelCellReaderTest, LinksComeAfterEveryCellAndTheLaterEntryWins) {
    // The second entry is refused; the third still links by its own entry.
    read(R"([
        {"r": 0, "c": 0, "ajc": [{"r": 0, "c": 1, "d": 2}, {"r": 1, "c": 0, "d": 2}, {"r": 1, "c": 1, "d": 1},
                                 {"r": 0, "c": 1, "d": 0}]},
        {"r": 64, "c": 0, "ajc": [{"r": 0, "c": 0, "d": 4}]},
        {"r": 0, "c": 1, "ajc": [{"r": 0, "c": 0, "d": 6}]},
        {"r": 1, "c": 0, "ajc": [{"r": 9, "c": 9, "d": 4}]}
    ])");
    ASSERT_EQ(table->getNumberOfTiles(), 3);
    EXPECT_TRUE(reader.hasRefusedCells());
    auto corner = table->getTileAtRowColumn(0, 0);
    auto right = table->getTileAtRowColumn(0, 1);
    auto above = table->getTileAtRowColumn(1, 0);
    EXPECT_EQ(corner->getAdjacentTileAtDirection(Direction::Right), above) << "the later entry for d 2 wins";
    EXPECT_EQ(corner->getAdjacentTileAtDirection(Direction::UpRight), nullptr) << "(1, 1) is a hole";
    EXPECT_EQ(corner->getAdjacentTileAtDirection(Direction::Up), right) << "links may point anywhere";
    // Shows that links are matched by entry and not by a count of accepted cells. The refused
    // entry shifts that count, and the third cell would then get the refused entry's link, d 4
    // instead of d 6, leaving Left empty.
    EXPECT_EQ(right->getAdjacentTileAtDirection(Direction::Left), corner);
    // Row and column 9 are within 0 to 63, but no cell is there, so the link is dropped just like
    // the one to the hole.
    EXPECT_EQ(above->getAdjacentTileAtDirection(Direction::Down), nullptr) << "off the board";
}

// The last field tells whether the whole cell is dropped or only the bad value. The logged text is
// what follows the prefix with the entry's index, which the test puts in front.
struct BadValue {
    const char* name;
    const char* entry;
    const char* logged;
    bool refused;
};

class LevelCellReaderBadValue : public LevelCellReaderTest, public ::testing::WithParamInterface<BadValue> {};

// A cell is refused when its row or column is bad or when the entry is no object. The other bad
// values cost only themselves: the cell stays, and the value is left out or replaced, as gd 3 is
// by side 0.
INSTANTIATE_TEST_SUITE_P(
    LevelCellReader, LevelCellReaderBadValue,
    ::testing::Values(
        BadValue{"RowBeyondTheBound", R"({"r": 64, "c": 0})", R"("r" 64 is not 0 to 63, cell refused)", true},
        BadValue{"NegativeColumn", R"({"r": 0, "c": -1})", R"("c" -1 is not 0 to 63, cell refused)", true},
        BadValue{"RowAsText", R"({"r": "2"})", R"("r" "2" is not 0 to 63, cell refused)", true},
        BadValue{"NotAnObject", R"([1, 2])", "not an object, cell refused", true},
        BadValue{"DirectionCode", R"({"oo": [4, 8]})", R"("oo" 8 is not a direction 0 to 7; left out)",
                 false},
        BadValue{"DirectionList", R"({"io": 4})", R"("io" 4 is not a list; taken as empty)", false},
        BadValue{"GeneratorSide", R"({"gt": 1, "gd": 3})", R"("gd" 3 is not 0, 2, 4 or 6; 0 taken)", false},
        BadValue{"GeneratorBomb", R"({"gt": 1, "gbt": 7})", R"("gbt" 7 is not a bomb type 1 to 6; ignored)",
                 false},
        BadValue{"GeneratorRatio", R"({"gt": 1, "gw": "x"})", R"("gw" "x" is not a number; ignored)", false},
        BadValue{"GeneratorColour", R"({"gt": 1, "gcl": [3, 0]})",
                 R"("gcl" 0 is not a colour 1 to 8; left out)", false},
        BadValue{"QueueColour", R"({"gt": 1, "gl": [{"tob": "ore", "oc": 11}]})",
                 R"("oc" 11 is not a colour 1 to 8; a random colour)", false},
        BadValue{"FireLevel", R"({"ft": 3})", R"("ft" 3 is not 1 or 2; no fire)", false},
        BadValue{"LineSide", R"({"fl": 1, "fld": 8})", R"("fld" 8 is not a direction 0 to 7; bottom edge)",
                 false},
        BadValue{"ShellLevel", R"({"sl": 6})", R"("sl" 6 is not a shell level 1 to 5; no shell)", false},
        BadValue{"MagitekLevel", R"({"mt": 0})", R"("mt" 0 is not a magitek level 1 to 5; no magitek)",
                 false},
        BadValue{"WardSide", R"({"wt": 1, "wd": 5})", R"("wd" 5 is not 0, 2, 4 or 6; 0 taken)", false},
        BadValue{"LightningLevel", R"({"ln": 3})", R"("ln" 3 is not 1 or 2; no lightning)", false},
        BadValue{"ColourAsText", R"({"tob": "ore", "oc": "red"})",
                 R"("oc" "red" is not an integer; a random colour)", false},
        BadValue{"LinkDirection", R"({"ajc": [{"r": 0, "c": 0, "d": 9}]})",
                 R"("d" 9 is not a direction 0 to 7; link left out)", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(LevelCellReaderBadValue, IsLoggedWithItsEntryAndSkipped) {
    // Has to exist before the list is read, since the messages are logged during reading.
    LogCapture log;
    // A good cell first, so the entry's index shows in the message.
    read(std::string(R"([{"r": 5, "c": 5}, )") + GetParam().entry + "]");
    EXPECT_TRUE(log.contains(std::string("cell entry 1: ") + GetParam().logged)) << log.text();
    EXPECT_EQ(reader.hasRefusedCells(), GetParam().refused);
    // The good cell is there in either case, so a refused entry leaves one tile and a tolerated
    // one makes two.
    EXPECT_EQ(table->getNumberOfTiles(), GetParam().refused ? 1 : 2);
    // The good cell's row 5 gives six rows. The entries that are kept name no row and land in row
    // 0, so they add none, and a refused r of 64 must not make it 65.
    EXPECT_EQ(table->getNumberOfRows(), 6) << "a refused place does not grow the board";
}

// Holds a complete list, unlike CellCase. A direction in oo or oow leads somewhere only if ajc
// links it, so a cycle needs both.
struct CycleCase {
    const char* name;
    const char* entries;
    const char* found;  // empty: no cycle
};

class LevelCellReaderCycle : public LevelCellReaderTest, public ::testing::WithParamInterface<CycleCase> {};

// In the column, (2, 0) leads to (1, 0) and that to (0, 0), which has no way out, so nothing
// returns. The warp nodes lead to each other by 2 and 6; their out-orders close the same loop, yet
// the warp cycle is the one reported. In OutOrders, 4 leads to (1, 0) and 3 back again. In the
// flooded case the dry direction 4 has no link, so the loop exists only through oow.
INSTANTIATE_TEST_SUITE_P(
    LevelCellReader, LevelCellReaderCycle,
    ::testing::Values(
        CycleCase{"AColumnFallingDown",
                  R"([{"r": 0, "c": 0}, {"r": 1, "c": 0, "oo": [4, 3], "ajc": [{"r": 0, "c": 0, "d": 4}]},
                      {"r": 2, "c": 0, "wp": 1, "oo": [4], "ajc": [{"r": 1, "c": 0, "d": 4}]}])",
                  ""},
        // Two warp nodes passing pieces to each other along straight links.
        CycleCase{"WarpNodes",
                  R"([{"r": 0, "c": 0, "wp": 1, "oo": [2], "ajc": [{"r": 0, "c": 1, "d": 2}]},
                      {"r": 0, "c": 1, "wp": 1, "oo": [6], "ajc": [{"r": 0, "c": 0, "d": 6}]}])",
                  "a warp-node cycle through cell (0, 0)"},
        // A warp node linked diagonally makes no warp cycle, but a piece can still come back.
        CycleCase{"OutOrders",
                  R"([{"r": 0, "c": 0, "oo": [4], "ajc": [{"r": 1, "c": 0, "d": 4}]},
                      {"r": 1, "c": 0, "oo": [0, 3], "ajc": [{"r": 0, "c": 0, "d": 3}]}])",
                  "an out-order cycle through cell (0, 0)"},
        CycleCase{"FloodedOutOrders",
                  R"([{"r": 0, "c": 0, "oo": [4], "oow": [2], "ajc": [{"r": 0, "c": 1, "d": 2}]},
                      {"r": 0, "c": 1, "oow": [6], "ajc": [{"r": 0, "c": 0, "d": 6}]}])",
                  "a flooded out-order cycle through cell (0, 0)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(LevelCellReaderCycle, FindDropCycle) {
    read(GetParam().entries);
    // Works on the finished table, links included, so it has to come after the list is read.
    auto cycle = LevelCellReader::findDropCycle(*table);
    // GoogleTest evaluates the streamed part only when the comparison fails, and then cycle holds
    // a value, so the dereference never meets an empty optional.
    if (std::string(GetParam().found).empty())
        EXPECT_EQ(cycle, std::nullopt) << *cycle;
    else
        EXPECT_EQ(cycle.value_or("none"), GetParam().found);
}

}  // namespace
}  // namespace bm::test
