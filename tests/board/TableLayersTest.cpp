/*
 * Checks the order in which a Table stacks its layers and how its pieces are masked and raised.
 * The layer tests read child lists and compare pointers, because child order is drawing order. The
 * swap tests fill the piece layer with four named pieces, call swapZOrderBetweenTileObjects and
 * read the names back through order(). Pictures are written top row first, so the last string is
 * row 0.
 */
#include <gtest/gtest.h>

#include <map>

#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "support/game/BoardPicture.h"

namespace bm {
namespace {

using test::BoardPicture;

TEST(TableLayers, TheBoardStacksItsSixteenLayersBottomToTop) {
    BoardPicture board({"."});
    const Table& t = *board.table();
    // The list runs from back to front. The highlight layer is read from the picture and the other
    // fifteen from the table; a layer added, dropped or moved breaks the comparison.
    std::vector<rt::DisplayObject*> expected{
        t.tileBgLayerBottom().get(), t.tileBgLayerTop().get(),      t.tileLayer().get(),
        t.treasureBoxLayer().get(),  t.crystalLayer().get(),        t.tileWaterLayer().get(),
        t.tileBubbleLayer().get(),   t.fallingLineLayer().get(),    t.behindOreLayer().get(),
        t.oreLayer().get(),          t.tileObjectMaskLayer().get(), t.blockerLayer().get(),
        t.finishLineLayer().get(),   t.wardLayer().get(),           board.highlightLayer().get(),
        t.shuffleLayer().get()};
    std::vector<rt::DisplayObject*> actual;
    for (const auto& child : t.children())
        actual.push_back(child.get());
    EXPECT_EQ(actual, expected);
}

TEST(TableLayers, TheTwoEffectLayersLieInTheLevelsUnmaskedLayer) {
    auto nonMask = std::make_shared<rt::Sprite>();
    auto before = std::make_shared<rt::Sprite>();
    nonMask->addChild(before);
    auto table = std::make_shared<Table>(nonMask, std::make_shared<rt::Sprite>());
    // Stops the test before getChildAt reads a slot that is not there. Slot 0 stays with the child
    // added before the table, since the table appends its two layers.
    ASSERT_EQ(nonMask->numChildren(), 3);
    EXPECT_EQ(nonMask->getChildAt(1), table->bombEffectLayer());
    EXPECT_EQ(nonMask->getChildAt(2), table->blockerEffectLayer());
    EXPECT_EQ(table->nonMaskLayer(), nonMask);
}

TEST(TableLayers, PiecesAreMaskedByOneRectanglePerRealCell) {
    BoardPicture board({".W", ".#"});
    const Table& t = *board.table();
    EXPECT_EQ(t.oreLayer()->mask(), t.tileObjectMaskLayer());
    EXPECT_TRUE(t.tileObjectMaskLayer()->isMask());
    // Row 1 is ".W" and row 0 is ".#": the warp node and the hole get no rectangle, which leaves
    // (0, 0) and (1, 0), the latter at index 1.
    ASSERT_EQ(t.tileObjectMaskLayer()->numChildren(), 2);
    auto rectangle = t.tileObjectMaskLayer()->getChildAt(1);
    auto cell = board.at(1, 0);
    // A rectangle is placed by its top left corner, a cell by its centre, hence the half cell.
    EXPECT_DOUBLE_EQ(rectangle->x() + Tile::tileWidth / 2, cell->x());
    EXPECT_DOUBLE_EQ(rectangle->y() + Tile::tileHeight / 2, cell->y());
    EXPECT_DOUBLE_EQ(rectangle->width(), Tile::tileWidth);
    EXPECT_DOUBLE_EQ(rectangle->height(), Tile::tileHeight);
}

TEST(TableLayers, ABoardMadeWithoutTheLevelsLayersStillStands) {
    auto table = std::make_shared<Table>(nullptr, nullptr);
    EXPECT_NE(table->highlightLayer(), nullptr);
    EXPECT_EQ(table->numChildren(), 16);
    // The effect layers are still created without a level layer to hold them; they just have no
    // parent.
    EXPECT_EQ(table->bombEffectLayer()->parent(), nullptr);
}

// The pieces in the piece layer, bottom to top, by name.
std::string order(const Table& table) {
    std::string names;
    for (const auto& child : table.oreLayer()->children())
        names += child->name();
    return names;
}

struct SwapCase {
    const char* name;
    char first;
    char second;
    const char* after;  // starting from "abcd"
};

void PrintTo(const SwapCase& c, std::ostream* out) {
    *out << c.name;
}

class TableZOrderSwap : public ::testing::TestWithParam<SwapCase> {};

// A second piece that starts above the first ends directly above it: 'a', 'c' turns abcd into
// acbd. One that starts below goes to the top, and the first can move as well: 'd', 'a' gives
// bdca, with d now under c.
TEST_P(TableZOrderSwap, PutsTheSecondPieceAboveTheFirst) {
    const SwapCase& c = GetParam();
    BoardPicture board({"."});
    auto& table = *board.table();
    std::map<char, std::shared_ptr<TileObject>> pieces;
    for (char name : std::string("abcd")) {
        pieces[name] = std::make_shared<TileObject>();
        pieces[name]->setName(std::string(1, name));
        table.oreLayer()->addChild(pieces[name]);
    }
    table.swapZOrderBetweenTileObjects(*pieces[c.first], *pieces[c.second]);
    EXPECT_EQ(order(table), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableZOrderSwap,
                         ::testing::Values(SwapCase{"FirstTopmostSecondDirectlyBelow", 'd', 'c', "abdc"},
                                           SwapCase{"FirstTopmostSecondFarBelow", 'd', 'a', "bdca"},
                                           SwapCase{"SecondAboveFirst", 'a', 'c', "acbd"},
                                           SwapCase{"SecondDirectlyAboveFirst", 'b', 'c', "abcd"},
                                           SwapCase{"SecondBelowFirst", 'c', 'a', "bcda"},
                                           SwapCase{"SecondJustBelowFirst", 'c', 'b', "acdb"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableZOrderSwapRules, PiecesOutsideThePieceLayerAreLeftAlone) {
    BoardPicture board({"."});
    auto& table = *board.table();
    auto inLayer = std::make_shared<TileObject>();
    auto outside = std::make_shared<TileObject>();
    inLayer->setName("a");
    table.oreLayer()->addChild(inLayer);
    // Both argument orders, and a piece paired with itself, must leave the layer as it was; a swap
    // that added the missing piece would show as a parent.
    table.swapZOrderBetweenTileObjects(*inLayer, *outside);
    table.swapZOrderBetweenTileObjects(*outside, *inLayer);
    table.swapZOrderBetweenTileObjects(*inLayer, *inLayer);
    EXPECT_EQ(order(table), "a");
    EXPECT_FALSE(outside->hasParent());
}

}  // namespace
}  // namespace bm
