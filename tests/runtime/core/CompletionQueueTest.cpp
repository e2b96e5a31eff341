/*
 * Checks the order in which drain() runs pollers and posted closures, what happens to posts and
 * removals made while it runs, and what clear() leaves in place.
 */
#include "runtime/core/CompletionQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CompletionQueue, RunsPollersThenPostedInOrderAndDefersReposts) {
    rt::CompletionQueue q;
    std::vector<std::string> seen;
    q.addPoller([&] { seen.push_back("poll"); });
    q.post([&] {
        seen.push_back("a");
        // Posted during a drain, so it waits for the next one; otherwise a closure that reposts
        // itself could keep a single drain going for ever.
        q.post([&] { seen.push_back("late"); });
    });
    std::thread worker([&] { q.post([&] { seen.push_back("b"); }); });
    // Joined before draining, so "b" is certainly queued, and behind "a".
    worker.join();
    q.drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"poll", "a", "b"}));
    q.drain();
    EXPECT_EQ(seen.back(), "late");
}

TEST(CompletionQueue, PollerRemovedDuringDrainDoesNotRun) {
    rt::CompletionQueue q;
    int secondRuns = 0;
    // Captured by reference, because the first poller is added before this id is known.
    rt::CompletionQueue::PollerId second = 0;
    q.addPoller([&] { q.removePoller(second); });
    second = q.addPoller([&] { ++secondRuns; });
    q.drain();
    EXPECT_EQ(secondRuns, 0);
}

// A service's poller outlives the closures dropped between tests.
TEST(CompletionQueue, ClearDropsPostedClosuresAndKeepsThePollers) {
    rt::CompletionQueue q;
    std::vector<std::string> seen;
    q.addPoller([&] { seen.push_back("poll"); });
    q.post([&] { seen.push_back("dropped"); });
    q.clear();
    q.drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"poll"}));
}

}  // namespace
