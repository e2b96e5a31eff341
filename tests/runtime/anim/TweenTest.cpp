/*
 * Tests a tween by advancing it directly, without a juggler, so each case controls exactly which
 * seconds arrive. A tween waits out its delay, reads the start values, and then writes
 * interpolated values to its target through getters and setters, pass after pass, until the last
 * one completes it. Much of the code checks that the outcome does not depend on how time is cut
 * up: small steps, one large step and whole frames must agree. The rest covers callbacks, zero
 * durations, targets that disappear and rejected input.
 */
#include "runtime/anim/Tween.h"

#include "AnimTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using animtest::LogCapture;
using animtest::Node;
using animtest::xOf;

// The tween is on no clock: it moves only when the test advances it, and the caller's pointer
// keeps it alive.
std::shared_ptr<rt::Tween> tweenX(const std::shared_ptr<Node>& node, double duration, double end,
                                  rt::Transition transition = rt::Transitions::linear) {
    auto tween = std::make_shared<rt::Tween>(node, duration, transition);
    tween->animate(xOf(node), end);
    return tween;
}

// Steps of `step` seconds until `total`, the last one shortened to land on it.
void advanceInSteps(rt::Tween& tween, double total, double step) {
    double done = 0.0;
    while (done < total - 1e-9) {  // no stray sliver of a step from rounding
        // For a total of 1.25 s in steps of 1/30 s this gives 37 full steps and a last one of 1/60
        // s.
        double dt = std::min(step, total - done);
        tween.advanceTime(dt);
        done += dt;
    }
}

TEST(Tween, StartValueIsReadWhenTheDelayEnds) {
    auto node = std::make_shared<Node>();
    auto tween = tweenX(node, 1.0, 100.0);
    double xAtStart = -1.0;
    tween->setDelay(0.5).setOnStart([&] { xAtStart = node->x; });

    tween->advanceTime(0.3);
    EXPECT_FALSE(tween->isStarted());
    EXPECT_EQ(node->x, 0.0);
    node->x = 40.0;  // moved during the delay: the tween must start from here
    // Ends the delay exactly, with no time left over. The tween starts and reads x as 40 but has
    // not moved yet.
    tween->advanceTime(0.2);
    EXPECT_TRUE(tween->isStarted());
    EXPECT_EQ(xAtStart, 40.0);
    EXPECT_DOUBLE_EQ(node->x, 40.0);
    tween->advanceTime(0.5);
    // Halfway from the start value read after the delay: 40 + (100 - 40) * 0.5 = 70.
    EXPECT_DOUBLE_EQ(node->x, 70.0);
    tween->advanceTime(0.5);
    EXPECT_EQ(node->x, 100.0);
    EXPECT_TRUE(tween->isComplete());
}

TEST(Tween, TimeLeftOverAfterTheDelayMovesTheTweenAtOnce) {
    auto node = std::make_shared<Node>();
    auto tween = tweenX(node, 1.0, 10.0);
    tween->setDelay(0.25);
    // The delay uses up 0.25 s and the remaining 0.5 s moves x halfway within the same advance.
    tween->advanceTime(0.75);
    EXPECT_DOUBLE_EQ(node->x, 5.0);
}

struct RepeatCase {
    std::string name;
    // The total number of passes, not of extra ones; 0 means endless.
    int repeatCount;
    // Makes every second pass run back to the start value. At 7.25 s the eighth pass is a quarter
    // done and running back, so x is 7.5.
    bool reverse;
    double total;
    // Exactly at a pass end, x holds the value that pass ended on, not the start of the next one.
    // A forward tween at 2.0 s therefore shows 10, not 0.
    double expectedX;
    bool complete;
};

std::ostream& operator<<(std::ostream& out, const RepeatCase& c) {
    return out << c.name;
}

