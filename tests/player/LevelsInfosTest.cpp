/*
 * Checks the star thresholds that LevelsInfos reads from a JSON table and the stars it gives for a
 * score. The table is static state shared by the tests, so SetUp() loads a good one before each
 * test, and tests of bad data then load their own over it. Lookups outside levels 1 to 180 or on
 * unusable rows give no thresholds.
 */
#include "player/LevelsInfos.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

#include "support/runtime/LogCapture.h"

namespace bm::test {
namespace {

using Thresholds = LevelsInfos::Thresholds;

// The table's shape: two entries per level 0 to 180; level L has 10 + L and 20 + L thousand points.
nlohmann::json table() {
    // The two zeros fill level 0, so level L sits at indexes 2L and 2L + 1. Level 1 gets 10 and
    // 20, level 180 gets 189 and 199.
    nlohmann::json sfs = nlohmann::json::array({0, 0});
    for (int level = 1; level <= 180; ++level) {
        sfs.push_back(10 + (level - 1));
        sfs.push_back(20 + (level - 1));
    }
    return {{"sfs", sfs}};
}

class LevelsInfosTest : public ::testing::Test {
  protected:
    void SetUp() override { LevelsInfos::loadTable(table()); }
};

TEST_F(LevelsInfosTest, ThresholdsOfOneTwoAndThreeStars) {
    EXPECT_EQ(LevelsInfos::getScoreForStarsForLevel(1), (Thresholds{1, 10000, 20000}));
    EXPECT_EQ(LevelsInfos::getScoreForStarsForLevel(180), (Thresholds{1, 189000, 199000}));
}

TEST_F(LevelsInfosTest, StarsOfAScore) {
    // Level 1 has thresholds 1, 10000 and 20000, and reaching one exactly is enough: 9999 gives
    // one star, 10000 gives two.
    const std::pair<int, int> cases[] = {{-5, 0},    {0, 0},     {1, 1},     {9999, 1},
                                         {10000, 2}, {19999, 2}, {20000, 3}, {999999, 3}};
    for (auto [score, stars] : cases)
        EXPECT_EQ(LevelsInfos::getStarForScoreAtLevel(score, 1), stars) << score;
}

TEST_F(LevelsInfosTest, OnlyLevels1To180HaveThresholds) {
    for (int level : {0, -1, 181, 1000}) {
        EXPECT_EQ(LevelsInfos::getScoreForStarsForLevel(level), std::nullopt) << level;
        EXPECT_EQ(LevelsInfos::getStarForScoreAtLevel(50000, level), 0) << level;
    }
}

TEST_F(LevelsInfosTest, UnusableRowsAreLoggedAndSkipped) {
    nlohmann::json bad = table();
    bad["sfs"][2 * 3] = "ten";  // level 3: not a number
    bad["sfs"][2 * 4 + 1] = 1;  // level 4: three stars below two
    bad["sfs"][2 * 5] = -2;     // level 5: negative
    bad["sfs"][2 * 6] = 12.5;   // level 6: a fraction of a thousand is fine
    LogCapture log;
    LevelsInfos::loadTable(bad);
    // One bad value costs its whole level, but the levels around it keep theirs.
    for (int level : {3, 4, 5})
        EXPECT_EQ(LevelsInfos::getScoreForStarsForLevel(level), std::nullopt) << level;
    EXPECT_EQ(LevelsInfos::getScoreForStarsForLevel(6), (Thresholds{1, 12500, 25000}));
    EXPECT_EQ(LevelsInfos::getScoreForStarsForLevel(2), (Thresholds{1, 11000, 21000}));
    EXPECT_EQ(log.count("level-stars: level"), 3);
}

TEST_F(LevelsInfosTest, AShortOrMissingTableLeavesTheRestWithoutThresholds) {
    nlohmann::json shortTable = table();
    // The later entries move down one place. Level 100 then reads 119 and 110, with three stars
    // below two, and level 180 finds its second entry missing.
    shortTable["sfs"].erase(2 * 100);  // ends inside level 100
    LevelsInfos::loadTable(shortTable);
    EXPECT_EQ(LevelsInfos::getScoreForStarsForLevel(99), (Thresholds{1, 108000, 118000}));
    EXPECT_EQ(LevelsInfos::getScoreForStarsForLevel(100), std::nullopt);
    EXPECT_EQ(LevelsInfos::getScoreForStarsForLevel(180), std::nullopt);

    LogCapture log;
    // Loading replaces the old table even when the new one has no usable list, so level 1 loses
    // the thresholds it had.
    LevelsInfos::loadTable(nlohmann::json{{"types", {1, 2}}});
    EXPECT_EQ(LevelsInfos::getScoreForStarsForLevel(1), std::nullopt);
    EXPECT_EQ(log.count("no \"sfs\" list"), 1);
}

}  // namespace
}  // namespace bm::test
