/*
 * Keeps the process-wide clock in a function-local static built on first use; a reference from
 * current() does not keep its clock alive.
 */
#include "runtime/app/Clock.h"

#include "runtime/app/RealClock.h"

namespace rt {

namespace {

std::shared_ptr<Clock>& installed() {
    static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    return clock;
}

}  // namespace

Clock& Clock::current() {
    return *installed();
}

void Clock::install(std::shared_ptr<Clock> clock) {
    installed() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

}  // namespace rt
