/*
 * Runs pollers and posted closures on the thread that calls drain(). The mutex guards only
 * _posted; the poller list has no lock, so it must stay on the main thread.
 */
#include "runtime/core/CompletionQueue.h"

#include <algorithm>

namespace rt {

CompletionQueue& CompletionQueue::shared() {
    static CompletionQueue queue;
    return queue;
}

void CompletionQueue::post(std::function<void()> fn) {
    std::lock_guard lock(_mutex);
    _posted.push_back(std::move(fn));
}

CompletionQueue::PollerId CompletionQueue::addPoller(std::function<void()> fn) {
    PollerId id = _nextPollerId++;
    _pollers.emplace_back(id, std::move(fn));
    return id;
}

void CompletionQueue::removePoller(PollerId id) {
    std::erase_if(_pollers, [id](const auto& p) { return p.first == id; });
}

void CompletionQueue::drain() {
    // Copy so a poller may add or remove pollers.
    auto pollers = _pollers;
    for (auto& [pollerId, fn] : pollers) {
        const PollerId id = pollerId;  // clang 14 cannot capture a structured binding
        // An earlier poller in this drain may have removed this one, whose captures may then be
        // gone.
        bool stillRegistered =
            std::any_of(_pollers.begin(), _pollers.end(), [id](const auto& p) { return p.first == id; });
        if (stillRegistered) fn();
    }
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        // Taken after the pollers, so what they post still runs in this drain. The closures run
        // unlocked, so they may call post() without deadlock.
        batch.swap(_posted);
    }
    for (auto& fn : batch)
        fn();
}

void CompletionQueue::clear() {
    std::lock_guard lock(_mutex);
    _posted.clear();
}

}  // namespace rt
