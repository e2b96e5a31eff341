// The level tool's output: the tables' facts, the committed files as the tool writes them, and every
// level read and built as the game does.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "board/LayeredBoard.h"
#include "board/LevelCellReader.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Totem.h"
#include "level/LevelFile.h"
#include "support/runtime/LogCapture.h"
#include "tools/levels/Design.h"
#include "tools/levels/LevelTables.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Everything below is resolved against this folder, the json tables as well as the levels folder,
// so the tests don't depend on the working directory.
const fs::path g3 = BM_LEVELS_G3_SOURCE;

// Binary mode keeps line endings as they are on disk, which the byte-for-byte comparison needs. A
// file that can't be opened gives an empty string rather than an error.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parsing runs with exceptions off, so a missing or malformed file comes back as a discarded
// value. The key lookup the callers do next then throws, and the test fails there.
json readJson(const std::string& path) {
    return json::parse(readText(g3 / path), nullptr, false);
}

// ---- The tables ----

TEST(LevelTables, TypesAreUsedAsOften_AndFirstWhereTheLessonsTeachThem) {
    // Element 0 is a filler that lets the level number serve as the index, hence 181 entries for
    // 180 levels.
    const json types = readJson("json/level-types-v0008.json")["types"];
    ASSERT_EQ(types.size(), 181u);
    EXPECT_EQ(types[0], 0);
    std::map<int, int> counts;
    std::map<int, int> first;
    for (int level = 1; level <= 180; ++level) {
        const int type = types[level];
        ++counts[type];
        // emplace leaves an existing key alone, so the map keeps the lowest level at which a type
        // occurs.
        first.emplace(type, level);
    }
    // The counts add up to 180, so a level moved from one type to another changes two of them.
    EXPECT_EQ(counts,
              (std::map<int, int>{{1, 21}, {2, 23}, {3, 23}, {4, 25}, {5, 30}, {6, 26}, {7, 13}, {8, 19}}));
    // Apart from type 8, which opens the game, these first levels are the same seven that
    // EachMechanicComesAloneOnItsLessonLevel checks. Moving a lesson means changing both lists.
    EXPECT_EQ(first,
              (std::map<int, int>{{8, 1}, {6, 6}, {1, 9}, {5, 16}, {3, 31}, {2, 46}, {4, 76}, {7, 121}}));
}

TEST(LevelTables, StarsHoldTheFixedPairsAndStayInRange) {
    const json sfs = readJson("json/level-stars-v0015.json")["sfs"];
    ASSERT_EQ(sfs.size(), 362u);
    // The array is flat, two numbers per level: level 4 has its two-star score at index 8 and its
    // three-star score at 9. With the filler pair for level 0 that makes 2 * 181 = 362.
    auto pair = [&](int level) { return std::pair<int, int>{sfs[2 * level], sfs[2 * level + 1]}; };
    EXPECT_EQ(pair(0), (std::pair{0, 0}));
    EXPECT_EQ(pair(1), (std::pair{10, 20}));
    EXPECT_EQ(pair(4), (std::pair{30, 100}));
    EXPECT_EQ(pair(180), (std::pair{120, 240}));
    for (int level = 1; level <= 180; ++level) {
        auto [two, three] = pair(level);
        EXPECT_TRUE(two >= 10 && two <= 200) << "level " << level << " two stars " << two;
        EXPECT_TRUE(three >= 20 && three <= 1000) << "level " << level << " three stars " << three;
        EXPECT_LT(two, three) << "level " << level;
    }
}

TEST(LevelTables, ARowsCalibratedStarsReplaceTheRuleButNotTheFixedPairs) {
    // Pairs follow the order of the rows, not their level numbers: after one leading pair, the row
    // for level 2 fills indices 2 and 3, level 3 fills 4 and 5, and level 4 fills 6 and 7, eight
    // numbers in all. The fixed pair is still chosen by the row's own level number, which is why
    // the last row gets 30 and 100 despite its s2 and s3.
    const json sfs =
        levels::starsTable({levels::parseRow("2 8 sq7 20 5 s2=40 s3=90"), levels::parseRow("3 8 sq7 20 5"),
                            levels::parseRow("4 8 sq7 20 5 s2=40 s3=90")})["sfs"];
    ASSERT_EQ(sfs.size(), 8u);
    EXPECT_EQ(sfs[2], 40);
    EXPECT_EQ(sfs[3], 90);
    EXPECT_NE(sfs[4], 40) << "no calibration: the rule";
    EXPECT_EQ(sfs[6], 30) << "level 4 keeps its pair";
    EXPECT_EQ(sfs[7], 100);
}

