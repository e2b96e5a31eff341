#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {

// A fixed upper number of threads running posted jobs in posting order. Threads start as work arrives, up to
// the bound, and live until the pool goes. Jobs hand their results back through the completion queue; they
// never touch main-thread state themselves.
class WorkerPool {
  public:
    // threads is at least 1. onThreadExit runs on each worker just before it ends (SDL_TLSCleanup, say).
    explicit WorkerPool(unsigned threads, std::function<void()> onThreadExit = {});
    // Drops the jobs not started yet and waits for the running ones.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Any thread.
    void post(std::function<void()> job);
    unsigned threadLimit() const { return _limit; }
    // Threads started so far.
    std::size_t threadCount() const;

  private:
    void run();

    const unsigned _limit;
    std::function<void()> _onThreadExit;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    unsigned _idle = 0;
    bool _stopping = false;
};

}  // namespace rt
