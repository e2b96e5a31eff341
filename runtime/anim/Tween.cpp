#include "runtime/anim/Tween.h"

#include "runtime/core/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rt {

namespace {

bool isTime(double seconds) {
    return std::isfinite(seconds) && seconds >= 0.0;
}

}  // namespace

Tween::Tween(TargetRef target, double duration, Transition transition)
    : _target(std::move(target)), _duration(duration), _transition(transition) {
    if (!_target.isSet() || _target.isGone())
        log().error("Tween: created without a live target; it will not run");
    if (!isTime(duration)) {
        log().error("Tween: duration {} is not a time of zero or more; using 0", duration);
        _duration = 0.0;
    }
    if (!_transition) {
        log().error("Tween: no transition given; using linear");
        _transition = Transitions::linear;
    }
}

Tween& Tween::animate(Property property, double end) {
    if (!property.get || !property.set) {
        log().error("Tween: property without getter or setter ignored");
        return *this;
    }
    if (!std::isfinite(end)) {
        log().error("Tween: end value {} is not a finite number; property ignored", end);
        return *this;
    }
    _channels.push_back({std::move(property), 0.0, end, false});
    return *this;
}

Tween& Tween::animate(std::function<double()> get, std::function<void(double)> set, double end) {
    return animate(Property{std::move(get), std::move(set)}, end);
}

Tween& Tween::setDelay(double seconds) {
    if (_started) {
        log().error("Tween: setDelay after the tween started ignored");
    } else if (!isTime(seconds)) {
        log().error("Tween: delay {} is not a time of zero or more; using 0", seconds);
        _delay = _delayLeft = 0.0;
    } else {
        _delay = _delayLeft = seconds;
    }
    return *this;
}

Tween& Tween::setRepeatCount(int count) {
    if (count < 0) {
        log().error("Tween: repeat count {} is negative; using 1", count);
        count = 1;
    }
    _repeatCount = count;
    return *this;
}

Tween& Tween::setReverse(bool reverse) {
    _reverse = reverse;
    return *this;
}

Tween& Tween::setNextTween(std::shared_ptr<Tween> next) {
    if (next.get() == this) {
        log().error("Tween: a tween cannot follow itself; next tween ignored");
        return *this;
    }
    _nextTween = std::move(next);
    return *this;
}

Tween& Tween::setOnStart(std::function<void()> fn) {
    _onStart = std::move(fn);
    return *this;
}

Tween& Tween::setOnUpdate(std::function<void()> fn) {
    _onUpdate = fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
    return *this;
}

Tween& Tween::setOnComplete(std::function<void()> fn) {
    _onComplete = std::move(fn);
    return *this;
}

double Tween::progress() const {
    if (_complete) return 1.0;
    return _duration > 0.0 ? _passTime / _duration : 0.0;
}

std::shared_ptr<Animatable> Tween::followUp() const {
    return _complete ? _nextTween : nullptr;
}

void Tween::advanceTime(double seconds) {
    if (_complete) return;
    if (!isTime(seconds)) {
        log().error("Tween: advanceTime({}) ignored; time must be finite and zero or more", seconds);
        return;
    }
    // Holds the target alive through our callbacks, so setters may still reach it if one drops its owner.
    auto target = _target.lock();
    if (!target || target->isDisposed()) return;
    const bool onJuggler = isOnJuggler();
    auto halted = [&] { return target->isDisposed() || (onJuggler && !isOnJuggler()); };

    double remaining = seconds;
    if (_delayLeft > 0.0) {
        if (remaining + timeTolerance < _delayLeft) {
            _delayLeft -= remaining;
            return;
        }
        remaining = std::max(0.0, remaining - _delayLeft);
        _delayLeft = 0.0;
    }
    if (!_started) {
        _started = true;
        for (auto& channel : _channels) {
            channel.start = channel.property.get();
            channel.captured = true;
        }
        if (auto onStart = std::exchange(_onStart, nullptr)) {
            onStart();
            if (halted()) return;
        }
    }
    for (;;) {
        double step = std::min(remaining, _duration - _passTime);
        _passTime += step;
        remaining -= step;
        const bool passEnded = _passTime + timeTolerance >= _duration;
        if (passEnded) _passTime = _duration;
        apply();
        if (auto onUpdate = _onUpdate) {
            (*onUpdate)();
            if (halted()) return;
        }
        if (!passEnded) return;

        ++_passesDone;
        if (_repeatCount != 0 && _passesDone >= _repeatCount) {
            complete();
            return;
        }
        _passTime = 0.0;
        if (_duration <= 0.0) {
            // No time to carry: an endless one waits for the next advance, a finite one jumps to its last
            // pass.
            if (_repeatCount == 0) return;
            _passesDone = _repeatCount - 1;
            continue;
        }
        // A rounding sliver past a pass end is that very end, not the start of the next pass.
        if (remaining <= timeTolerance) return;
        skipWholePasses(remaining);
    }
}

void Tween::apply() {
    double t = _duration > 0.0 ? _passTime / _duration : 1.0;
    if (isReversedPass()) t = 1.0 - t;
    const double eased = _transition(t);
    for (auto& channel : _channels) {
        if (!channel.captured) {
            channel.start = channel.property.get();
            channel.captured = true;
        }
        // Exact at the ends, whatever the curve's rounding.
        double value = t >= 1.0   ? channel.end
                       : t <= 0.0 ? channel.start
                                  : channel.start + (channel.end - channel.start) * eased;
        channel.property.set(value);
    }
}

void Tween::skipWholePasses(double& remaining) {
    // Passes that lie wholly inside the remaining time change nothing but the direction. The pass in which
    // the time runs out (also exactly at its end) is left to play, so the result equals small steps.
    double whole = std::ceil((remaining - timeTolerance) / _duration) - 1.0;
    if (_repeatCount != 0) whole = std::min(whole, static_cast<double>(_repeatCount - _passesDone - 1));
    if (whole < 1.0) return;
    remaining = std::max(0.0, remaining - whole * _duration);
    _passesDone += _repeatCount != 0 ? static_cast<std::int64_t>(whole)
                                     : static_cast<std::int64_t>(std::fmod(whole, 2.0));
}

void Tween::complete() {
    _complete = true;
    _onStart = nullptr;
    _onUpdate = nullptr;
    // Released after the call: nothing of the tween runs again, and captures of it no longer keep it alive.
    if (auto onComplete = std::exchange(_onComplete, nullptr)) onComplete();
}

}  // namespace rt
