#include "runtime/core/WorkerPool.h"

#include <algorithm>

namespace rt {

WorkerPool::WorkerPool(unsigned threads, std::function<void()> onThreadExit)
    : _limit(std::max(1u, threads)), _onThreadExit(std::move(onThreadExit)) {}

WorkerPool::~WorkerPool() {
    std::vector<std::thread> threads;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        dropped.swap(_jobs);
        threads.swap(_threads);
    }
    _wake.notify_all();
    for (auto& t : threads)
        t.join();
    // `dropped` goes here, outside the lock: a job's captures may be large or have destructors of their own.
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _jobs.push_back(std::move(job));
        // A new thread only when the waiting jobs outnumber the idle threads that will take them.
        if (_jobs.size() > _idle && _threads.size() < _limit) {
            _threads.emplace_back([this] { run(); });
            return;
        }
    }
    _wake.notify_one();
}

std::size_t WorkerPool::threadCount() const {
    std::lock_guard lock(_mutex);
    return _threads.size();
}

void WorkerPool::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        ++_idle;
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        --_idle;
        if (_stopping) break;
        auto job = std::move(_jobs.front());
        _jobs.pop_front();
        lock.unlock();
        job();
        job = nullptr;  // captures released off the lock
        lock.lock();
    }
    lock.unlock();
    if (_onThreadExit) _onThreadExit();
}

}  // namespace rt
