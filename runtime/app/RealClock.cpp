/*
 * Reads the system clock for the epoch and measures run time from construction, so each new
 * instance starts again near 0 ms.
 */
#include "runtime/app/RealClock.h"

namespace rt {

RealClock::RealClock() : _start(std::chrono::steady_clock::now()) {}

double RealClock::epochMs() const {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(sinceEpoch).count();
}

double RealClock::runMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count();
}

}  // namespace rt
