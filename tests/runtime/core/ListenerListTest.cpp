/*
 * Checks that a listener list stays consistent when listeners add and remove entries during a
 * notification, that a notification can stop at the first listener returning true, and that ids
 * from different lists do not collide.
 */
#include "runtime/core/ListenerList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ListenerList, ListenersChangingTheListDuringNotifyTakeEffectSafely) {
    rt::ListenerList<void(int)> list;
    std::vector<std::string> seen;
    // Both ids are captured by reference, since they get their values after the lambda is created.
    rt::ListenerId second = 0;
    rt::ListenerId self = 0;
    self = list.add([&](int) {
        seen.push_back("first");
        list.remove(second);                              // not run this time
        list.add([&](int) { seen.push_back("added"); });  // first runs next time
        list.remove(self);                                // removing itself is fine
    });
    second = list.add([&](int) { seen.push_back("second"); });
    list.add([&](int v) { seen.push_back("third " + std::to_string(v)); });

    list.notify(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "third 1"}));
    seen.clear();
    // The first listener removed itself and the second, leaving the third. The one added last time
    // stands at the end, so it runs after it.
    list.notify(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"third 2", "added"}));
}

TEST(ListenerList, NotifyUntilHandledStopsAtTheFirstThatHandles) {
    rt::ListenerList<bool(int)> list;
    std::vector<int> asked;
    list.add([&](int) {
        asked.push_back(1);
        return false;
    });
    list.add([&](int v) {
        asked.push_back(2);
        // Handles 5, so the third listener is not asked; declines 0, so the question goes on to
        // the third.
        return v > 0;
    });
    list.add([&](int) {
        asked.push_back(3);
        return true;
    });

    EXPECT_TRUE(list.notifyUntilHandled(5));
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    asked.clear();
    EXPECT_TRUE(list.notifyUntilHandled(0));
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));

    // When every listener declines, the result is false.
    rt::ListenerList<bool(int)> nobody;
    nobody.add([](int) { return false; });
    EXPECT_FALSE(nobody.notifyUntilHandled(1));
}

TEST(ListenerList, IdsAreUniqueAcrossLists) {
    rt::ListenerList<void()> a;
    rt::ListenerList<void(int)> b;
    auto idA = a.add([] {});
    auto idB = b.add([](int) {});
    EXPECT_NE(idA, idB);
    // An id from another list is refused, so a mixed-up id cannot remove the wrong listener.
    EXPECT_FALSE(b.remove(idA));
    EXPECT_TRUE(a.remove(idA));
    // A second removal finds nothing and returns false.
    EXPECT_FALSE(a.remove(idA));
}

}  // namespace
