/*
 * Exercises the clock that advances tweens, delayed calls and other animatables. Most cases put a
 * few objects on a local juggler, advance it by chosen seconds, and then read the node's values
 * and what is still on the clock. The recurring subject is change in the middle of an advance:
 * callbacks remove, add, clear or dispose things while the juggler is walking its objects. Because
 * objects advance in the order they were added, the order of the setup lines decides which object
 * acts first. Linear tweens from 0 to 10 over one second make the expected positions easy to work
 * out.
 */
#include "runtime/anim/Juggler.h"

#include "AnimTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using animtest::LogCapture;
using animtest::Node;
using animtest::xOf;
using animtest::yOf;

// The returned tween is already on the juggler, so a caller that ignores the result still has it
// running.
std::shared_ptr<rt::Tween> tweenX(rt::Juggler& juggler, const std::shared_ptr<Node>& node, double duration,
                                  double end) {
    auto tween = juggler.tween(node, duration);
    tween->animate(xOf(node), end);
    return tween;
}

TEST(Juggler, RemovesTheTweensOfOneTargetOnlyNotOfItsChildrenNorItsDelayedCalls) {
    rt::Juggler juggler;
    auto parent = std::make_shared<Node>();
    auto child = parent->addChild();
    tweenX(juggler, parent, 1.0, 10.0);
    juggler.tween(parent, 1.0)->animate(yOf(parent), 10.0);
    tweenX(juggler, child, 1.0, 10.0);
    bool called = false;
    juggler.delayCall(parent, 0.5, [&] { called = true; });

    juggler.removeTweens(parent);
    EXPECT_FALSE(juggler.containsTweens(parent));
    EXPECT_TRUE(juggler.containsTweens(child));
    // Three tweens and one delayed call went on. Taking off the parent's two tweens leaves the
    // child's tween and the call.
    EXPECT_EQ(juggler.size(), 2u);

    juggler.advanceTime(0.5);
    EXPECT_EQ(parent->x, 0.0);
    EXPECT_EQ(parent->y, 0.0);
    EXPECT_DOUBLE_EQ(child->x, 5.0);
    EXPECT_TRUE(called);
}

enum class TargetEnd { Disposed, ParentDisposed, Destroyed };

std::ostream& operator<<(std::ostream& out, TargetEnd end) {
    // Indexed by the enumerator's value, so the names must stay in the order of the enum.
    const char* names[] = {"Disposed", "ParentDisposed", "Destroyed"};
    return out << names[static_cast<int>(end)];
}

class JugglerPurge : public testing::TestWithParam<TargetEnd> {};

TEST_P(JugglerPurge, DropsEverythingOfATargetThatIsGoneWithoutRunningIt) {
    rt::Juggler juggler;
    auto parent = std::make_shared<Node>();
    auto target = parent->addChild();
    std::weak_ptr<Node> weakTarget = target;
    // A raw pointer lets the value be read after the switch without another owner keeping the node
    // alive. The Destroyed case nulls it because the memory it points to is gone.
    double* x = &target->x;
    int updates = 0;
    int calls = 0;
    tweenX(juggler, target, 1.0, 10.0)->setOnUpdate([&] { ++updates; });
    // Repeat count 0 means endless. With an interval of 0.1 s the call would be due again several
    // times in the 0.5 s advance below, so an unchanged count shows it was dropped rather than
    // finished.
    juggler.delayCall(target, 0.1, [&] { ++calls; })->setRepeatCount(0);
    juggler.advanceTime(0.1);
    ASSERT_EQ(updates, 1);
    ASSERT_EQ(calls, 1);
    const double xBefore = *x;

    switch (GetParam()) {
        case TargetEnd::Disposed:
            target->dispose();
            break;
        case TargetEnd::ParentDisposed:
            parent->dispose();
            break;
        case TargetEnd::Destroyed:
            // The local pointer and the parent's child list are the two owners here. Both must let
            // go, and the expired weak pointer later shows that neither the tween nor the delayed
            // call kept the node alive.
            target.reset();
            parent->children.clear();
            x = nullptr;
            break;
    }
    juggler.advanceTime(0.5);
    EXPECT_EQ(juggler.size(), 0u);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(calls, 1);
    if (x) {
        EXPECT_EQ(*x, xBefore);
    } else {
        EXPECT_TRUE(weakTarget.expired());
    }
}

INSTANTIATE_TEST_SUITE_P(Juggler, JugglerPurge,
                         testing::Values(TargetEnd::Disposed, TargetEnd::ParentDisposed,
                                         TargetEnd::Destroyed));

