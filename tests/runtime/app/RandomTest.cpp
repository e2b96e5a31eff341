#include "runtime/app/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

struct RandomTest : ::testing::Test {
    rt::Random random;
};

TEST_F(RandomTest, DrawsStayInTheHalfOpenUnitIntervalAndAreUniform) {
    random.seed(7);
    constexpr int draws = 200'000;
    std::array<int, 8> colours{};  // the game's int(u * 8) draw
    double sum = 0;
    for (int i = 0; i < draws; ++i) {
        double u = random.next();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        sum += u;
        ++colours[int(u * 8)];
    }
    EXPECT_NEAR(sum / draws, 0.5, 0.005);
    for (int count : colours)
        EXPECT_NEAR(count, draws / 8, draws / 8 / 20);  // within 5%
}

TEST_F(RandomTest, SeedingReproducesASequenceAndDifferentSeedsDiffer) {
    auto take = [&](std::uint64_t seed) {
        random.seed(seed);
        std::vector<double> v;
        for (int i = 0; i < 16; ++i)
            v.push_back(random.next());
        return v;
    };
    auto first = take(42);
    EXPECT_EQ(take(42), first);
    EXPECT_NE(take(43), first);
}

TEST_F(RandomTest, ScriptedValuesComeFirstInOrderThenTheGeneratorGoesOn) {
    random.seed(1);
    double unscripted = random.next();
    random.seed(1);
    random.script({0.0, 0.5, 0.999});
    random.script({0.25});
    EXPECT_EQ(random.next(), 0.0);
    EXPECT_EQ(random.next(), 0.5);
    EXPECT_EQ(random.next(), 0.999);
    EXPECT_EQ(random.next(), 0.25);
    EXPECT_EQ(random.scriptedLeft(), 0u);
    EXPECT_EQ(random.next(), unscripted) << "scripting must not use up generator draws";
}

TEST_F(RandomTest, ScriptedValuesOutsideTheIntervalAreRefused) {
    random.script({1.0, -0.1, 0.3, std::nan(""), 2.0});
    EXPECT_EQ(random.scriptedLeft(), 1u);
    EXPECT_EQ(random.next(), 0.3);
    random.script({0.6, 0.7});
    random.clearScript();
    EXPECT_EQ(random.scriptedLeft(), 0u);
}

TEST_F(RandomTest, UnseededSourcesDoNotRepeatEachOther) {
    rt::Random a;
    rt::Random b;
    std::vector<double> va;
    std::vector<double> vb;
    for (int i = 0; i < 4; ++i) {
        va.push_back(a.next());
        vb.push_back(b.next());
    }
    EXPECT_NE(va, vb);
}

}  // namespace
