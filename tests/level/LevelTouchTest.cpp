#include <gtest/gtest.h>

#include <memory>

#include "board/Ore.h"
#include "board/Tile.h"
#include "runtime/display/Image.h"
#include "runtime/display/TouchEvent.h"
#include "support/game/LevelDriver.h"

namespace bm {
namespace {

using test::LevelDriver;

struct Cell {
    int r, c;
};

// A 9 x 9 board without matches where the colour-1 piece at `centre` matches whichever straight neighbour
// it swaps with: two more colour-1 pieces lie beyond each neighbour.
nlohmann::json boardAround(Cell centre, const std::vector<Cell>& locked = {},
                           const std::vector<Cell>& warps = {}) {
    auto level = test::gridLevel(9, 9);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            test::cellOf(level, r, c)["oc"] = 2 + (r + 2 * c) % 5;
    auto colourOne = [&](int r, int c) {
        if (r >= 0 && r < 9 && c >= 0 && c < 9) test::cellOf(level, r, c)["oc"] = 1;
    };
    colourOne(centre.r, centre.c);
    for (auto [dr, dc] : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        colourOne(centre.r + 2 * dr, centre.c + 2 * dc);
        colourOne(centre.r + 3 * dr, centre.c + 3 * dc);
    }
    for (auto [r, c] : locked)
        test::cellOf(level, r, c)["tl"] = 1;
    for (auto [r, c] : warps) {
        auto& cell = test::cellOf(level, r, c);
        cell["wp"] = 1;
        cell.erase("tob");
    }
    return level;
}

class TouchBoard {
  public:
    explicit TouchBoard(nlohmann::json level) : driver(std::move(level)) {}

    bool ready() { return driver.loaded() && driver.runUntilPlayable(); }
    GamePlayScene& scene() const { return *driver.scene(); }
    std::shared_ptr<Tile> tile(Cell cell) const { return driver.table()->getTileAtRowColumn(cell.r, cell.c); }
    double cellWidth() const { return Tile::tileWidth * driver.table()->scaleX(); }
    double cellHeight() const { return Tile::tileHeight * driver.table()->scaleY(); }
    // A point given in the cell's own coordinates, as a stage point.
    rt::Point at(Cell cell, double x = 0, double y = 0) const { return tile(cell)->localToGlobal({x, y}); }

    void send(rt::TouchPhase phase, rt::Point point) {
        rt::TouchEvent event({rt::Touch(1, phase, point, _last, driver.scene()->weak_from_this())});
        _last = point;
        scene().onTouch(event);
    }
    void down(rt::Point p) { send(rt::TouchPhase::Began, p); }
    void move(rt::Point p) { send(rt::TouchPhase::Moved, p); }
    void up(rt::Point p) { send(rt::TouchPhase::Ended, p); }
    void tap(Cell cell) {
        down(at(cell));
        up(at(cell));
    }
    bool selected(Cell cell) const { return scene().selectedTile() == tile(cell); }
    bool highlighted() const {
        const auto& h = scene().selectedHighlight();
        return h && h->parent() != nullptr;
    }
    // Swaps started: the slides run before the move is counted.
    int swaps() const { return scene().swappedTiles()[0] || scene().usedMoves() > 0 ? 1 : 0; }

    LevelDriver driver;