// A linear tween of x from 0 to 10 over 1 s.
const RepeatCase repeatCases[] = {
    {"OncePartway", 1, false, 0.5, 5.0, false},
    {"OnceEnds", 1, false, 1.0, 10.0, true},
    {"OnceOverrunClamped", 1, false, 3.0, 10.0, true},
    {"ThreeSecondPass", 3, false, 1.5, 5.0, false},
    {"ThreeThirdPass", 3, false, 2.25, 2.5, false},
    {"ThreeEnds", 3, false, 3.0, 10.0, true},
    {"ReverseSecondPassRunsBack", 2, true, 1.25, 7.5, false},
    {"ReverseTwoEndsAtStart", 2, true, 2.0, 0.0, true},
    {"ReverseTwoOverrun", 2, true, 5.0, 0.0, true},
    {"ReverseThreeThirdPassForward", 3, true, 2.25, 2.5, false},
    {"ReverseThreeEndsAtEnd", 3, true, 3.0, 10.0, true},
    {"EndlessReverseOddPass", 0, true, 7.25, 7.5, false},
    {"EndlessReverseEvenPass", 0, true, 100.5, 5.0, false},
    {"EndlessForward", 0, false, 41.75, 7.5, false},
    {"EndlessForwardExactlyAtAPassEnd", 0, false, 2.0, 10.0, false},
    {"FourForwardExactlyAtAPassEnd", 4, false, 3.0, 10.0, false},
};

class TweenRepeat : public testing::TestWithParam<RepeatCase> {};

TEST_P(TweenRepeat, ReachesTheSameStateInSmallStepsAndInOneLargeStep) {
    const auto& c = GetParam();
    // The last entry makes the whole time a single advance, which has to cross all its pass ends
    // by itself.
    for (double step : {0.05, 1.0 / 30.0, c.total}) {
        auto node = std::make_shared<Node>();
        auto tween = tweenX(node, 1.0, 10.0);
        tween->setRepeatCount(c.repeatCount).setReverse(c.reverse);
        advanceInSteps(*tween, c.total, step);
        EXPECT_NEAR(node->x, c.expectedX, 1e-6) << "step " << step;
        EXPECT_EQ(tween->isComplete(), c.complete) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenRepeat, testing::ValuesIn(repeatCases),
                         [](const auto& info) { return info.param.name; });

// The backward pass is the forward pass played from its end: easeIn out, the mirrored easeIn back.
TEST(Tween, ReversedPassPlaysTheSameCurveBackwards) {
    auto node = std::make_shared<Node>();
    auto tween = tweenX(node, 1.0, 10.0, rt::Transitions::easeIn);
    tween->setRepeatCount(2).setReverse(true);
    tween->advanceTime(0.75);
    const double forwardAtThreeQuarters = node->x;
    // The first 0.25 s finishes the forward pass and the rest goes into the backward one. That
    // reads the curve at 0.75 again, so x returns to 10 * 0.75 cubed = 4.21875.
    tween->advanceTime(0.5);  // a quarter into the backward pass
    EXPECT_DOUBLE_EQ(forwardAtThreeQuarters, 4.21875);
    EXPECT_DOUBLE_EQ(node->x, forwardAtThreeQuarters);
}

TEST(Tween, CurvedRepeatsGiveTheSameValueInAnyStepSize) {
    // With passes of 0.6 s, 0.3 is the middle of the first pass and 3.999 lies 0.399 s into the
    // seventh. This checks that the error of many small steps does not build up over passes.
    for (double total : {0.3, 1.7, 2.55, 3.999}) {
        auto fine = std::make_shared<Node>();
        auto coarse = std::make_shared<Node>();
        auto fineTween = tweenX(fine, 0.6, 50.0, rt::Transitions::easeInOutBack);
        auto coarseTween = tweenX(coarse, 0.6, 50.0, rt::Transitions::easeInOutBack);
        fineTween->setRepeatCount(0).setReverse(true);
        coarseTween->setRepeatCount(0).setReverse(true);
        advanceInSteps(*fineTween, total, 0.01);
        coarseTween->advanceTime(total);
        EXPECT_NEAR(fine->x, coarse->x, 1e-6) << "after " << total << " s";
    }
}

TEST(Tween, CallbacksRunOnceAtStartAndCompletionAroundTheUpdates) {
    auto node = std::make_shared<Node>();
    node->x = 2.0;
    auto tween = tweenX(node, 0.5, 10.0);
    std::vector<std::string> events;
    tween->setRepeatCount(3)
        .setReverse(true)
        .setOnStart([&] { events.push_back("start x=" + std::to_string(node->x)); })
        .setOnUpdate([&] { events.push_back("update"); })
        .setOnComplete([&] { events.push_back("complete x=" + std::to_string(node->x)); });
    // Three passes of 0.5 s end at 1.5 s. The time after that must add no events, or the
    // completion would not be the last one.
    advanceInSteps(*tween, 2.0, 0.1);

    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), "start x=" + std::to_string(2.0));
    EXPECT_EQ(events.back(), "complete x=" + std::to_string(10.0));
    // The start and the completion account for two events, so all the others have to be updates.
    // Pass ends in between must not start or complete anything.
    EXPECT_EQ(std::count(events.begin(), events.end(), "update"), static_cast<long>(events.size()) - 2);
}

