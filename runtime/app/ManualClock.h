#pragma once

#include "runtime/app/Clock.h"

#include <cstdint>

namespace rt {

// A clock that moves only when told: tests and benchmarks install it and step it frame by frame.
// Run time is kept in whole nanoseconds, each step rounded up to the next one, so that n steps of a frame
// always reach n frames' time and a timer fires on the same frame whenever it was started (a sum of
// floating-point frames lands on either side of a deadline depending on where it began).
class ManualClock : public Clock {
  public:
    // 2023-11-14T22:13:20Z: a fixed, ordinary instant, so results do not depend on the day a test runs.
    static constexpr double defaultEpochMs = 1'700'000'000'000.0;

    explicit ManualClock(double epochMs = defaultEpochMs) : _epochAtStartMs(epochMs) {}

    double epochMs() const override { return _epochAtStartMs + runMs(); }
    double runMs() const override { return static_cast<double>(_runNs) / nsPerMs; }

    // Moves both the run time and the epoch forward. Negative or non-finite steps are refused.
    void advance(double ms);
    // Advances to runMs; a time already passed leaves the clock where it is.
    bool skipTo(double runMs) override;
    // Sets the wall clock alone, as when the device's time changes or the game was closed for a while.
    void setEpochMs(double ms);

  private:
    static constexpr double nsPerMs = 1e6;

    // The epoch when run time was 0.
    double _epochAtStartMs;
    std::int64_t _runNs = 0;
};

}  // namespace rt
