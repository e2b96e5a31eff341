#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

class Timer;

// Holds the running timers and fires the due ones once per frame, in the application's timer step.
class TimerQueue {
  public:
    // A timer whose delay is shorter than a frame catches up with several ticks in one pass, but never
    // more than this many, so a tiny delay after a long pause cannot stall the loop.
    static constexpr int maxTicksPerPass = 1000;

    static TimerQueue& shared();

    // Fires every tick due at Clock::current().runMs(), earliest first (ties in start order). Only timers
    // running when the pass begins take part: one started (or restarted) by a handler, and a 0 ms
    // timer's next tick, wait for the next pass.
    void runDue();

    // Stops every timer (tests, exit).
    void clear();

    std::size_t runningCount() const { return _running.size(); }

  private:
    friend class Timer;

    void schedule(const std::shared_ptr<Timer>& timer);
    void unschedule(const Timer* timer);

    std::vector<std::shared_ptr<Timer>> _running;
    std::uint64_t _nextSequence = 1;
};

}  // namespace rt