TEST(LevelTables, VersionsAreFourDigitsAndNameEveryLevelFile) {
    const json versions = readJson("json/level-versions.json")["versions"];
    ASSERT_EQ(versions.size(), 181u);
    EXPECT_EQ(versions[0], "0");
    EXPECT_EQ(versions[1], "0012");
    EXPECT_EQ(versions[2], "0015");
    int firstReleases = 0;
    const std::regex fourDigits("[0-9]{4}");
    for (int level = 1; level <= 180; ++level) {
        // Element 0 is "0" and would fail the four-digit pattern, so the loop starts at 1.
        // regex_match has to cover the whole string, so a fifth digit fails too.
        const std::string version = versions[level];
        EXPECT_TRUE(std::regex_match(version, fourDigits)) << "level " << level << ": " << version;
        if (version == "0001") ++firstReleases;
        // The version from the table becomes part of the file name, so raising a version without
        // renaming the level file fails here.
        EXPECT_TRUE(fs::exists(g3 / "levels" / ("level-" + std::to_string(level) + "-v" + version + ".lvl")))
            << "level " << level;
    }
    // The other 59 levels carry a later version, levels 1 and 2 among them. Raising a level from
    // "0001" lowers this count.
    EXPECT_EQ(firstReleases, 121);
}

// ---- The tool ----

TEST(LevelTool, WritesTheCommittedFilesByteForByte) {
    std::set<std::string> written;
    for (const auto& file : levels::outputFiles(levels::designTable())) {
        written.insert(file.path);
        // The comparison sits inside EXPECT_TRUE so that a mismatch prints the path and not two
        // whole files.
        EXPECT_TRUE(readText(g3 / file.path) == file.text)
            << file.path << " differs from what the tool writes";
    }
    // This is the opposite direction: a file left in the levels folder under an old version, which
    // the tool no longer writes, is reported.
    for (const auto& entry : fs::directory_iterator(g3 / "levels"))
        EXPECT_TRUE(written.count("levels/" + entry.path().filename().string()))
            << entry.path() << " is stale";
}

// A row can be refused at two stages. Missing fields and a value that isn't a number fail in
// parseRow, while an unknown shape parses and is refused when the output is made.
TEST(LevelTool, ABadRowIsRefused) {
    EXPECT_THROW(levels::parseRow("12 8 sq7"), std::invalid_argument);
    EXPECT_THROW(levels::parseRow("12 8 sq7 20 5 lock=many"), std::invalid_argument);
    levels::DesignRow unknownShape = levels::parseRow("12 8 moon 20 5");
    EXPECT_THROW(levels::outputFiles({unknownShape}), std::invalid_argument);
}

TEST(LevelTool, EachMechanicComesAloneOnItsLessonLevel) {
    // The level whose lesson brings a new level type holds nothing else that is new.
    for (int level : {6, 9, 16, 31, 46, 76, 121}) {
        // The table is ordered by level from 1, so level 6 is at index 5.
        const auto& row = levels::designTable()[static_cast<std::size_t>(level - 1)];
        for (const char* blocker : {"lock", "coal", "shell", "crystal"})
            EXPECT_EQ(row.item(blocker), 0) << "level " << level << " has " << blocker;
    }
}

// ---- Every level built as the game builds it ----

class LevelFiles : public bm::test::LayeredBoard, public testing::WithParamInterface<int> {
  protected:
    // The excluded ore colours are reset through a static call, not through the fixture, so one
    // level's setting would otherwise carry over into the next test of the same process.
    void TearDown() override {
        bm::Ore::resetExcludeOreColoursForTests();
        LayeredBoard::TearDown();
    }
};

// A null tile, an empty tile and a tile holding something other than ore all give false, so
// callers can pass a neighbour without checking it first.
bool holdsJewel(const std::shared_ptr<bm::Tile>& tile) {
    return tile && std::dynamic_pointer_cast<bm::Ore>(tile->getTileObject()) != nullptr;
}

