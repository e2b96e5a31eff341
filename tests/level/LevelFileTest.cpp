/*
 * Checks which level JSON is refused and what board an accepted one becomes. Both parameterised
 * suites start from a grid level, let a case's lambda edit the JSON, then hand it to a LevelDriver
 * and look at the outcome. The rejection suite expects no table and a return to the lobby. The
 * build suite runs the case's own check on the loaded scene, with scripted random draws where the
 * outcome depends on chance. One plain test calls the parser directly, for its error text and its
 * presence keys. Player and Random are reached through shared instances.
 */
#include "level/LevelFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/Ore.h"
#include "meta/LobbyScene.h"
#include "player/Player.h"
#include "runtime/app/Random.h"
#include "support/game/LevelDriver.h"
#include "support/runtime/LogCapture.h"

namespace bm {
namespace {

using nlohmann::json;
using test::cellOf;
using test::gridLevel;
using test::LevelDriver;

// Fixed colours without a ready match: the build draws no random number for them.
json fixedColourLevel(int rows, int columns, int levelType) {
    // The colour is (2r + c) % 4 + 1, so side neighbours differ by one step and vertical
    // neighbours by two, modulo 4. Row 0 runs 1, 2, 3, 4, 1 and row 1 runs 3, 4, 1, 2, 3: no two
    // touching cells in a row or column share a colour.
    json level = gridLevel(rows, columns, levelType);
    for (json& cell : level["tables"][0]["tiles"])
        cell["oc"] = (cell["r"].get<int>() * 2 + cell["c"].get<int>()) % 4 + 1;
    return level;
}

// Returns a reference into the level, so edits through it change the JSON the driver later loads.
// The level must outlive it.
json& board(json& level) {
    return level["tables"][0];
}

// ---- Rejections ----

struct Rejection {
    const char* name;
    // Edits a level in place and may replace it whole, as NotAnObject does.
    std::function<void(json&)> spoil;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages.
void PrintTo(const Rejection& r, std::ostream* os) {
    *os << r.name;
}

class LevelFileRejection : public testing::TestWithParam<Rejection> {};

// Refusal is a handled outcome: loaded() holds while the table is null, and a few frames later the
// lobby is the current scene. Energy equal to its maximum shows that the failed start costs the
// player nothing.
TEST_P(LevelFileRejection, TheWholeFileIsLoggedAndTheEnergyGoesBackOnTheWayToTheMap) {
    json level = gridLevel(9, 9);
    GetParam().spoil(level);
    // Must exist before the driver, because the level is read while the driver loads it.
    test::LogCapture log;
    LevelDriver driver(level);
    ASSERT_TRUE(driver.loaded());
    EXPECT_EQ(driver.table(), nullptr);
    driver.step(3);
    EXPECT_NE(dynamic_cast<LobbyScene*>(driver.director().currentScene().get()), nullptr);
    EXPECT_TRUE(log.contains("the level file is invalid")) << log.text();
    EXPECT_EQ(Player::singleton()->energy(), Player::singleton()->maxEnergy());
}

const Rejection rejections[] = {
    {"NotAnObject",
     [](json& l) {
         l = json::array({1, 2});
     }},
    {"MissingLevelType", [](json& l) { l.erase("lt"); }},
    {"MissingMoves", [](json& l) { l.erase("lm"); }},
    {"MissingTables", [](json& l) { l.erase("tables"); }},
    {"MissingExcludedColours", [](json& l) { board(l).erase("eoc"); }},
    {"ColourHuntWithoutItsColour", [](json& l) { l.erase("njc"); }},
    {"MovesOfTheWrongType", [](json& l) { l["lm"] = "twenty"; }},
    {"TilesNotAList", [](json& l) { board(l)["tiles"] = json::object(); }},
    {"RowBeyondTheBoard", [](json& l) { cellOf(l, 0, 0)["r"] = 64; }},
    {"NegativeColumn", [](json& l) { cellOf(l, 0, 0)["c"] = -1; }},
    {"TotemOverAHole",
     [](json& l) {
         // Rows of the 9 x 9 grid run from 0 to 8, so row 9 has no cell. json::array is spelled
         // out because nlohmann reads a braced list made up of string-led pairs as an object.
         board(l)["totems"] = json::array({{{"r", 9}, {"c", 3}}});
     }},
    {"BoxOverAHole",
     [](json& l) {
         // The box sits at row 0 and reaches downwards, so the board's bottom edge is what it
         // crosses.
         l["lt"] = 2;
         board(l)["tboxes"] = json::array({{{"sz", 1}, {"r", 0}, {"c", 0}}});  // two tall: row -1 is off
     }},
    {"TreasureHuntWithoutBoxes", [](json& l) { l["lt"] = 2; }},
    {"OutOrderCycle",
     [](json& l) {
         cellOf(l, 4, 4)["oo"] = {0};
         cellOf(l, 5, 4)["oo"] = {4};
     }},
};

INSTANTIATE_TEST_SUITE_P(LevelFile, LevelFileRejection, testing::ValuesIn(rejections),
                         [](const auto& info) { return std::string(info.param.name); });

// The message must carry both the path into the tiles list and the offending value, here 70, so
// that a level author can find the cell. The second half parses a sound level in which two keys
// hold 0 and null.
TEST(LevelFile, ParseNamesTheFaultyKey) {
    std::string error;
    json level = gridLevel(9, 9);
    cellOf(level, 2, 3)["r"] = 70;
    EXPECT_FALSE(LevelFile::parse(level, error));
    EXPECT_NE(error.find("tiles["), std::string::npos) << error;
    EXPECT_NE(error.find(".r 70"), std::string::npos) << error;

    level = gridLevel(9, 9);
    level["nsg"] = 0;
    board(level)["bf"] = nullptr;
    auto file = LevelFile::parse(level, error);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->startsWithRefill);  // presence counts, whatever the value
    EXPECT_TRUE(file->blueFire);
    EXPECT_EQ(file->limitMoves, 20);
    EXPECT_EQ(file->subLevelType, 1);
}

// ---- Built boards ----

struct BuiltCase {
    const char* name;
    int rows;
    int columns;
    int levelType;
    // Runs on the JSON before the driver is built; check runs once the table is known to exist.
    std::function<void(json&)> write;
    std::function<void(LevelDriver&)> check;
    // Random numbers the build is to take, in order. Every one must be used up by the time loading
    // ends, so a case lists exactly as many as its build draws. The default lets the other cases
    // leave it out.
    std::vector<double> draws{};
};

void PrintTo(const BuiltCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelFileBuild : public testing::TestWithParam<BuiltCase> {};

TEST_P(LevelFileBuild, BuildsTheBoardTheFileDescribes) {
    const BuiltCase& c = GetParam();
    json level = fixedColourLevel(c.rows, c.columns, c.levelType);
    c.write(level);
    LevelDriver driver(level, {.draws = c.draws});
    ASSERT_TRUE(driver.loaded());
    // The build took the scripted draws: none is left for the frames.
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
    ASSERT_NE(driver.table(), nullptr);
    c.check(driver);
}

auto tileAt(LevelDriver& d, int r, int c) {
    return d.table()->getTileAtRowColumn(r, c);
}

// Null when the cell is empty or holds something other than an ore. Most checks dereference the
// result at once, so use it on cells known to hold an ore.
std::shared_ptr<Ore> oreAt(LevelDriver& d, int r, int c) {
    return std::dynamic_pointer_cast<Ore>(tileAt(d, r, c)->getTileObject());
}

std::vector<BuiltCase> builtCases() {
    return {
        {"PresenceKeysWithValueZero", 9, 9, 8,
         [](json& l) {
             // Zero is written on purpose: a parser that tested the value instead of the key's
             // presence would drop these features.
             board(l)["bf"] = 0;
             cellOf(l, 4, 4)["wp"] = 0;
             cellOf(l, 4, 4).erase("tob");
             cellOf(l, 0, 1)["fl"] = 0;
             cellOf(l, 0, 2)["fll"] = 0;
             cellOf(l, 1, 1)["wo"] = 0;
             cellOf(l, 1, 2)["tl"] = 0;
             cellOf(l, 0, 3)["wl"] = 0;
             cellOf(l, 2, 2)["ar"] = 0;
         },
         [](LevelDriver& d) {
             EXPECT_TRUE(d.table()->canHaveBlueFire());
             EXPECT_TRUE(tileAt(d, 4, 4)->isWarpNode());
             EXPECT_TRUE(tileAt(d, 0, 1)->isFinishLine());
             EXPECT_TRUE(tileAt(d, 0, 2)->isFallingLine());
             EXPECT_TRUE(oreAt(d, 1, 1)->isWaterOre());
             EXPECT_FALSE(tileAt(d, 1, 2)->canBeSelected());  // locked
             EXPECT_TRUE(tileAt(d, 0, 3)->isFlooded());
             EXPECT_TRUE(tileAt(d, 2, 2)->hasAura());
         }},
        {"ColoursOutsideOneToEightAreDrawnOutsideTheExcludedOnes", 9, 9, 8,
         [](json& l) {
             // Leaves 6, 7 and 8 as the colours that may be drawn. The cells alternate between 0
             // and 9, the values just outside either end of 1 to 8.
             board(l)["eoc"] = {1, 2, 3, 4, 5};
             for (json& cell : board(l)["tiles"])
                 cell["oc"] = (cell["r"].get<int>() + cell["c"].get<int>()) % 2 == 0 ? 0 : 9;
         },
         [](LevelDriver& d) {
             for (const auto& tile : d.table()->tiles()) {
                 auto ore = std::dynamic_pointer_cast<Ore>(tile->getTileObject());
                 // A failed ASSERT returns from this lambda alone, which is enough to keep the
                 // lines below from dereferencing null.
                 ASSERT_NE(ore, nullptr);
                 EXPECT_GE(ore->oreColour(), 6);
                 EXPECT_LE(ore->oreColour(), 8);
             }
         }},
        {"WaterOreThenBombIsABombWithoutWater", 9, 9, 8,
         [](json& l) {
             // Both keys are on the same cell, and the bomb wins: the ore ends up without water.
             cellOf(l, 3, 3)["wo"] = 1;
             cellOf(l, 3, 3)["bt"] = 1;
         },
         [](LevelDriver& d) {
             EXPECT_FALSE(oreAt(d, 3, 3)->isWaterOre());
             EXPECT_EQ(oreAt(d, 3, 3)->getBombType(), BombType::BombOneRow);
         }},
        {"NoAlternativeSetsUseTheBoxes", 9, 9, 2,
         [](json& l) {
             board(l)["ntboxes"] = 0;
             board(l)["tboxes"] =
                 json::array({{{"sz", 1}, {"r", 8}, {"c", 0}}, {{"sz", 1}, {"r", 8}, {"c", 2}}});
             // A decoy of one box: if it were used, the counter would read 0/1.
             board(l)["tboxes1"] = json::array({{{"sz", 1}, {"r", 8}, {"c", 4}}});
         },
         [](LevelDriver& d) {
             EXPECT_EQ(d.table()->getNumberOfRemainingTBoxes(), 2);
             EXPECT_EQ(d.counter(), "0/2");
         }},
        {"ThreeAlternativeSetsDrawTheSecond",
         9,
         9,
         2,
         [](json& l) {
             board(l)["ntboxes"] = 3;
             // The four lists hold 4, 1, 2 and 3 boxes, so the total in the counter tells which
             // list was built. The draw 0.5 falls in the middle third of the range, hence the
             // second set and 0/2.
             auto boxesAt = [](int count) {
                 json list = json::array();
                 for (int i = 0; i < count; ++i)
                     list.push_back({{"sz", 1}, {"r", 8}, {"c", 2 * i}});
                 return list;
             };
             board(l)["tboxes"] = boxesAt(4);
             board(l)["tboxes1"] = boxesAt(1);
             board(l)["tboxes2"] = boxesAt(2);
             board(l)["tboxes3"] = boxesAt(3);
         },
         [](LevelDriver& d) { EXPECT_EQ(d.counter(), "0/2"); },
         {0.5}},
        {"ThreeAlternativeSetsTopDrawIsTheThird",
         9,
         9,
         2,
         [](json& l) {
             board(l)["ntboxes"] = 3;
             // List k holds k boxes. The draw 0.999 lies just below the top of the range and must
             // still pick set 3, not run past it.
             for (int k = 1; k <= 3; ++k) {
                 json list = json::array();
                 for (int i = 0; i < k; ++i)
                     list.push_back({{"sz", 1}, {"r", 8}, {"c", 2 * i}});
                 board(l)["tboxes" + std::to_string(k)] = list;
             }
         },
         [](LevelDriver& d) { EXPECT_EQ(d.counter(), "0/3"); },
         {0.999}},
        {"ASevenBySevenBoardIsCentredInTheWindow", 7, 7, 8, [](json&) {},
         [](LevelDriver& d) {
             // The window is nine cells wide and high, so a board of seven starts at (7 - 9) / 2 =
             // -1, with one empty row or column on each side.
             EXPECT_EQ(d.table()->getFocusingRow(), -1);
             EXPECT_EQ(d.table()->getFocusingColumn(), -1);
             EXPECT_DOUBLE_EQ(d.table()->x(), d.scene()->tableXAtColumn(-1));
             EXPECT_DOUBLE_EQ(d.table()->y(), d.scene()->tableYAtRow(-1));
         }},
        {"WaterRiseCountsTheDryRows", 9, 9, 1,
         [](json& l) {
             // Floods rows 0 and 1, leaving 9 - 2 = 7 dry rows as the goal.
             for (json& cell : board(l)["tiles"])
                 if (cell["r"].get<int>() < 2) cell["wl"] = 1;
         },
         [](LevelDriver& d) { EXPECT_EQ(d.counter(), "0/7"); }},
        {"AuraGrowthStartsAtTheLitCells", 9, 9, 6,
         [](json& l) {
             // The goal is ten lit cells; the three lit below count from the start, giving 3/10.
             l["nra"] = 10;
             for (int c = 0; c < 3; ++c)
                 cellOf(l, 0, c)["ar"] = 1;
         },
         [](LevelDriver& d) { EXPECT_EQ(d.counter(), "3/10"); }},
        {"FireOutCountsDown", 9, 9, 4,
         [](json& l) {
             for (int c = 0; c < 5; ++c)
                 cellOf(l, 0, c)["ft"] = 1;
         },
         [](LevelDriver& d) {
             // This counter shows only what remains, without a goal after a slash.
             EXPECT_EQ(d.counter(), "5");
             EXPECT_FALSE(d.scene()->ingameUI()->isClosed());
         }},
        {"RefillAtStartFillsTheEmptyCells", 9, 9, 8,
         [](json& l) {
             l["nsg"] = 0;
             // Row 8 is the top row, so no piece above can drop into the gaps; only new ones can
             // fill them.
             for (int c = 0; c < 9; ++c)
                 cellOf(l, 8, c).erase("tob");
         },
         [](LevelDriver& d) {
             EXPECT_TRUE(d.scene()->animatingFalling());
             // 90 frames, three seconds at 30 frames a second, give the falling time to end.
             d.step(90);
             EXPECT_FALSE(d.scene()->animatingFalling());
             for (int c = 0; c < 9; ++c)
                 EXPECT_NE(tileAt(d, 8, c)->getTileObject(), nullptr);
         }},
        {"FocusPointsStartAtTheLastPoint", 12, 12, 8,
         [](json& l) {
             board(l)["focuses"] = json::array({{{"r", 0}, {"c", 0}}, {{"r", 3}, {"c", 2}}});
         },
         [](LevelDriver& d) {
             // The focus is the window's bottom-left cell. Row 3 is the highest that still fills
             // nine rows of a 12-row board: 3 to 11.
             EXPECT_EQ(d.table()->getFocusingRow(), 3);
             EXPECT_EQ(d.table()->getFocusingColumn(), 2);
             EXPECT_DOUBLE_EQ(d.table()->x(), d.scene()->tableXAtColumn(2));
             EXPECT_DOUBLE_EQ(d.table()->y(), d.scene()->tableYAtRow(3));
         }},
    };
}

INSTANTIATE_TEST_SUITE_P(LevelFile, LevelFileBuild, testing::ValuesIn(builtCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm
