/*
 * Compares each easing curve with a table of reference values at five evenly spaced times, then
 * looks at the bounce curve where its pieces meet. The table drives a parameterised test, so a new
 * row becomes a new case without further code.
 */
#include "runtime/anim/Transitions.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace {

struct TransitionCase {
    std::string name;
    rt::Transition transition;
    // For easeIn, 0.015625 is 0.25 cubed; easeOut mirrors it, so its value at 0.75 is 1 - 0.015625
    // = 0.984375.
    std::array<double, 5> expected;  // at t = 0, 0.25, 0.5, 0.75, 1
};

std::ostream& operator<<(std::ostream& out, const TransitionCase& c) {
    return out << c.name;
}

// Reference values worked out from the published closed forms, independently of the code under test.
const TransitionCase transitionCases[] = {
    {"linear", rt::Transitions::linear, {0, 0.25, 0.5, 0.75, 1}},
    {"easeIn", rt::Transitions::easeIn, {0, 0.015625, 0.125, 0.421875, 1}},
    {"easeOut", rt::Transitions::easeOut, {0, 0.578125, 0.875, 0.984375, 1}},
    {"easeInOut", rt::Transitions::easeInOut, {0, 0.0625, 0.5, 0.9375, 1}},
    {"easeOutIn", rt::Transitions::easeOutIn, {0, 0.4375, 0.5, 0.5625, 1}},
    {"easeInBack", rt::Transitions::easeInBack, {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
    {"easeOutBack", rt::Transitions::easeOutBack, {0, 0.8174096875, 1.0876975, 1.0641365625, 1}},
    {"easeInOutBack", rt::Transitions::easeInOutBack, {0, -0.04384875, 0.5, 1.04384875, 1}},
    {"easeInElastic", rt::Transitions::easeInElastic, {0, -0.00552427172802, -0.015625, 0.0883883476483, 1}},
    {"easeOutElastic", rt::Transitions::easeOutElastic, {0, 0.911611652352, 1.015625, 1.00552427173, 1}},
    {"easeInOutElastic", rt::Transitions::easeInOutElastic, {0, -0.0078125, 0.5, 1.0078125, 1}},
    {"easeInBounce", rt::Transitions::easeInBounce, {0, 0.02734375, 0.234375, 0.52734375, 1}},
    {"easeOutBounce", rt::Transitions::easeOutBounce, {0, 0.47265625, 0.765625, 0.97265625, 1}},
    {"easeInOutBounce", rt::Transitions::easeInOutBounce, {0, 0.1171875, 0.5, 0.8828125, 1}},
};

class TransitionValues : public testing::TestWithParam<TransitionCase> {};

TEST_P(TransitionValues, MatchTheStandardCurveAtQuarterPoints) {
    const auto& c = GetParam();
    // Must list the same times in the same order as `expected`. Quarters are exact in binary, so
    // the inputs carry no rounding error.
    const double ts[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(c.transition(ts[i]), c.expected[i], 1e-9) << c.name << " at t = " << ts[i];
    }
}

// The row's name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Transitions, TransitionValues, testing::ValuesIn(transitionCases),
                         [](const auto& info) { return info.param.name; });

// The four-segment bounce is continuous where its segments meet; a wrong offset shows as a jump.
TEST(Transitions, OutBounceIsContinuousAtSegmentJoins) {
    for (double join : {1.0 / 2.75, 2.0 / 2.75, 2.5 / 2.75}) {
        // The two points lie 2e-9 apart. The tolerance of 1e-6 leaves room for the curve's slope
        // across that gap, but not for a step between segments.
        EXPECT_NEAR(rt::Transitions::easeOutBounce(join - 1e-9), rt::Transitions::easeOutBounce(join + 1e-9),
                    1e-6)
            << "at " << join;
    }
}

}  // namespace
