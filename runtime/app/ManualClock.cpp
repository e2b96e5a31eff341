#include "runtime/app/ManualClock.h"

#include "runtime/core/Log.h"

#include <cmath>

namespace rt {

namespace {

// A step's own rounding error (a whole step like 100 ms that comes out a hair over) is not a nanosecond.
constexpr double roundingSlackNs = 1e-3;

}  // namespace

void ManualClock::advance(double ms) {
    if (!std::isfinite(ms) || ms < 0) {
        log().warn("ManualClock: refusing to advance by {} ms", ms);
        return;
    }
    _runNs += static_cast<std::int64_t>(std::ceil(ms * nsPerMs - roundingSlackNs));
}

bool ManualClock::skipTo(double runMs) {
    if (runMs > this->runMs()) advance(runMs - this->runMs());
    return true;
}

void ManualClock::setEpochMs(double ms) {
    if (!std::isfinite(ms)) {
        log().warn("ManualClock: refusing epoch {} ms", ms);
        return;
    }
    _epochAtStartMs = ms - runMs();
}

}  // namespace rt
