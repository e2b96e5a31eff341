#include "runtime/app/ManualClock.h"

#include "runtime/core/Log.h"

#include <cmath>

namespace rt {

void ManualClock::advance(double ms) {
    if (!std::isfinite(ms) || ms < 0) {
        log().warn("ManualClock: refusing to advance by {} ms", ms);
        return;
    }
    _runMs += ms;
    _epochMs += ms;
}

bool ManualClock::skipTo(double runMs) {
    if (runMs > _runMs) advance(runMs - _runMs);
    return true;
}

void ManualClock::setEpochMs(double ms) {
    if (!std::isfinite(ms)) {
        log().warn("ManualClock: refusing epoch {} ms", ms);
        return;
    }
    _epochMs = ms;
}

}  // namespace rt