TEST(Tween, ZeroDurationCompletesOnTheNextAdvanceWithTheEndValue) {
    auto node = std::make_shared<Node>();
    auto tween = tweenX(node, 0.0, 10.0);
    bool completed = false;
    tween->setOnComplete([&] { completed = true; });
    // An advance of no time is enough, because a duration of 0 has nothing to wait for.
    tween->advanceTime(0.0);
    EXPECT_EQ(node->x, 10.0);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(tween->isComplete());
}

TEST(Tween, ZeroDurationRepeatsFinishInOneAdvanceOrAlternatePerAdvanceWhenEndless) {
    auto node = std::make_shared<Node>();
    auto finite = tweenX(node, 0.0, 10.0);
    finite->setRepeatCount(4).setReverse(true);
    finite->advanceTime(1.0 / 30.0);
    EXPECT_TRUE(finite->isComplete());
    EXPECT_EQ(node->x, 0.0);  // an even number of passes ends where it began

    auto endless = tweenX(node, 0.0, 10.0);
    endless->setRepeatCount(0).setReverse(true);
    std::vector<double> seen;
    for (int i = 0; i < 4; ++i) {
        // An endless tween without duration could never use up its time, so each advance plays one
        // pass and x flips between the two ends.
        endless->advanceTime(1.0 / 30.0);
        seen.push_back(node->x);
    }
    EXPECT_EQ(seen, (std::vector<double>{10.0, 0.0, 10.0, 0.0}));
    EXPECT_FALSE(endless->isComplete());
}

// Logic is timed in frames: k steps of 1/30 s must reach exactly k/30 s despite rounding.
TEST(Tween, DelayAndDurationCountedInFramesEndOnTheirFrame) {
    const double frame = 1.0 / 30.0;
    for (int delayFrames : {0, 1, 4, 20}) {
        for (int durationFrames = 1; durationFrames <= 60; ++durationFrames) {
            auto node = std::make_shared<Node>();
            auto tween = tweenX(node, durationFrames * frame, 1.0);
            tween->setDelay(delayFrames * frame);
            int startedAt = -1;
            int completedAt = -1;
            // Declared outside the loop and captured by reference, so each callback records the
            // number of the advance it runs in.
            int advance = 0;
            tween->setOnStart([&] { startedAt = advance; }).setOnComplete([&] { completedAt = advance; });
            // Two advances more than needed, so that a late completion is recorded with its wrong
            // number and not merely as missing.
            for (advance = 1; advance <= delayFrames + durationFrames + 2; ++advance)
                tween->advanceTime(frame);
            // Without a delay the tween still starts in the first advance, never before it, hence
            // the lower bound of 1.
            EXPECT_EQ(startedAt, std::max(delayFrames, 1)) << delayFrames << "+" << durationFrames;
            EXPECT_EQ(completedAt, delayFrames + durationFrames) << delayFrames << "+" << durationFrames;
        }
    }
}

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
};

struct Masked : Node {
    Rect mask;
};

