/*
 * Tests a worker pool's thread limit, job order and shutdown. Jobs block on a gate, which lets a
 * test count how many have started and decide when they may finish. Sleeps serve to give a wrong
 * extra job time to show up, or to let the pool's destructor get under way.
 */
#include "runtime/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Lets the test hold jobs on their threads and release them when it chooses.
class Gate {
  public:
    // Counts the arrival before blocking and wakes the test, which waits on the same condition
    // variable. The predicate also lets a job straight through when the gate is already open.
    void wait() {
        std::unique_lock lock(_mutex);
        ++_waiting;
        _changed.notify_all();
        _changed.wait(lock, [this] { return _open; });
    }
    void open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    // True once `count` jobs wait at the gate, within the time-out.
    bool waitForWaiting(int count, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, timeout, [&] { return _waiting >= count; });
    }
    int waiting() {
        std::lock_guard lock(_mutex);
        return _waiting;
    }

  private:
    std::mutex _mutex;
    std::condition_variable _changed;
    // Counts arrivals and is never lowered, so it also includes jobs that have since passed the
    // gate.
    int _waiting = 0;
    bool _open = false;
};

TEST(WorkerPool, RunsAtMostItsBoundAtOnce) {
    Gate gate;
    std::atomic<int> finished{0};
    {
        rt::WorkerPool pool(3);
        for (int i = 0; i < 10; ++i)
            pool.post([&] {
                gate.wait();
                ++finished;
            });
        ASSERT_TRUE(gate.waitForWaiting(3));
        // Three of the ten jobs are held; the pause gives a fourth the chance to start if the
        // limit were broken.
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(gate.waiting(), 3);
        EXPECT_EQ(pool.threadCount(), 3u);
        gate.open();
        // All jobs must finish before the scope ends, because the pool's destructor drops those
        // still waiting.
        while (finished < 10)
            std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(finished, 10);
}

TEST(WorkerPool, OneThreadRunsJobsInPostingOrderOffTheCallersThread) {
    std::mutex mutex;
    std::vector<int> order;
    std::set<std::thread::id> threads;
    std::atomic<int> done{0};
    rt::WorkerPool pool(1);
    for (int i = 0; i < 20; ++i)
        pool.post([&, i] {
            std::lock_guard lock(mutex);
            order.push_back(i);
            threads.insert(std::this_thread::get_id());
            ++done;
        });
    while (done < 20)
        std::this_thread::sleep_for(1ms);
    // Taken again because the workers write both containers under this mutex.
    std::lock_guard lock(mutex);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(order[i], i);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST(WorkerPool, GoingAwayDropsWaitingJobsFinishesRunningOnesAndEndsEachThread) {
    Gate gate;
    std::atomic<int> ran{0};
    std::atomic<int> threadExits{0};
    // Declared outside the pool's scope, so that it can be joined after the destructor has
    // returned.
    std::thread opener;
    {
        rt::WorkerPool pool(2, [&] { ++threadExits; });
        for (int i = 0; i < 6; ++i)
            pool.post([&] {
                gate.wait();
                ++ran;
            });
        ASSERT_TRUE(gate.waitForWaiting(2));
        // The destructor waits for the two running jobs; release them once it is under way.
        opener = std::thread([&] {
            // Gives the destructor a head start. If the gate opened earlier, the freed threads
            // could pick up waiting jobs.
            std::this_thread::sleep_for(50ms);
            gate.open();
        });
    }
    opener.join();
    // Of six jobs two were running and finish; the other four are dropped.
    EXPECT_EQ(ran, 2);
    // The exit callback runs once for each of the two threads.
    EXPECT_EQ(threadExits, 2);
}

}  // namespace
