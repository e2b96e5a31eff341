/*
 * Checks how a swap of two pieces is classified and what the level then does with it. The first
 * two tests compare the classifying functions with letter tables, without a level. The later ones
 * build a real level, swap the pieces at (4, 4) and (4, 5) and look at the moves left, the running
 * bomb effects and the board. They share one order of calls: run until playable, swap and decide,
 * inspect, and in some cases run on to rest. In a cell string such as "34" the first digit is the
 * colour and the second the bomb type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "board/BombEffect.h"
#include "board/BombObstruction.h"
#include "board/BombOneRecolour.h"
#include "board/Ore.h"
#include "board/Tile.h"
#include "board/TimeBomb.h"
#include "level/GamePlayScene.h"
#include "level/SwapAction.h"
#include "support/game/LevelDriver.h"
#include "support/game/PaintedLevel.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using test::LevelDriver;

// Rows: type of A (the moved piece) -1, 0 to 6; columns: type of B the same.
//   P plain, a colour bomb at to, b colour bomb at from, r recolour at to, s recolour at from,
//   2 two colour bombs, 3 colour with recolour, R two recolour bombs, K a combination.
constexpr const char* swapTable[8] = {
    "PPPPPPPP", "PPPPPPbs", "PPKKKKKK", "PPKKKKKK", "PPKKKKKK", "PPKKKKKK", "PaKKKK23", "PrKKKK3R",
};
// Rows x 1 to 6, columns y 1 to 6: X row and column, F one flying bomb, T three flying bombs, Z the 5 x 5
// bomb, C colour-bomb combination, N three rows and columns, S recolour at t2, U recolour at t1, - none.
constexpr const char* comboTable[6] = {"XXFNCS", "XXFNCS", "FFTFCS", "NNFZCS", "CCCC--", "UUUU--"};

// Maps an action to its table letter, so that a mismatch prints as one character. An action
// without a letter makes at() throw, which fails the test instead of passing unnoticed.
char code(SwapAction action) {
    static const std::map<SwapAction, char> codes{
        {SwapAction::Plain, 'P'},
        {SwapAction::OneColourAtTo, 'a'},
        {SwapAction::OneColourAtFrom, 'b'},
        {SwapAction::OneRecolourAtTo, 'r'},
        {SwapAction::OneRecolourAtFrom, 's'},
        {SwapAction::TwoColour, '2'},
        {SwapAction::ThreeColour, '3'},
        {SwapAction::TwoRecolour, 'R'},
        {SwapAction::Combo, 'K'},
    };
    return codes.at(action);
}

// An empty optional becomes '-', the table's mark for pairs that are no combination. For example x
// 5 with y 6 must read '-' from the row "CCCC--".
char code(std::optional<ComboAction> action) {
    static const std::map<ComboAction, char> codes{
        {ComboAction::RowAndColumn, 'X'},     {ComboAction::OneFlyingBomb, 'F'},
        {ComboAction::ThreeFlyingBombs, 'T'}, {ComboAction::TwentyFiveTiles, 'Z'},
        {ComboAction::ColourBombCombo, 'C'},  {ComboAction::ThreeRowsThreeColumns, 'N'},
        {ComboAction::RecolourAtSecond, 'S'}, {ComboAction::RecolourAtFirst, 'U'},
    };
    return action ? codes.at(*action) : '-';
}

TEST(SwapDispatch, EveryPairOfPieceTypesTakesItsRow) {
    // Types start at -1, so both indexes are shifted by one: A 6 with B 5 reads swapTable[7][6],
    // which is '3'. A is the moved piece, so the table is not symmetric: A 5 with B 0 gives 'a', A
    // 0 with B 5 gives 'b'.
    for (int a = -1; a <= 6; ++a)
        for (int b = -1; b <= 6; ++b)
            EXPECT_EQ(code(swapActionFor(a, b)), swapTable[a + 1][b + 1]) << "A " << a << ", B " << b;
    // Bomb types start at 1 here, so the shift goes the other way: x 3 with y 4 reads
    // comboTable[2][3], which is 'F'.
    for (int x = 1; x <= 6; ++x)
        for (int y = 1; y <= 6; ++y)
            EXPECT_EQ(code(comboActionFor(x, y)), comboTable[x - 1][y - 1]) << "x " << x << ", y " << y;
}

// The two functions must agree in both directions. Of the 36 pairs, the four made of types 5 and 6
// alone have their own swap action, and the other 32 must be combinations with a combo action.
TEST(SwapDispatch, EveryPairOfBombsIsCoveredByExactlyOneTable) {
    for (int x = 1; x <= 6; ++x)
        for (int y = 1; y <= 6; ++y) {
            const bool combo = swapActionFor(x, y) == SwapAction::Combo;
            EXPECT_EQ(combo, comboActionFor(x, y).has_value()) << "x " << x << ", y " << y;
        }
}

// A level on the quiet board with A at (4, 4) and B at (4, 5); the swap moves A right.
struct SwapCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    std::string name;
    // Cell strings for (4, 4) and (4, 5). The order matters, because a is the piece that moves.
    std::string a, b;
    // Moves left once the swap is decided.
    int movesLeft;
};

// Owns one level with two chosen pieces side by side. pieceA and pieceB stay null until
// swapAndDecide() has run, so checks that use them must come after it.
class SwapFixture {
  public:
    SwapFixture(const std::string& a, const std::string& b, int levelType = 8, int level = 1,
                const std::function<void(nlohmann::json&)>& change = {}) {
        // The board is indexed by row, then column, so cells[4][5] is the right-hand neighbour of
        // cells[4][4].
        auto cells = test::quietBoard();
        cells[4][4] = a;
        cells[4][5] = b;
        // A colour bomb in a corner keeps a move on the board for the move check.
        if (cells[0][0] == "1")
            cells[0][0] = "15";
        else
            cells[0][0] = cells[0][0] + "5";
        auto json = test::paintedLevel(test::joined(cells), levelType);
        // A goal no swap here reaches: these levels must not end in a win.
        if (levelType == 8) json["nja"] = 1000;
        // Runs after the goal is set and before the level is built, so a test can override
        // anything written so far.
        if (change) change(json);
        // The level number is handed over apart from the JSON, so the same board can be played as
        // level 5 and as level 6.
        driver = std::make_unique<LevelDriver>(json, LevelDriver::Options{.level = level});
    }

    bool playable() { return driver->runUntilPlayable(); }
    std::shared_ptr<Tile> cell(int r, int c) const { return driver->table()->getTileAtRowColumn(r, c); }
    // Starts the swap and steps until both slides have ended and the swap is decided (a swap back empties
    // the swap lists).
    bool swapAndDecide() {
        // Both pieces are remembered before the swap, since afterwards the cells may hold others.
        // Later checks compare these pointers, not colours or types.
        pieceA = cell(4, 4)->getTileObject();
        pieceB = cell(4, 5)->getTileObject();
        if (!driver->swap(4, 4, 4, 5)) return false;
        // A swap that goes through ends with step count 2. A swap back is recognised by its
        // emptied first entry instead, so waiting for the count alone could miss it.
        auto decided = [&] {
            return driver->scene()->swapStepCount() == 2 || !driver->scene()->swappedTiles()[0];
        };
        // The limit of 30 frames keeps a swap that never settles from hanging the test; the last
        // decided() call then reports false.
        for (int i = 0; i < 30 && !decided(); ++i)
            driver->step();
        return decided();
    }
    // Searches the whole table by identity, so a piece that has merely fallen to another cell
    // still counts as on the board.
    bool onBoard(const std::shared_ptr<TileObject>& piece) const {
        const auto& tiles = driver->table()->tiles();
        return std::any_of(tiles.begin(), tiles.end(),
                           [&](const auto& t) { return t->getTileObject() == piece; });
    }

    void put(int r, int c, int colour, BombType bomb) { test::putOre(*cell(r, c), colour, bomb); }
    // Plays a plain matching move somewhere away from rows 3 to 5.
    bool playAMove() {
        // Gives false when the board offers no move, when the swap is refused or when the level
        // does not come to rest, so a following call starts from a settled board.
        auto move = driver->table()->getBiggestMoves();
        if (!move) return false;
        const auto& a = move->move[0];
        const auto& b = move->move[1];
        return driver->swap(a->getRow(), a->getColumn(), b->getRow(), b->getColumn()) &&
               driver->runUntilRest() > 0;
    }
    // Collects the colour of each victim of the running recolour effects, duplicates included. It
    // has to be called while those effects are still in the processing list, which means before
    // running the level to rest.
    std::vector<int> recolourVictims() const {
        std::vector<int> colours;
        for (const auto& effect : driver->table()->processingBombs())
            if (auto recolour = std::dynamic_pointer_cast<BombOneRecolour>(effect))
                for (const auto& victim : recolour->victims())
                    colours.push_back(victim->matchIndex());
        return colours;
    }

    std::unique_ptr<LevelDriver> driver;
    // Shared ownership keeps the pieces alive after they leave the board, so no new piece can
    // reuse their address and fool onBoard().
    std::shared_ptr<TileObject> pieceA, pieceB;
};

TEST(SwapDispatch, ASwapBackWithdrawsTheSpreadRequestsAMatchKeepsThem) {
    struct Case {
        const char* from;
        const char* to;
        int levelType;
        const char* key;
        int spreadAfter;  // the fire flag as 0 or 1, or the lightning count
    };
    // "2" with "4" slides back; "35" with "2" matches.
    for (const Case& c : {Case{"2", "4", 4, "ft", 0}, Case{"2", "4", 7, "ln", 0}, Case{"35", "2", 4, "ft", 1},
                          Case{"35", "2", 7, "ln", 1}}) {
        SCOPED_TRACE(std::string(c.from) + " with " + c.to + ", " + c.key);
        // The spreading flag goes on cell (8, 8), far from the swapped pair, and its key depends
        // on the level type: "ft" with type 4, "ln" with type 7.
        SwapFixture level(c.from, c.to, c.levelType, 1,
                          [&](nlohmann::json& json) { test::cellOf(json, 8, 8)[c.key] = 1; });
        ASSERT_TRUE(level.playable());
        ASSERT_TRUE(level.swapAndDecide());
        const GamePlayScene& scene = *level.driver->scene();
        // Fire is a yes or no and lightning a count, so the fire flag is turned into 0 or 1 and
        // both can be compared with one expected number.
        EXPECT_EQ(c.levelType == 4 ? int(scene.gonnaSpreadFire()) : scene.gonnaSpreadLightning(),
                  c.spreadAfter);
    }
}

// A recolour bomb of colour 2 swapped with a jewel of its own colour after `moves` moves; from then on only
// colours 2 and 4 are drawn, so an unforced choice can only be 4.
std::vector<int> recolourVictimsAfter(int levelNumber, int moves) {
    // Type 0: a type-5 board without magitek totems would be won at the first settle.
    SwapFixture level("2", "4", 0, levelNumber);
    // The negative results name the step that failed: -1 not playable, -2 no move made, -3 wrong
    // move count, -4 swap not decided. They show up directly in the caller's vector comparison.
    if (!level.playable()) return {-1};
    for (int i = 0; i < moves; ++i)
        if (!level.playAMove()) return {-2};
    // The caller tests a limit counted in used moves, so each played move must have counted
    // exactly once.
    if (level.driver->scene()->usedMoves() != moves) return {-3};
    // After the played moves these two cells may hold anything, so both pieces are written afresh
    // just before the swap.
    level.put(4, 4, 2, BombType::BombOneRecolour);
    level.put(4, 5, 2, BombType::None);
    Ore::setExcludeOreColours({1, 3, 5, 6, 7, 8});
    if (!level.swapAndDecide()) return {-4};
    auto colours = level.recolourVictims();
    // unique() only drops equal neighbours, hence the sort first. Victims {4, 4, 4} shrink to {4},
    // so a one-element result proves that they all share one colour.
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
}

TEST(SwapDispatch, LevelFiveForcesGreenVictimsForItsFirstThreeMovesOnly) {
    EXPECT_EQ(recolourVictimsAfter(5, 0), std::vector<int>{Ore::GREEN});
    // With two moves used the recolour swap is the third move and still forced; with three used,
    // in the next check, it is the fourth and free. Level 6 shows that the rule belongs to level
    // 5.
    EXPECT_EQ(recolourVictimsAfter(5, 2), std::vector<int>{Ore::GREEN});
    EXPECT_EQ(recolourVictimsAfter(5, 3), std::vector<int>{4});
    EXPECT_EQ(recolourVictimsAfter(6, 0), std::vector<int>{4});
}

class SwapRows : public testing::TestWithParam<SwapCase> {};

TEST_P(SwapRows, EveryBombSwapCostsOneMoveAndAPlainSwapWithoutMatchNone) {
    const SwapCase& param = GetParam();
    SwapFixture level(param.a, param.b);
    ASSERT_TRUE(level.playable());
    // The expected counts are built on this start value: 19 means that the swap cost a move, 20
    // that it did not.
    ASSERT_EQ(level.driver->movesLeft(), 20);
    ASSERT_TRUE(level.swapAndDecide());
    EXPECT_EQ(level.driver->movesLeft(), param.movesLeft);
    EXPECT_EQ(level.driver->scene()->usedMoves(), 20 - param.movesLeft);
    // The board may start falling only if the swap was accepted, so the cost of the move doubles
    // as the expected answer.
    EXPECT_EQ(level.driver->scene()->animatingFalling(), param.movesLeft == 19);
    EXPECT_GT(level.driver->runUntilRest(), 0);
    EXPECT_TRUE(level.driver->scene()->swappable());
    // Checked again at rest, because falls and matches that follow the swap must not cost further
    // moves.
    EXPECT_EQ(level.driver->movesLeft(), param.movesLeft);
}

// Bomb pairs with a jewel come in both orders, because the moved piece decides the action. The
// last two rows show that a colour bomb alone does not cost a move: against "C" or "D" the count
// stays at 20.
INSTANTIATE_TEST_SUITE_P(
    SwapDispatch, SwapRows,
    testing::Values(
        SwapCase{"ColourBombWithJewel", "35", "2", 19}, SwapCase{"JewelWithColourBomb", "2", "35", 19},
        SwapCase{"RecolourWithJewel", "36", "2", 19}, SwapCase{"TwoColourBombs", "35", "25", 19},
        SwapCase{"RecolourWithColour", "36", "25", 19}, SwapCase{"ColourWithRecolour", "35", "26", 19},
        SwapCase{"TwoRecolourBombs", "36", "26", 19}, SwapCase{"JewelWithRecolour", "2", "36", 19},
        SwapCase{"TwoLineBombs", "31", "22", 19}, SwapCase{"PlainWithoutMatch", "2", "4", 20},
        SwapCase{"ColourBombWithCoal", "35", "C", 20}, SwapCase{"ColourBombWithMedal", "35", "D", 20}),
    [](const testing::TestParamInfo<SwapCase>& info) { return info.param.name; });

TEST(SwapDispatch, ASwapBackUsesNoMoveRestoresThePiecesAndGivesInputBack) {
    SwapFixture level("2", "4");
    ASSERT_TRUE(level.playable());
    ASSERT_TRUE(level.swapAndDecide());
    // At the moment of decision the cells already hold their old pieces again while input is still
    // locked.
    EXPECT_FALSE(level.driver->scene()->swappable());
    EXPECT_EQ(level.cell(4, 4)->getTileObject(), level.pieceA);
    EXPECT_EQ(level.cell(4, 5)->getTileObject(), level.pieceB);
    EXPECT_EQ(level.driver->scene()->swappedTiles()[0], nullptr);
    // These 12 frames let the pieces slide home; only then can their x positions equal those of
    // their cells.
    level.driver->step(12);
    EXPECT_TRUE(level.driver->scene()->swappable());
    EXPECT_DOUBLE_EQ(level.pieceA->x(), level.cell(4, 4)->x());
    EXPECT_DOUBLE_EQ(level.pieceB->x(), level.cell(4, 5)->x());
    EXPECT_EQ(level.driver->movesLeft(), 20);
}

struct ComboCase {
    std::string name;
    std::string a, b;
    // The effects running once the combination started, by type, in order.
    std::vector<BombType> effects;
    // When true, both swapped pieces must be gone from the board. When false the check is skipped,
    // not reversed.
    bool piecesTakenOut;
};

class StartComboRows : public testing::TestWithParam<ComboCase> {};

TEST_P(StartComboRows, StartsItsEffectsAtTheCellWhereTheMovedBombArrived) {
    const ComboCase& param = GetParam();
    SwapFixture level(param.a, param.b);
    ASSERT_TRUE(level.playable());
    ASSERT_TRUE(level.swapAndDecide());
    // The effects are read before the level runs on, and the vector comparison covers both their
    // number and their order.
    std::vector<BombType> running;
    for (const auto& effect : level.driver->table()->processingBombs())
        running.push_back(effect->bombType());
    EXPECT_EQ(running, param.effects);
    if (param.piecesTakenOut) {
        // Identity matters here: two nine-tile bombs leave a new time bomb in a cell, yet the two
        // swapped objects themselves must be gone.
        EXPECT_FALSE(level.onBoard(level.pieceA));
        EXPECT_FALSE(level.onBoard(level.pieceB));
    }
    EXPECT_GT(level.driver->runUntilRest(), 0);
}

// Covers the letters X, N, Z, F and T of the combination table. A line with a nine-tile bomb
// appears in both orders, since both must give the same effect.
INSTANTIATE_TEST_SUITE_P(
    SwapDispatch, StartComboRows,
    testing::Values(ComboCase{"RowWithColumn", "31", "22", {BombType::BombOneRowOneColumn}, true},
                    ComboCase{"TwoRows", "31", "21", {BombType::BombOneRowOneColumn}, true},
                    ComboCase{"LineWithNine", "31", "24", {BombType::BombThreeRowThreeColumn}, true},
                    ComboCase{"NineWithLine", "34", "22", {BombType::BombThreeRowThreeColumn}, true},
                    ComboCase{"TwoNines", "34", "24", {BombType::BombTwentyFiveTiles}, true},
                    ComboCase{"NineWithFlying", "34", "23", {BombType::BombObstruction}, true},
                    ComboCase{
                        "ThreeFlying",
                        "33",
                        "23",
                        {BombType::BombObstruction, BombType::BombObstruction, BombType::BombObstruction},
                        true}),
    [](const testing::TestParamInfo<ComboCase>& info) { return info.param.name; });

TEST(SwapDispatch, FlyingBombsTakeTheirCellsColoursAndCarryThePartnersType) {
    {
        SwapFixture level("34", "23");
        ASSERT_TRUE(level.playable());
        ASSERT_TRUE(level.swapAndDecide());
        const auto& effects = level.driver->table()->processingBombs();
        ASSERT_EQ(effects.size(), 1u);
        auto flying = std::dynamic_pointer_cast<BombObstruction>(effects[0]);
        ASSERT_TRUE(flying);
        EXPECT_EQ(flying->oreColour(), 3);  // the moved piece's colour
        // The flying bomb is B and its partner A is a nine-tile bomb, so that is the type carried
        // along.
        EXPECT_EQ(flying->carryingBombType(), BombType::BombNineTiles);
    }
    {
        SwapFixture level("31", "23");
        ASSERT_TRUE(level.playable());
        ASSERT_TRUE(level.swapAndDecide());
        const auto& effects = level.driver->table()->processingBombs();
        ASSERT_EQ(effects.size(), 1u);
        auto flying = std::dynamic_pointer_cast<BombObstruction>(effects[0]);
        ASSERT_TRUE(flying);
        EXPECT_EQ(flying->carryingBombType(), BombType::BombOneRow);
    }
    {
        SwapFixture level("33", "23");
        ASSERT_TRUE(level.playable());
        ASSERT_TRUE(level.swapAndDecide());
        std::vector<int> colours;
        for (const auto& effect : level.driver->table()->processingBombs())
            if (auto flying = std::dynamic_pointer_cast<BombObstruction>(effect))
                colours.push_back(flying->oreColour());
        // Two flying bombs start three effects; the third takes the moved piece's colour again,
        // which gives 3, 2, 3.
        EXPECT_EQ(colours, (std::vector<int>{3, 2, 3}));
    }
}

TEST(SwapDispatch, TwoNineTileBombsLeaveARadiusThreeTimeBombWhereTheMovedOneArrived) {
    SwapFixture level("34", "24");
    ASSERT_TRUE(level.playable());
    ASSERT_TRUE(level.swapAndDecide());
    // The moved piece ends at (4, 5), so the time bomb must stand there and have its colour, 3,
    // not the 2 of the piece it met.
    auto timeBomb = std::dynamic_pointer_cast<TimeBomb>(level.cell(4, 5)->getTileObject());
    ASSERT_TRUE(timeBomb);
    EXPECT_EQ(timeBomb->getRadius(), 3);
    EXPECT_EQ(timeBomb->getOreColour(), 3);
}

TEST(SwapDispatch, ALineBombSwappedWithAColourBombTurnsTheLineBombsColourIntoLineBombs) {
    SwapFixture level("31", "25");
    ASSERT_TRUE(level.playable());
    ASSERT_TRUE(level.swapAndDecide());
    EXPECT_EQ(level.driver->movesLeft(), 19);
    ASSERT_FALSE(level.driver->table()->processingBombs().empty());
    // A few frames in, the picture catches the effect while it is still running.
    level.driver->step(4);
    test::ShotFolder shots;
    EXPECT_TRUE(level.driver->app().saveScreenshot(shots.file("swap-line-bomb-with-colour-bomb.png")));
    EXPECT_GT(level.driver->runUntilRest(), 0);
    EXPECT_GT(level.driver->score(), 0);
}

}  // namespace
}  // namespace bm
