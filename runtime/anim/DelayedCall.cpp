/*
 * Banks the clock's time and spends it one delay at a time, making a call for each delay spent.
 * Time short of a full delay stays banked for the next advance. The constructor and the repeat
 * setter replace unusable values after logging them, so the loop can rely on a finite delay of
 * zero or more.
 */
#include "runtime/anim/DelayedCall.h"

#include "runtime/core/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rt {

DelayedCall::DelayedCall(std::function<void()> call, double delay, TargetRef target)
    : _call(std::move(call)), _delay(delay), _target(std::move(target)) {
    if (!_call) log().error("DelayedCall: created without a function; it will do nothing");
    if (!std::isfinite(delay) || delay < 0.0) {
        log().error("DelayedCall: delay {} is not a time of zero or more; using 0", delay);
        _delay = 0.0;
    }
}

DelayedCall& DelayedCall::setRepeatCount(int count) {
    if (count < 0) {
        log().error("DelayedCall: repeat count {} is negative; using 1", count);
        count = 1;
    }
    _repeatCount = count;
    return *this;
}

void DelayedCall::advanceTime(double seconds) {
    if (_complete) return;
    if (!std::isfinite(seconds) || seconds < 0.0) {
        log().error("DelayedCall: advanceTime({}) ignored; time must be finite and zero or more", seconds);
        return;
    }
    if (_target.isGone()) return;
    // Remembered because an object advanced by hand, on no juggler, must not be mistaken below for
    // one that its own callback removed.
    const bool onJuggler = isOnJuggler();

    _elapsed += seconds;
    // An endless call with a delay of 0.5, advanced by 1.2, calls with 1.2 and then 0.7 banked and
    // keeps 0.2.
    for (int calls = 0; _elapsed + timeTolerance >= _delay; ++calls) {
        if (calls == maxCallsPerAdvance) {
            log().warn("DelayedCall: more than {} calls due in one advance; the backlog is dropped",
                       maxCallsPerAdvance);
            _elapsed = 0.0;
            return;
        }
        _elapsed = std::max(0.0, _elapsed - _delay);
        if (_repeatCount != 0 && ++_callsMade >= _repeatCount) {
            _complete = true;
            // Released after the last call, so its captures do not outlive it.
            if (auto call = std::exchange(_call, nullptr)) call();
            return;
        }
        if (_call) _call();
        if (_target.isGone() || (onJuggler && !isOnJuggler())) return;
        // Still due after every call, an endless zero delay would otherwise run up to the cap.
        if (_delay <= 0.0 && _repeatCount == 0) return;
    }
}

}  // namespace rt
