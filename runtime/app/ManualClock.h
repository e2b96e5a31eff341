#pragma once

#include "runtime/app/Clock.h"

namespace rt {

// A clock that moves only when told: tests and benchmarks install it and step it frame by frame.
class ManualClock : public Clock {
  public:
    // 2023-11-14T22:13:20Z: a fixed, ordinary instant, so results do not depend on the day a test runs.
    static constexpr double defaultEpochMs = 1'700'000'000'000.0;

    explicit ManualClock(double epochMs = defaultEpochMs) : _epochMs(epochMs) {}

    double epochMs() const override { return _epochMs; }
    double runMs() const override { return _runMs; }

    // Moves both the run time and the epoch forward. Negative or non-finite steps are refused.
    void advance(double ms);
    // Advances to runMs; a time already passed leaves the clock where it is.
    bool skipTo(double runMs) override;
    // Sets the wall clock alone, as when the device's time changes or the game was closed for a while.
    void setEpochMs(double ms);

  private:
    double _epochMs;
    double _runMs = 0;
};

}  // namespace rt