TEST(Juggler, ATargetDisposedEarlierInTheSameAdvanceIsNotMovedAfterwards) {
    rt::Juggler juggler;
    auto node = std::make_shared<Node>();
    // Added before the tween, so with no delay it disposes the node in the same advance, just
    // before the tween's turn.
    juggler.delayCall(0.0, [&] { node->dispose(); });
    tweenX(juggler, node, 1.0, 10.0);
    juggler.advanceTime(0.5);
    EXPECT_EQ(node->x, 0.0);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(Juggler, AdvancesInTheOrderAddedAndLetsCompletedObjectsGo) {
    rt::Juggler juggler;
    std::vector<std::string> order;
    juggler.delayCall(0.1, [&] { order.push_back("a"); });
    auto b = juggler.delayCall(0.1, [&] { order.push_back("b"); });
    juggler.delayCall(0.1, [&] { order.push_back("c"); });
    juggler.add(b);  // already on: stays in its place
    juggler.advanceTime(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(juggler.size(), 0u);
    EXPECT_FALSE(juggler.contains(b));

    LogCapture log;
    // The call has already run its single time, so adding it again is refused with a log entry
    // instead of running it twice.
    juggler.add(b);
    EXPECT_FALSE(juggler.contains(b));
    EXPECT_TRUE(log.contains("already completed"));
}

TEST(Juggler, FollowUpTweensRunInTurnEachFromItsOwnStartValue) {
    rt::Juggler juggler;
    auto node = std::make_shared<Node>();
    auto first = std::make_shared<rt::Tween>(node, 0.5);
    auto second = std::make_shared<rt::Tween>(node, 0.5);
    auto third = std::make_shared<rt::Tween>(node, 0.5);
    first->animate(xOf(node), 10.0).setNextTween(second);
    second->animate(xOf(node), 0.0).setNextTween(third);
    third->animate(yOf(node), 5.0);
    juggler.add(first);

    // Five steps of 0.1 s finish the first 0.5 s tween. Its follow-up then takes its place on the
    // clock but does not start until the next advance.
    for (int i = 0; i < 5; ++i)
        juggler.advanceTime(0.1);
    EXPECT_EQ(node->x, 10.0);
    EXPECT_FALSE(juggler.contains(first));
    EXPECT_TRUE(juggler.contains(second));
    EXPECT_FALSE(second->isStarted());

    node->x = 50.0;  // the follow-up reads its start when it starts, not when it was chained
    juggler.advanceTime(0.25);
    // Half of the second tween's 0.5 s has passed, so x is halfway from 50 to 0. A start value
    // read at chaining time would give another result.
    EXPECT_DOUBLE_EQ(node->x, 25.0);
    juggler.advanceTime(0.25);
    EXPECT_EQ(node->x, 0.0);
    EXPECT_TRUE(juggler.contains(third));
    juggler.advanceTime(0.5);
    EXPECT_EQ(node->y, 5.0);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(Juggler, ARemovedTweenDoesNotBringOnItsFollowUp) {
    rt::Juggler juggler;
    auto node = std::make_shared<Node>();
    auto next = std::make_shared<rt::Tween>(node, 0.5);
    next->animate(yOf(node), 5.0);
    auto first = tweenX(juggler, node, 0.5, 10.0);
    // The completion callback takes the tween off before its follow-up would come on, and that
    // removal cancels the follow-up too.
    first->setNextTween(next).setOnComplete([&] { juggler.remove(first); });
    juggler.advanceTime(1.0);
    juggler.advanceTime(1.0);
    EXPECT_FALSE(juggler.contains(next));
    EXPECT_EQ(node->y, 0.0);
}

TEST(Juggler, ObjectRemovedBeforeItsTurnDoesNotMove) {
    rt::Juggler juggler;
    auto node = std::make_shared<Node>();
    std::shared_ptr<rt::Tween> later;
    // `later` is captured by reference and filled on the next line. The call has to be added first
    // so that its turn comes before the tween's.
    juggler.delayCall(0.0, [&] { juggler.remove(later); });
    later = tweenX(juggler, node, 1.0, 10.0);
    juggler.advanceTime(0.5);
    EXPECT_EQ(node->x, 0.0);
    EXPECT_FALSE(juggler.contains(later));
}

TEST(Juggler, ObjectAddedDuringAnAdvanceStartsOnTheNextOne) {
    rt::Juggler juggler;
    auto node = std::make_shared<Node>();
    std::shared_ptr<rt::Tween> added;
    juggler.delayCall(0.0, [&] { added = tweenX(juggler, node, 1.0, 10.0); });
    juggler.advanceTime(0.5);
    ASSERT_TRUE(added);
    EXPECT_TRUE(juggler.contains(added));
    // The tween joined during the running advance, so it gets none of those 0.5 s. The next 0.5 s
    // then bring it to 5, not 10.
    EXPECT_FALSE(added->isStarted());
    juggler.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(node->x, 5.0);
}

TEST(Juggler, ObjectRemovingItselfStopsAtOnceAndOutlivesItsOwnCallback) {
    rt::Juggler juggler;
    auto node = std::make_shared<Node>();
    int calls = 0;
    std::weak_ptr<rt::DelayedCall> weakCall;
    {
        auto call = juggler.delayCall(0.1, [&] {
            ++calls;
            juggler.remove(weakCall.lock().get());  // the juggler held the only reference
        });
        call->setRepeatCount(0);
        // Only the weak pointer leaves this scope, so the call's lifetime depends on the juggler
        // from here on.
        weakCall = call;
    }
    juggler.advanceTime(1.0);  // ten due times, but the first call ends it
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(weakCall.expired());

    int updates = 0;
    std::weak_ptr<rt::Tween> weakTween = tweenX(juggler, node, 1.0, 10.0);
    // An endless tween would update again in later passes of the long advance. A single update
    // shows that removal ends the pass loop from inside it.
    weakTween.lock()->setRepeatCount(0).setOnUpdate([&] {
        ++updates;
        juggler.remove(weakTween.lock().get());
    });
    juggler.advanceTime(5.5);  // would cross five pass ends
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(juggler.size(), 0u);
    EXPECT_TRUE(weakTween.expired());
}

TEST(Juggler, RemovedAndAddedAgainDuringAnAdvanceStaysOn) {
    rt::Juggler juggler;
    auto node = std::make_shared<Node>();
    auto tween = tweenX(juggler, node, 1.0, 10.0);
    // The tween was added first and has already moved when this call runs. Being removed and added
    // again must neither move it twice in this advance nor lose its progress, so the second 0.5 s
    // ends it at 10.
    juggler.delayCall(0.0, [&] {
        juggler.remove(tween);
        juggler.add(tween);
    });
    juggler.advanceTime(0.5);
    EXPECT_TRUE(juggler.contains(tween));
    EXPECT_DOUBLE_EQ(node->x, 5.0);  // moved before the call took it off
    juggler.advanceTime(0.5);
    EXPECT_EQ(node->x, 10.0);
}

TEST(Juggler, ClearFromACallbackStopsTheRestOfTheAdvance) {
    rt::Juggler juggler;
    auto node = std::make_shared<Node>();
    juggler.delayCall(0.0, [&] { juggler.clear(); });
    tweenX(juggler, node, 1.0, 10.0);
    juggler.advanceTime(0.5);
    EXPECT_EQ(node->x, 0.0);
    EXPECT_EQ(juggler.size(), 0u);
    // Clearing in mid-advance must leave the juggler usable, so a tween added afterwards runs
    // normally.
    tweenX(juggler, node, 1.0, 10.0);
    juggler.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(node->x, 5.0);
}

TEST(Juggler, RefusesANestedAdvanceAndBadTime) {
    LogCapture log;
    rt::Juggler juggler;
    auto node = std::make_shared<Node>();
    juggler.delayCall(0.0, [&] { juggler.advanceTime(0.5); });
    tweenX(juggler, node, 1.0, 10.0);
    juggler.advanceTime(0.25);
    EXPECT_TRUE(log.contains("from inside an advance"));
    // Only the outer 0.25 s counts: 10 * 0.25 = 2.5. Had the nested 0.5 s been applied as well, x
    // would be further along.
    EXPECT_DOUBLE_EQ(node->x, 2.5);

    juggler.advanceTime(-1.0);
    juggler.advanceTime(std::nan(""));
    EXPECT_TRUE(log.contains("advanceTime(-1) ignored"));
    EXPECT_TRUE(log.contains("advanceTime(nan) ignored"));
    EXPECT_DOUBLE_EQ(node->x, 2.5);

    juggler.add(nullptr);
    EXPECT_TRUE(log.contains("add(nullptr)"));
}

// The interface a frame animation plugs in through: its own advance, completion and (self) target.
class Clip : public rt::Disposable, public rt::Animatable {
  public:
    double time() const { return _time; }
    void advanceTime(double seconds) override { _time += seconds; }
    bool isComplete() const override { return false; }  // stays on the clock until taken off
    // The clip is its own target, so disposing it is what makes the juggler drop it on the next
    // advance.
    bool isTargetGone() const override { return isDisposed(); }
    bool hasTarget(const rt::Disposable* target) const override { return target == this; }

  private:
    double _time = 0.0;
};

TEST(Juggler, RunsAnyAnimatableAndDropsItWhenDisposed) {
    rt::Juggler juggler;
    auto clip = std::make_shared<Clip>();
    juggler.add(clip);
    for (int i = 0; i < 4; ++i)
        juggler.advanceTime(1.0 / 30.0);
    // Adding 1/30 four times can differ from 4/30 in the last bits, hence the tolerance.
    EXPECT_NEAR(clip->time(), 4.0 / 30.0, 1e-12);
    juggler.removeTweens(clip);  // a clip is not a tween
    EXPECT_TRUE(juggler.contains(clip));
    clip->dispose();
    juggler.advanceTime(1.0 / 30.0);
    EXPECT_FALSE(juggler.contains(clip));
}

}  // namespace
