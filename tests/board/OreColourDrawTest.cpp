/*
 * Checks how Ore draws a random colour from 1 to 8 while some colours are excluded. A scripted
 * random source supplies chosen colours in turn; a draw rejects those not allowed and tries again,
 * so the result and the number of values used show which colours were refused. The excluded list
 * is static state of Ore and has to be set before the draw. Further tests cover the limits of the
 * unit range, the spread of the draws, the cap on tries and the shrinking of the excluded list.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "board/Ore.h"
#include "runtime/app/Random.h"
#include "support/game/GlobalsGuard.h"
#include "support/runtime/LogCapture.h"

namespace bm::test {
namespace {

// The random value whose draw gives this colour: int(value x 8 + 1).
double valueFor(int colour) {
    // Aims at the middle of the colour's eighth, away from rounding at its edges. Colour 3 gives
    // 2.5 / 8 = 0.3125, and 0.3125 x 8 + 1 = 3.5 is cut to 3.
    return (colour - 1 + 0.5) / 8;
}

class ColourDraw : public ::testing::Test {
  protected:
    GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    // Queues one random value per colour on the shared source, to be used up in this order.
    static void script(const std::vector<int>& colours) {
        std::vector<double> values;
        for (int colour : colours)
            values.push_back(valueFor(colour));
        rt::Random::shared().script(values);
    }
};

enum class DrawKind { Excluded, WithList, WithInclude, OtherThan };

struct DrawCase {
    const char* name;
    std::optional<std::vector<int>> excluded;
    DrawKind kind;
    std::vector<int> argument;  // the list, the include list, or the one colour to avoid
    std::vector<int> scripted;  // colours the random source gives, in order
    int expected;
    bool logsAnError;
};

// Calls the Ore function the case names. OtherThan reads the first argument with at(), so a case
// without one throws.
int draw(const DrawCase& draw) {
    switch (draw.kind) {
        case DrawKind::Excluded:
            return Ore::getRandomOreColoursWithoutExcludeColours();
        case DrawKind::WithList:
            return Ore::getRandomOreColoursWithoutExcludeColoursList(draw.argument);
        case DrawKind::WithInclude:
            return Ore::getRandomOreColoursWithoutExcludeColoursWithIncludeList(draw.argument);
        case DrawKind::OtherThan:
            return Ore::getRandomOreColourOtherThan(draw.argument.at(0));
    }
    // Zero is no colour, so it could not pass for an expected result.
    return 0;
}

// Must stay above kDrawCases, which copies it: objects in one source file are initialised in the
// order of their definitions.
const std::vector<int> kAll = {1, 2, 3, 4, 5, 6, 7, 8};

// The scripted colours show the rule at work. With 3 and 5 excluded, the script 3, 5, 3, 7 is
// refused three times and ends on 7. A given list replaces the excluded one, so 3 is allowed when
// the list is {1, 2}; an include list takes colours out of the excluded one, so {5} readmits 5 but
// not 3.
const std::vector<DrawCase> kDrawCases = {
    {"NoListSetAllowsEveryColour", std::nullopt, DrawKind::Excluded, {}, {5}, 5, false},
    {"ExcludedColoursAreDrawnAgain", std::vector<int>{3, 5}, DrawKind::Excluded, {}, {3, 5, 3, 7}, 7, false},
    {"AGivenListReplacesTheExcludedOnes",
     std::vector<int>{3, 5},
     DrawKind::WithList,
     {1, 2},
     {1, 2, 3},
     3,
     false},
    {"IncludeListReadmitsAnExcludedColour",
     std::vector<int>{3, 5},
     DrawKind::WithInclude,
     {5},
     {3, 5},
     5,
     false},
    {"IncludeListLeavesTheOthersExcluded",
     std::vector<int>{3, 5},
     DrawKind::WithInclude,
     {5},
     {3, 3, 1},
     1,
     false},
    {"OtherThanAvoidsTheColourAndTheExcluded",
     std::vector<int>{3, 5},
     DrawKind::OtherThan,
     {4},
     {4, 3, 6},
     6,
     false},
    // No colour left: one draw from all eight, logged, never a loop.
    {"EverythingExcluded", kAll, DrawKind::Excluded, {}, {6}, 6, true},
    {"EverythingInTheList", std::nullopt, DrawKind::WithList, kAll, {2}, 2, true},
    {"IncludeListOutsideTheExcludedHelpsNothing", kAll, DrawKind::WithInclude, {9}, {8}, 8, true},
    // Only the avoided colour is allowed: any other colour, logged.
    {"OnlyTheAvoidedColourAllowed",
     std::vector<int>{1, 2, 3, 5, 6, 7, 8},
     DrawKind::OtherThan,
     {4},
     {4, 2},
     2,
     true},
};

void PrintTo(const DrawCase& drawCase, std::ostream* out) {
    *out << drawCase.name;
}

class ColourDrawCases : public ColourDraw, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ColourDrawCases, DrawsTheFirstAllowedColourOfTheScript) {
    const DrawCase& drawCase = GetParam();
    LogCapture log;
    // Without a list the setter is not called at all, since an unset list and an empty one are
    // different states.
    if (drawCase.excluded) Ore::setExcludeOreColours(*drawCase.excluded);
    script(drawCase.scripted);
    EXPECT_EQ(draw(drawCase), drawCase.expected);
    // Values left over would mean that a colour was accepted too early.
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);  // one random number per try, none more
    EXPECT_EQ(log.contains("colour draw"), drawCase.logsAnError);
}

INSTANTIATE_TEST_SUITE_P(Ore, ColourDrawCases, ::testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The edges of the bands: 0.124999 x 8 + 1 is just under 2 and is cut to 1, 0.125 gives exactly 2,
// and 0.999999 stays just under 9, so it gives 8.
TEST_F(ColourDraw, TheWholeUnitRangeMapsOntoOneToEight) {
    rt::Random::shared().script({0.0, 0.124999, 0.125, 0.999999});
    EXPECT_EQ(Ore::getRandomOreColoursWithoutExcludeColours(), 1);
    EXPECT_EQ(Ore::getRandomOreColoursWithoutExcludeColours(), 1);
    EXPECT_EQ(Ore::getRandomOreColoursWithoutExcludeColours(), 2);
    EXPECT_EQ(Ore::getRandomOreColoursWithoutExcludeColours(), 8);
}

TEST_F(ColourDraw, DrawsAreUniformOverTheAllowedColours) {
    Ore::setExcludeOreColours({3, 5});
    // A fixed seed makes the counts the same on each run.
    rt::Random::shared().seed(20261226);
    std::map<int, int> counts;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i)
        ++counts[Ore::getRandomOreColoursWithoutExcludeColours()];
    ASSERT_EQ(counts.size(), 6u);
    for (auto [colour, count] : counts) {
        EXPECT_NE(colour, 3);
        EXPECT_NE(colour, 5);
        // Each of the six colours should come up about 10000 times, give or take 600. The standard
        // deviation is about 91, so an even draw stays well inside.
        EXPECT_NEAR(count, draws / 6.0, draws * 0.01) << colour;
    }
}

TEST_F(ColourDraw, ABrokenRandomSourceEndsOnTheFirstAllowedColour) {
    LogCapture log;
    Ore::setExcludeOreColours({1, 2, 3, 4, 5, 6, 7});
    // Every value is the excluded colour 3, five more than the draw may try. It must stop at
    // maxDrawTries and fall back on 8, the one allowed colour, without taking another value; hence
    // the five left over.
    script(std::vector<int>(Ore::maxDrawTries + 5, 3));
    EXPECT_EQ(Ore::getRandomOreColoursWithoutExcludeColours(), 8);
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 5u);
    EXPECT_TRUE(log.contains("colour draw"));
}

TEST_F(ColourDraw, DecreaseReadmitsTheFirstExcludedColour) {
    struct Decrease {
        std::optional<std::vector<int>> before;
        std::optional<std::vector<int>> after;
    };
    const Decrease decreases[] = {{std::vector<int>{3, 5}, std::vector<int>{5}},
                                  {std::vector<int>{5}, std::vector<int>{}},
                                  {std::vector<int>{}, std::vector<int>{}},
                                  {std::nullopt, std::nullopt}};
    for (const Decrease& decrease : decreases) {
        // The list outlives each round. Without the reset the last case, which sets no list, would
        // start from the empty one of the round before.
        Ore::resetExcludeOreColoursForTests();
        if (decrease.before) Ore::setExcludeOreColours(*decrease.before);
        Ore::decreaseExcludeOreColoursByOne();
        EXPECT_EQ(Ore::getExcludeOreColours(), decrease.after);
    }
}

}  // namespace
}  // namespace bm::test
