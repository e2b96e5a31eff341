#include "runtime/app/TimerQueue.h"

#include "runtime/app/Clock.h"
#include "runtime/app/Timer.h"

#include <algorithm>
#include <queue>
#include <tuple>

namespace rt {

TimerQueue& TimerQueue::shared() {
    static TimerQueue queue;
    return queue;
}

void TimerQueue::schedule(const std::shared_ptr<Timer>& timer) {
    unschedule(timer.get());
    timer->_dueMs = Clock::current().runMs() + timer->_delayMs;
    timer->_sequence = _nextSequence++;
    _running.push_back(timer);
}

void TimerQueue::unschedule(const Timer* timer) {
    std::erase_if(_running, [timer](const auto& t) { return t.get() == timer; });
}

void TimerQueue::runDue() {
    const double now = Clock::current().runMs();

    struct Due {
        double dueMs;
        std::uint64_t sequence;
        std::shared_ptr<Timer> timer;
        int ticksThisPass;
        bool operator>(const Due& o) const {
            return std::tie(dueMs, sequence) > std::tie(o.dueMs, o.sequence);
        }
    };
    std::priority_queue<Due, std::vector<Due>, std::greater<>> due;
    for (auto& t : _running) {
        if (t->_dueMs <= now) due.push({t->_dueMs, t->_sequence, t, 0});
    }

    while (!due.empty()) {
        Due d = due.top();
        due.pop();
        Timer& t = *d.timer;
        // Skip entries made stale by a stop, restart or dispose in an earlier handler.
        if (!t._running || t._sequence != d.sequence || t._dueMs != d.dueMs) continue;
        // Next tick counts from the previous due time, so ticks do not drift with the frame rate.
        t._dueMs += t._delayMs;
        if (!t.fire()) continue;
        if (t._sequence != d.sequence) continue;  // restarted by its own handler
        int ticks = d.ticksThisPass + 1;
        if (t._delayMs <= 0) continue;  // a 0 ms timer ticks once per pass
        if (ticks >= maxTicksPerPass) {
            t._dueMs = now + t._delayMs;
            continue;
        }
        if (t._dueMs <= now) due.push({t._dueMs, t._sequence, d.timer, ticks});
    }
}

void TimerQueue::clear() {
    auto running = std::move(_running);
    _running.clear();
    for (auto& t : running)
        t->_running = false;
}

}  // namespace rt