  private:
    rt::Point _last{};
};

// Hit tests, in the cell's own units, from the centre of (4, 4).
struct HitCase {
    const char* name;
    Cell cell;
    double x, y;  // shares of a cell
    bool selectable;
    bool victim;
};

class LevelTouchHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(LevelTouchHit, FindsTheCellUnderTheFingerStrictlyInside) {
    const HitCase& hit = GetParam();
    TouchBoard board(boardAround({4, 4}, {}, {{0, 8}}));
    ASSERT_TRUE(board.ready());
    // The board at the origin and unscaled: the corner of (0, 0) is then exact in every cell's units.
    board.driver.table()->setScale(1);
    board.driver.table()->setX(0);
    board.driver.table()->setY(0);
    const rt::Point point = board.at(hit.cell, hit.x * Tile::tileWidth, hit.y * Tile::tileHeight);
    rt::Touch touch(1, rt::TouchPhase::Ended, point, point, board.scene().weak_from_this());
    const auto victim = board.scene().getVictimTile(touch);
    const auto selectable = board.scene().getSelectTile(touch);
    EXPECT_EQ(victim == board.tile(hit.cell), hit.victim) << hit.name;
    EXPECT_EQ(selectable == board.tile(hit.cell), hit.selectable) << hit.name;
    if (!hit.victim) {
        EXPECT_EQ(victim, nullptr) << "a border or a hole hits no cell";
    }
}

INSTANTIATE_TEST_SUITE_P(LevelTouch, LevelTouchHit,
                         ::testing::Values(HitCase{"centre", {4, 4}, 0, 0, true, true},
                                           HitCase{"justInside", {4, 4}, 0.4999, -0.4999, true, true},
                                           // Half a cell in both axes: the corner shared by four cells.
                                           HitCase{"onTheBorder", {0, 0}, 0.5, -0.5, false, false},
                                           HitCase{"onTheSideBetweenTwo", {0, 0}, 0.5, 0, false, false},
                                           HitCase{"outsideTheBoard", {4, 0}, -1.5, 0, false, false},
                                           HitCase{"warpNode", {0, 8}, 0, 0, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One drag from the middle of (4, 4), or from near an edge for the threshold cases.
struct DragCase {
    const char* name;
    Cell centre;
    Cell start;
    double startX, startY;  // share of a cell, in the start cell's own units
    double stepX, stepY;    // the one move event, in hundredths of a cell's unscaled size (scene units)
    std::vector<Cell> locked;
    bool swaps;
    bool keepsSelection;
};

class LevelTouchDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(LevelTouchDrag, SwapsOnlyAlongAPlayableDirection) {
    const DragCase& drag = GetParam();
    TouchBoard board(boardAround(drag.centre, drag.locked));
    ASSERT_TRUE(board.ready());
    const rt::Point start =
        board.at(drag.start, drag.startX * Tile::tileWidth, drag.startY * Tile::tileHeight);
    board.down(start);
    ASSERT_TRUE(board.selected(drag.start));
    // The step is in the scene's units, which the threshold is measured in.
    const rt::Point from = board.scene().globalToLocal(start);
    board.move(board.scene().localToGlobal(
        {from.x + drag.stepX * 0.01 * Tile::tileWidth, from.y + drag.stepY * 0.01 * Tile::tileHeight}));
    EXPECT_EQ(board.swaps(), drag.swaps ? 1 : 0) << drag.name;
    EXPECT_EQ(board.selected(drag.start), drag.keepsSelection) << drag.name;
    if (drag.swaps) {
        EXPECT_EQ(board.scene().selectedTile(), nullptr);
    }
}

// Rows count upwards, so the row above lies up the screen; a step up is negative y on the stage.
INSTANTIATE_TEST_SUITE_P(
    LevelTouch, LevelTouchDrag,
    ::testing::Values(
        // Out of the left edge of (4, 0) over no cell, along the column: only the step's size decides.
        DragCase{"justBelowThreshold", {4, 0}, {4, 0}, -0.4999, 0, -0.02, -0.999, {}, false, true},
        DragCase{"atThreshold", {4, 0}, {4, 0}, -0.4999, 0, -0.02, -1.0001, {}, true, false},
        DragCase{"outsideTheBoard", {4, 0}, {4, 0}, 0, 0, -100, 0, {}, false, true},
        DragCase{"up", {4, 4}, {4, 4}, 0, 0, 0, -70, {}, true, false},
        DragCase{"down", {4, 4}, {4, 4}, 0, 0, 0, 70, {}, true, false},
        DragCase{"left", {4, 4}, {4, 4}, 0, 0, -70, 0, {}, true, false},
        DragCase{"right", {4, 4}, {4, 4}, 0, 0, 70, 0, {}, true, false},
        // A tie goes to the rows: (5, 4) is locked, so the vertical choice shows as no swap (the column
        // would have swapped with (4, 5)); the finger then lies on a diagonal cell, which cancels.
        DragCase{"tieIsVertical", {4, 4}, {4, 4}, 0, 0, 60, -60, {{5, 4}}, false, false},
        DragCase{"blockedTargetKeepsSelection", {4, 4}, {4, 4}, 0, 0, 0, -70, {{5, 4}}, false, true},
        // Onto (4, 6) in one jump: no swap towards the locked (4, 5), and (4, 6) is no neighbour.
        DragCase{"slideOntoNonNeighbourCancels", {4, 4}, {4, 4}, 0, 0, 200, 0, {{4, 5}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelTouch, ADiagonalCellIsNeverAPhysicalNeighbour) {
    TouchBoard board(boardAround({4, 4}));
    ASSERT_TRUE(board.ready());
    const auto centre = board.tile({4, 4});
    for (Cell diagonal : {Cell{5, 5}, Cell{3, 3}, Cell{5, 3}, Cell{3, 5}})
        EXPECT_FALSE(centre->isPhysicalAdjacentTile(*board.tile(diagonal)));
    board.tap({4, 4});
    board.tap({5, 5});
    EXPECT_EQ(board.swaps(), 0);
    EXPECT_TRUE(board.selected({5, 5}));
}

TEST(LevelTouch, TapThenTapANeighbourSwapsAndTheStartKeepsTheSelection) {
    TouchBoard board(boardAround({4, 4}));
    ASSERT_TRUE(board.ready());
    board.tap({4, 4});
    EXPECT_TRUE(board.selected({4, 4}));
    EXPECT_TRUE(board.highlighted());
    EXPECT_DOUBLE_EQ(board.scene().selectedHighlight()->x(), board.tile({4, 4})->x());
    board.down(board.at({3, 4}));
    EXPECT_TRUE(board.selected({4, 4})) << "a straight neighbour at touch start does not replace it";
    board.up(board.at({3, 4}));
    EXPECT_EQ(board.swaps(), 1);
    EXPECT_EQ(board.scene().selectedTile(), nullptr);
    EXPECT_FALSE(board.highlighted());
}

TEST(LevelTouch, TouchEndRules) {
    TouchBoard board(boardAround({4, 4}, {{6, 6}}));
    ASSERT_TRUE(board.ready());
    // No selection: a touch end alone does nothing.
    board.up(board.at({4, 4}));
    EXPECT_EQ(board.scene().selectedTile(), nullptr);
    // The selected cell again keeps the highlight.
    board.tap({4, 4});
    board.tap({4, 4});
    EXPECT_TRUE(board.selected({4, 4}));
    EXPECT_TRUE(board.highlighted());
    // Another cell: it becomes the selection and the highlight follows.
    board.tap({1, 1});
    EXPECT_TRUE(board.selected({1, 1}));
    EXPECT_DOUBLE_EQ(board.scene().selectedHighlight()->x(), board.tile({1, 1})->x());
    EXPECT_DOUBLE_EQ(board.scene().selectedHighlight()->y(), board.tile({1, 1})->y());
    // A locked cell is no selectable cell: everything is cleared.
    board.tap({6, 6});
    EXPECT_EQ(board.scene().selectedTile(), nullptr);
    EXPECT_FALSE(board.highlighted());
    // The armed hammer takes the touch end and clears the selection.
    board.tap({4, 4});
    board.scene().setHammer(true);
    board.up(board.at({4, 5}));
    EXPECT_EQ(board.scene().selectedTile(), nullptr);
    EXPECT_EQ(board.swaps(), 0);
}

TEST(LevelTouch, IgnoredEventsAndAnArmedHammerLeaveTheBoardAlone) {
    TouchBoard board(boardAround({4, 4}));
    ASSERT_TRUE(board.ready());
    board.scene().setIgnoreTouchEvents(true);
    board.tap({4, 4});
    EXPECT_EQ(board.scene().selectedTile(), nullptr);
    board.scene().setIgnoreTouchEvents(false);

    board.down(board.at({4, 4}));
    board.scene().setHammer(true);
    const rt::Point start = board.at({4, 4});
    board.move({start.x, start.y - 0.7 * Tile::tileHeight});
    EXPECT_EQ(board.swaps(), 0) << "a drag with the hammer armed never swaps";
    board.scene().setHammer(false);
    board.scene().setHammer(true);
    board.down(board.at({2, 2}));
    EXPECT_TRUE(board.selected({4, 4})) << "nor does a touch start select";
}

}  // namespace
}  // namespace bm
