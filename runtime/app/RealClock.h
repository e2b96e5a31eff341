#pragma once

#include "runtime/app/Clock.h"

#include <chrono>

namespace rt {

// Wall time for the epoch, a monotonic clock for run time (so a change of the system clock cannot make
// timers or frame steps jump).
class RealClock : public Clock {
  public:
    RealClock();

    double epochMs() const override;
    double runMs() const override;

  private:
    std::chrono::steady_clock::time_point _start;
};

}  // namespace rt
