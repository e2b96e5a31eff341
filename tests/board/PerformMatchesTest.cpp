/*
 * Builds small boards from rows of text, collects their matches into the table's pending list and
 * checks what performing that list does to pieces, events, bombs and effect layers. The
 * parameterised test takes each case down one path: build, prepare, start recording, collect,
 * clear the marks, perform, then step the clock until the flying copies land. The order matters,
 * because the recorder must be listening before the batch runs and break clips must be counted
 * before a frame passes. Two further tests look at the flight itself, at a match replayed on
 * emptied cells, and at the batch as it appears on screen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/LayeredBoard.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "shell/AnimationWithSound.h"
#include "shell/GlobalState.h"
#include "support/game/BoardPicture.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

// A cell by row and column, with row 0 at the bottom. Text pictures are written from the top down,
// so in a picture of three rows the first string is r = 2 and the last is r = 0.
struct Cell {
    int r;
    int c;
};

// Counts the clips of the blocker-effect layer that show the first jewel-break picture, which
// keeps other effects in that layer out of the count. Call it straight after performing: a clip
// that has moved on to another picture is no longer counted.
int jewelBreaks(const Table& table) {
    int count = 0;
    const auto& layer = *table.blockerEffectLayer();
    auto frame = AppDirector::singleton()->getTextureFromTextureAtlas("ingame", "jewel-break-0000");
    for (int i = 0; i < layer.numChildren(); ++i) {
        auto clip = std::dynamic_pointer_cast<AnimationWithSound>(layer.getChildAt(i));
        if (clip && clip->texture() == frame) ++count;
    }
    return count;
}

// Collects the ores now in the layer behind the board's ores. The shared pointers keep the copies
// alive after they leave the layer, which lets the tests ask a landed copy for its position and
// whether it was disposed.
std::vector<std::shared_ptr<Ore>> flyingCopies(const Table& table) {
    std::vector<std::shared_ptr<Ore>> copies;
    const auto& layer = *table.behindOreLayer();
    for (int i = 0; i < layer.numChildren(); ++i)
        if (auto ore = std::dynamic_pointer_cast<Ore>(layer.getChildAt(i))) copies.push_back(ore);
    return copies;
}

// One board, the way its matches are collected and the expected outcome. Cases are filled in by
// position, and the fields from bombs on have defaults, so a case stops at the last field it needs
// but must spell out those before it: a case that sets auras also gives copies, holder, breaks,
// performed and prepare.
struct PerformCase {
    std::string name;
    std::vector<std::string> cells;
    // Top row first, pieces parted by blanks. A digit is the colour and a letter after it the
    // state, such as c for a column bomb, w for a water ore or K for a locked cell; - is an empty
    // cell and T1 a time bomb of colour 1.
    std::vector<std::string> pieces;
    std::vector<Cell> anchors;  // empty: one window collection
    std::vector<std::string> after;
    // Compared as an ordered list, so the order of colours, scores and sound is part of the
    // expectation.
    std::vector<std::string> events;
    std::vector<std::string> bombs = {};
    // Ores expected to fly to the holder. A plain line of four that makes a bomb has 3: its
    // members less the one that becomes the bomb.
    int copies = 0;
    // Where the copies must land. With copies at 0 its position is not compared with anything, but
    // it still has to be a cell of the board.
    Cell holder = {0, 0};
    int breaks = 0;
    // The expected return value: false when the batch held matches but none was carried out.
    bool performed = true;
    // Changes the built board before the recorder exists and before matches are collected, so it
    // leaves no event lines of its own.
    std::function<void(BoardPicture&)> prepare = {};
    // Cells that must have an aura after the batch.
    std::vector<Cell> auras = {};
};

// GoogleTest finds this by argument type and prints the case's name in failures; without it the
// struct would be dumped as raw bytes.
void PrintTo(const PerformCase& c, std::ostream* out) {
    *out << c.name;
}

class PerformMatchesTable : public LayeredBoard, public ::testing::WithParamInterface<PerformCase> {};

TEST_P(PerformMatchesTable, ScoresColoursHolderCopiesAndSound) {
    const PerformCase& c = GetParam();
    BoardPicture board{c.cells, c.pieces};
    auto& table = *board.table();
    if (c.prepare) c.prepare(board);
    // Created after prepare and before the batch, so its lines come from collecting and performing
    // alone.
    BoardEvents events(table);
    if (c.anchors.empty()) {
        // A scan of the whole table collects the matches in the table's own order. Anchors instead
        // let a case choose the cells to collect from, even one that is already a bomb.
        table.retrieveAndMarkAllMatches();
    } else {
        for (const auto& anchor : c.anchors)
            table.retrieveAndMarkAnyMatchAtTile(board.at(anchor.r, anchor.c));
    }
    // Clearing the marks does not empty the pending list, as the next assertion shows.
    table.clearAllMatchedMark();
    // Without this guard a case expecting false could pass simply because nothing had been
    // collected.
    ASSERT_TRUE(table.hasAnyPendingMatches());

    EXPECT_EQ(table.performAllPendingMatches(), c.performed);

    // The list is used up even when its match was dropped.
    EXPECT_FALSE(table.hasAnyPendingMatches());
    EXPECT_EQ(board.pieces(), c.after);
    EXPECT_EQ(events.lines(), c.events);
    EXPECT_EQ(events.bombs(), c.bombs);
    EXPECT_EQ(jewelBreaks(table), c.breaks);
    for (const auto& cell : c.auras)
        EXPECT_TRUE(board.at(cell.r, cell.c)->hasAura()) << cell.r << ", " << cell.c;

    // Taken before the clock moves, while the copies are still children of the layer.
    auto copies = flyingCopies(table);
    ASSERT_EQ(static_cast<int>(copies.size()), c.copies);
    // 0.25 s is seven and a half frames: after eight each copy has landed on the holder and is gone.
    frames(7);
    for (const auto& copy : copies)
        EXPECT_FALSE(copy->isDisposed());
    frames(1);
    auto holder = board.at(c.holder.r, c.holder.c);
    for (const auto& copy : copies) {
        EXPECT_TRUE(copy->isDisposed());
        EXPECT_DOUBLE_EQ(copy->x(), holder->x());
        EXPECT_DOUBLE_EQ(copy->y(), holder->y());
    }
    EXPECT_EQ(table.behindOreLayer()->numChildren(), 0);
}

// Event lines for one colour in the order the cells are listed: colours(1, {{0, 2}}) gives "colour
// 1 (0, 2)".
std::vector<std::string> colours(int colour, const std::vector<Cell>& cells) {
    std::vector<std::string> lines;
    for (const auto& cell : cells)
        lines.push_back("colour " + std::to_string(colour) + " (" + std::to_string(cell.r) + ", " +
                        std::to_string(cell.c) + ")");
    return lines;
}

// Joins event lists so that a case reads in the order things happen. The first list is taken by
// value and extended, so neither operand changes. A bare brace list cannot stand beside +, which
// is why the cases spell out the vector type.
std::vector<std::string> operator+(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// An open board as text, one dot for each cell: rowsOf(2, 3) gives "..." twice.
std::vector<std::string> rowsOf(int rows, int columns) {
    return std::vector<std::string>(static_cast<std::size_t>(rows),
                                    std::string(static_cast<std::size_t>(columns), '.'));
}

// Each performed match reports its own score: 60 for a line of three, 120 for a line of four or a
// square, 180 for a line of five. The batch then ends with a single sound numbered by its largest
// match, so five and three together give sound 5. When a bomb is made, the other members send
// copies to it, except those that are locked or bombs themselves: four cells give 3 copies, but 2
// when one is locked. In a line of three the jewels break where they stand.
INSTANTIATE_TEST_SUITE_P(
    PerformMatches, PerformMatchesTable,
    ::testing::Values(
        PerformCase{"LineOfThree",
                    {"..."},
                    {"1 1 1"},
                    {},
                    {"- - -"},
                    colours(1, {{0, 0}, {0, 1}, {0, 2}}) + std::vector<std::string>{"score 60", "sound 3"},
                    {},
                    0,
                    {0, 0},
                    3},
        PerformCase{
            "LineOfFourMakesAColumnBombAtItsLeftmostCell",
            {"...."},
            {"1 1 1 1"},
            {},
            {"1c - - -"},
            colours(1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}) + std::vector<std::string>{"score 120", "sound 4"},
            {},
            3,
            {0, 0}},
        PerformCase{"LineOfFiveMakesAColourBomb",
                    {"....."},
                    {"2 2 2 2 2"},
                    {},
                    {"2o - - - -"},
                    colours(2, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}) +
                        std::vector<std::string>{"score 180", "sound 5"},
                    {},
                    4,
                    {0, 0}},
        PerformCase{"TheLineOfFiveComesBeforeTheLineOfThree",
                    rowsOf(3, 5),
                    {"5 5 5 5 5", "- - - - -", "6 6 6 - -"},
                    {},
                    {"5o - - - -", "- - - - -", "- - - - -"},
                    colours(5, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}) +
                        std::vector<std::string>{"score 180"} + colours(6, {{0, 0}, {0, 1}, {0, 2}}) +
                        std::vector<std::string>{"score 60", "sound 5"},
                    {},
                    4,
                    {2, 0},
                    3},
        PerformCase{"ASquareWhoseAnchorIsABombMovesTheBombToTheFirstPlainMember",
                    rowsOf(2, 2),
                    {"2 2", "2r 2"},
                    {{0, 0}},
                    {"- -", "- 2f"},
                    colours(2, {{0, 0}, {1, 0}, {1, 1}}) + std::vector<std::string>{"score 120", "sound 4"},
                    {"bomb 1 (0, 0)"},
                    2,
                    {0, 1},
                    1},
        PerformCase{
            "ASquareOfFourBombsSetsAllOff",
            rowsOf(2, 2),
            {"3c 3n", "3r 3f"},
            {{0, 0}},
            {"- T3", "- -"},
            colours(3, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}) + std::vector<std::string>{"score 120", "sound 4"},
            {"bomb 1 (0, 0)", "bomb 3 (0, 1)", "bomb 2 (1, 0)", "bomb 4 (1, 1)"},
            0,
            {0, 0},
            3},
        PerformCase{
            "ALockedMembersCopyIsDisposedAndItsOreStays",
            {"...."},
            {"1 1 1K 1"},
            {},
            {"1c - 1 -"},
            colours(1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}) + std::vector<std::string>{"score 120", "sound 4"},
            {},
            2,
            {0, 0}},
        PerformCase{
            "ANineCellMemberLeavesItsTimeBombAndNoCopy",
            {"...."},
            {"1 1n 1 1"},
            {},
            {"1c T1 - -"},
            colours(1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}) + std::vector<std::string>{"score 120", "sound 4"},
            {"bomb 4 (0, 1)"},
            2,
            {0, 0}},
        PerformCase{"TwoMatchesOnOneAnchorSetTheNewBombOff",
                    rowsOf(5, 3),
                    {"1 - -", "1 - -", "1 - -", "1 - -", "1 1 1"},
                    {{0, 0}},
                    {"- - -", "- - -", "- - -", "- - -", "- - -"},
                    colours(1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}) +
                        std::vector<std::string>{"score 180", "colour private (0, 0)"} +
                        colours(1, {{0, 1}, {0, 2}}) + std::vector<std::string>{"score 60", "sound 5"},
                    {"bomb 5 (0, 0)"},
                    4,
                    {0, 0},
                    2},
        PerformCase{"AWaterOreAnchorRaisesTheWaterOnceAndStopsBeingOne",
                    {"...."},
                    {"4w 4 4 4"},
                    {},
                    {"4c - - -"},
                    std::vector<std::string>{"colour 4 (0, 0)", "water (0, 0)"} +
                        colours(4, {{0, 1}, {0, 2}, {0, 3}}) +
                        std::vector<std::string>{"score 120", "sound 4"},
                    {},
                    3,
                    {0, 0}},
        PerformCase{"AnAuraInOneCellLightsTheMatchButNotItsBlockedCell",
                    {"..."},
                    {"1 1 1K"},
                    {},
                    {"- - 1"},
                    colours(1, {{0, 0}, {0, 1}}) + std::vector<std::string>{"score 60", "sound 3"},
                    {},
                    0,
                    {0, 0},
                    2,
                    true,
                    [](BoardPicture& board) { board.at(0, 1)->litAuraNeedAnimation(false); },
                    {{0, 0}, {0, 1}}},
        PerformCase{"AMatchWithAFallingMemberIsDropped",
                    {"..."},
                    {"1 1 1"},
                    {},
                    {"1 1 1"},
                    {},
                    {},
                    0,
                    {0, 0},
                    0,
                    false,
                    [](BoardPicture& board) {
                        // Giving the third piece a destination, here its own cell, makes it count
                        // as falling. That one member is enough to drop the whole match, so the
                        // row stays as it was and no event is recorded.
                        board.at(0, 2)->getTileObject()->addDestinationTile(board.at(0, 2));
                    }}),
    [](const ::testing::TestParamInfo<PerformCase>& info) { return info.param.name; });

class PerformMatches : public LayeredBoard {};

TEST_F(PerformMatches, CopiesFlyEasingInAndAMatchOnAnEmptiedCellIsDropped) {
    BoardPicture board{{"....."}, std::vector<std::string>{"6 6 6 6 6"}};
    auto& table = *board.table();
    BoardEvents events(table);
    table.retrieveAndMarkAllMatches();
    table.clearAllMatchedMark();
    // The same shape again, collected before the first batch ran: its cells are empty by then.
    auto pending = table.pendingMatches();
    table.performAllPendingMatches();
    auto copies = flyingCopies(table);
    ASSERT_EQ(copies.size(), 4u);
    // Read before a frame has run, so this is where the copy starts. It flies left to the bomb in
    // column 0, which makes start the larger number.
    const double start = copies.back()->x();
    const double end = board.at(0, 0)->x();
    // Frames last 1/30 s, so four of them are about 0.133 s of the 0.25 s flight.
    frames(4);
    // Half the time gone, less than half the way: the flight eases in.
    EXPECT_GT(copies.back()->x(), start - (start - end) / 2);
    EXPECT_LT(copies.back()->x(), start);

    // The anchor holds its new bomb, the members are empty: nothing is hit or reported.
    const auto before = events.lines();
    ASSERT_EQ(pending.size(), 1u);
    // Replays the saved match by hand, since the table's own list is already used up.
    EXPECT_FALSE(table.performMatchingTiles(pending[0].tile, pending[0].tiles, pending[0].matchType));
    EXPECT_EQ(events.lines(), before);
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"6o - - - -"}));
}

// BM_SHOTS_DIR keeps the pictures for a person to look at.
TEST_F(PerformMatches, FrameCapturesOfALineOfFiveMakingAColourBomb) {
    // A line of 5 and a line of 3 of one batch: copies fly onto the new colour bomb, the three jewels break.
    BoardPicture shown{rowsOf(3, 5), {"4 4 4 6 7", "2 2 2 2 2", "7 6 5 4 3"}};
    auto& root = *startup->director()->stageRoot();
    // Gathered before the board's layers are added, so just the children already on the stage are
    // hidden and later shown again.
    std::vector<std::shared_ptr<rt::DisplayObject>> hidden;
    for (int i = 0; i < root.numChildren(); ++i)
        hidden.push_back(root.getChildAt(i));
    for (const auto& child : hidden)
        child->setVisible(false);
    const double scale = 2;
    // Five columns plus a border on both sides.
    const double width = 5 * Tile::tileWidth + 2 * Tile::borderWidth;
    const double height = 3 * Tile::tileHeight + 2 * Tile::borderWidth;
    for (const auto& layer : {std::static_pointer_cast<rt::DisplayObject>(shown.table()),
                              std::static_pointer_cast<rt::DisplayObject>(shown.nonMaskLayer())}) {
        layer->setScaleX(scale);
        layer->setScaleY(scale);
        layer->setX((GlobalState::screenWidth - width * scale) / 2);
        // The board's origin is at its bottom edge and rows go upwards, so centring it adds half
        // the height where x subtracts half the width.
        layer->setY((GlobalState::screenHeight + height * scale) / 2);
        root.addChild(layer);
    }
    frames(1);
    auto& table = *shown.table();
    table.retrieveAndMarkAllMatches();
    table.clearAllMatchedMark();
    ASSERT_TRUE(table.performAllPendingMatches());
    EXPECT_EQ(shown.pieces(), (std::vector<std::string>{"- - - 6 7", "2o - - - -", "7 6 5 4 3"}));
    EXPECT_EQ(flyingCopies(table).size(), 4u);
    // Counted before the first captured frame, while the three clips still show their first
    // picture.
    EXPECT_EQ(jewelBreaks(table), 3);
    const ShotFolder shots;
    // The copies are gone after eight frames, so the last two of the ten pictures show the board
    // with the flight over.
    for (int step = 0; step < 10; ++step) {
        frames(1);
        const auto path = shots.file("line-of-five-" + std::to_string(step) + ".png");
        EXPECT_TRUE(startup->app.saveScreenshot(path)) << path;
    }
    EXPECT_EQ(table.behindOreLayer()->numChildren(), 0);
    // The layers belong to the local board and must leave the stage before it goes out of scope.
    for (const auto& layer : {std::static_pointer_cast<rt::DisplayObject>(shown.table()),
                              std::static_pointer_cast<rt::DisplayObject>(shown.nonMaskLayer())})
        layer->removeFromParent(false);
    for (const auto& child : hidden)
        child->setVisible(true);
}

}  // namespace
}  // namespace bm::test