TEST(Tween, DrivesSeveralPropertiesAndRunsBesideOtherTweensOnOneObject) {
    auto node = std::make_shared<Masked>();
    node->mask = {0, 0, 100, 100};
    auto frame = std::make_shared<rt::Tween>(node, 1.0);
    // The mask's sides are reached through a getter and setter pair, so a value nested inside the
    // target can be driven like a plain field.
    frame->animate(xOf(node), 10.0)
        .animate([&] { return node->mask.width; }, [&](double v) { node->mask.width = v; }, 300.0)
        .animate([&] { return node->mask.height; }, [&](double v) { node->mask.height = v; }, 0.0);
    auto fade = std::make_shared<rt::Tween>(node, 0.5, rt::Transitions::easeIn);
    fade->animate(animtest::alphaOf(node), 0.0);

    frame->advanceTime(0.5);
    fade->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(node->x, 5.0);
    // Halfway from 100 to 300. The height is halfway from 100 to 0, and the shorter fade has
    // already ended without touching either.
    EXPECT_DOUBLE_EQ(node->mask.width, 200.0);
    EXPECT_DOUBLE_EQ(node->mask.height, 50.0);
    EXPECT_EQ(node->alpha, 0.0);
    EXPECT_TRUE(fade->isComplete());
    EXPECT_FALSE(frame->isComplete());
}

class Sprite : public rt::Disposable {
  public:
    // The accessors use float while a property works in double. The value 12.5 is exact in both,
    // so the test can compare without a tolerance.
    float x() const { return _x; }
    void setX(float x) { _x = x; }

  private:
    float _x = 0.0f;
};

TEST(Tween, PropertyThroughMemberFunctionsDoesNothingOnceTheObjectIsGone) {
    auto sprite = std::make_shared<Sprite>();
    auto property = rt::Property::of(sprite, &Sprite::x, &Sprite::setX);
    property.set(12.5);
    EXPECT_EQ(sprite->x(), 12.5f);
    EXPECT_EQ(property.get(), 12.5);
    // Drops the only strong reference. The property did not keep the sprite alive, so setting now
    // does nothing and reading gives 0.
    sprite.reset();
    property.set(3.0);
    EXPECT_EQ(property.get(), 0.0);
}

TEST(Tween, StopsAtOnceWhenItsOwnCallbackDisposesTheTarget) {
    auto node = std::make_shared<Node>();
    auto tween = tweenX(node, 1.0, 10.0);
    int updates = 0;
    bool completed = false;
    tween->setRepeatCount(5)
        .setOnUpdate([&] {
            // Disposing the target in the first update has to end the advance there, although 10 s
            // would cover all five passes. Completion is not reported either, as the tween never
            // reached its end.
            if (++updates == 1) node->dispose();
        })
        .setOnComplete([&] { completed = true; });
    tween->advanceTime(10.0);  // would cross every pass
    tween->advanceTime(1.0);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(tween->isTargetGone());
}

TEST(Tween, BadInputIsLoggedAndReplacedBySafeValues) {
    LogCapture log;
    auto node = std::make_shared<Node>();
    auto tween = std::make_shared<rt::Tween>(node, -1.0, nullptr);
    EXPECT_TRUE(log.contains("duration -1"));
    EXPECT_TRUE(log.contains("no transition"));
    // The value that is not a number is refused for x alone. The chained call still registers y,
    // which reaches 7 further down.
    tween->animate(xOf(node), std::nan("")).animate(animtest::yOf(node), 7.0);
    EXPECT_TRUE(log.contains("not a finite number"));
    // The rejected count leaves a single pass, so one advance is enough to complete the tween
    // below.
    tween->setRepeatCount(-3);
    EXPECT_TRUE(log.contains("repeat count -3"));

    tween->advanceTime(-0.5);
    EXPECT_TRUE(log.contains("advanceTime(-0.5) ignored"));
    EXPECT_FALSE(tween->isStarted());
    tween->advanceTime(0.0);  // duration 0, one pass: done, only y was animated
    EXPECT_TRUE(tween->isComplete());
    EXPECT_EQ(node->x, 0.0);
    EXPECT_EQ(node->y, 7.0);

    // An empty target counts as already gone, so such a tween is over before it has started.
    auto orphan = std::make_shared<rt::Tween>(rt::TargetRef{}, 1.0);
    EXPECT_TRUE(log.contains("without a live target"));
    EXPECT_TRUE(orphan->isTargetGone());
}

}  // namespace
