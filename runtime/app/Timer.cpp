/*
 * Runs a timer's life: start puts it in the shared TimerQueue, fire counts one tick and calls the
 * handlers, and stop takes it out again. A repeat count of 0 never reaches a last tick, so such a
 * timer runs until it is stopped or disposed.
 */
#include "runtime/app/Timer.h"

#include "runtime/app/TimerQueue.h"
#include "runtime/core/Log.h"

#include <cmath>

namespace rt {

namespace {

double checkedDelay(double delayMs) {
    if (std::isfinite(delayMs) && delayMs >= 0) return delayMs;
    log().warn("Timer: delay {} ms is not a finite non-negative number; using 0", delayMs);
    return 0;
}

int checkedRepeatCount(int repeatCount) {
    if (repeatCount >= 0) return repeatCount;
    log().warn("Timer: repeat count {} is negative; firing once", repeatCount);
    return 1;
}

}  // namespace

Timer::Timer(double delayMs, int repeatCount)
    : _delayMs(checkedDelay(delayMs)), _repeatCount(checkedRepeatCount(repeatCount)) {}

std::shared_ptr<Timer> Timer::create(double delayMs, int repeatCount) {
    return std::make_shared<Timer>(delayMs, repeatCount);
}

void Timer::start() {
    if (isDisposed()) return;
    auto self = weak_from_this().lock();
    if (!self) {
        log().error("Timer: start() on a timer not owned by std::shared_ptr; ignored");
        return;
    }
    // Restarting a finished timer begins a new round; one stopped midway keeps its count and does
    // only the remaining ticks.
    if (_repeatCount > 0 && _currentCount >= _repeatCount) _currentCount = 0;
    TimerQueue::shared().schedule(self);
    _running = true;
}

void Timer::stop() {
    if (!_running) return;
    _running = false;
    TimerQueue::shared().unschedule(this);
}

void Timer::reset() {
    stop();
    _currentCount = 0;
}

void Timer::onDispose() {
    stop();
    _onTick = nullptr;
    _onComplete = nullptr;
}

bool Timer::fire() {
    ++_currentCount;
    bool last = _repeatCount > 0 && _currentCount >= _repeatCount;
    // Stopping before the handlers run lets one of them call start() again, and the return value
    // then reports the timer as running.
    if (last) stop();
    // Copies: a handler may replace itself or dispose the timer.
    if (auto tick = _onTick) tick(*this);
    if (last) {
        // Read only after the tick handler, so a tick that disposes the timer also prevents
        // completion.
        if (auto complete = _onComplete) complete(*this);
    }
    return _running;
}

}  // namespace rt