TEST_P(LevelFiles, BuildsWithoutAProblem_WithoutMatches_WithAMove_AndItsGoalsInReach) {
    const int level = GetParam();
    const std::string version = readJson("json/level-versions.json")["versions"][level];
    const json object =
        json::parse(readText(g3 / "levels" / ("level-" + std::to_string(level) + "-v" + version + ".lvl")),
                    nullptr, false);
    ASSERT_FALSE(object.is_discarded());

    // The capture starts before parsing, so a message logged by the parse, the fill or the box
    // placement makes the check below fail.
    bm::test::LogCapture log;
    std::string error;
    auto file = bm::LevelFile::parse(object, error);
    ASSERT_TRUE(file) << error;
    auto table = std::make_shared<bm::Table>(std::make_shared<rt::Sprite>(), std::make_shared<rt::Sprite>());
    // The drop-cycle check is part of the build.
    auto problem = file->fillBoard(*table, table, {});
    ASSERT_FALSE(problem) << *problem;
    // Boxes are placed in a step of their own that needs the filled board, and at least one must
    // end up on it.
    if (file->levelType == 2) {
        problem = file->placeBoxes(*table);
        ASSERT_FALSE(problem) << *problem;
        EXPECT_GT(table->getNumberOfRemainingTBoxes(), 0);
    }
    EXPECT_TRUE(log.empty()) << log.text();
    EXPECT_LE(table->getNumberOfRows(), 9);

    // The start board must hold no ready match, so each tile is tested for both match types, 1 for
    // a line and 2 for a square.
    for (const auto& tile : table->tiles()) {
        EXPECT_FALSE(table->hasMatchTypeAtTile(tile, 1))
            << "a line at " << tile->getRow() << "," << tile->getColumn();
        EXPECT_FALSE(table->hasMatchTypeAtTile(tile, 2))
            << "a square at " << tile->getRow() << "," << tile->getColumn();
    }
    table->setFocusingRow(0);
    table->setFocusingColumn(0);
    EXPECT_TRUE(table->areThereAnyPossibleMoves());

    // Fire, lightning and magitek lie next to a jewel that a match can take.
    for (const auto& tile : table->tiles()) {
        if (!tile->isOnFire() && !tile->isOnLightning() && !tile->isMagiteked()) continue;
        const int r = tile->getRow();
        const int c = tile->getColumn();
        // The tile itself or one of its four side neighbours must hold a jewel; diagonal
        // neighbours don't count. At the border this asks for rows or columns outside the board,
        // such as row -1.
        const bool reached = holdsJewel(tile) || holdsJewel(table->getTileAtRowColumn(r + 1, c)) ||
                             holdsJewel(table->getTileAtRowColumn(r - 1, c)) ||
                             holdsJewel(table->getTileAtRowColumn(r, c + 1)) ||
                             holdsJewel(table->getTileAtRowColumn(r, c - 1));
        EXPECT_TRUE(reached) << "nothing reaches " << r << "," << c;
    }
    // Each totem falls down an unbroken column onto a finish line.
    for (const auto& totem : table->totems()) {
        auto owner = totem->getOwnerTile();
        ASSERT_TRUE(owner);
        // Row 0 is the bottom. The walk includes it and asserts each tile, so the finish line
        // check below can use the tile at row 0 without a null test.
        for (int r = owner->getRow(); r >= 0; --r)
            ASSERT_TRUE(table->getTileAtRowColumn(r, owner->getColumn())) << "a gap below a totem";
        EXPECT_TRUE(table->getTileAtRowColumn(0, owner->getColumn())->isFinishLine());
    }
    // A crown slides into other columns on its way down: wherever it comes to lie lowest, it is collected.
    if (!table->totems().empty()) {
        // Each column is scanned upwards from row 0 to its first existing tile. A column without
        // tiles passes.
        for (int c = 0; c < table->getNumberOfColumns(); ++c) {
            for (int r = 0; r < table->getNumberOfRows(); ++r) {
                auto lowest = table->getTileAtRowColumn(r, c);
                if (!lowest) continue;
                EXPECT_TRUE(lowest->isFinishLine()) << "no finish line under column " << c;
                break;
            }
        }
    }
    const auto [goal, countsUp] = file->objective(*table);
    EXPECT_GT(goal, 0) << "level " << level << " has nothing to do";
}

// The end of the range is exclusive, so this runs levels 1 to 180.
INSTANTIATE_TEST_SUITE_P(AllLevels, LevelFiles, testing::Range(1, 181),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
