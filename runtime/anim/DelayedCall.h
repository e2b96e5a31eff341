#pragma once

#include "runtime/anim/Animatable.h"
#include "runtime/anim/TargetRef.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace rt {

// Calls a function after `delay` seconds of the animation clock, repeatCount times (0 = endless), one
// delay apart. Arguments travel as captures of the function.
// - An advance that crosses several due times makes every call, in order; time beyond the last due time
//   counts toward the next one. At most maxCallsPerAdvance calls are made in one advance: past that the
//   backlog is dropped with a logged warning, so a tiny delay cannot stall the frame.
// - A delay of 0 calls on the next advance: a finite count makes all its calls there, an endless one calls
//   once per advance.
// - With a target, nothing is called once the target is disposed or gone (the juggler drops it).
// - A call that takes its DelayedCall off the juggler stops the rest of that advance's calls too.
class DelayedCall : public Animatable {
  public:
    static constexpr int maxCallsPerAdvance = 10000;

    DelayedCall(std::function<void()> call, double delay, TargetRef target = {});

    // Number of calls, 0 = endless. Default 1.
    DelayedCall& setRepeatCount(int count);

    double delay() const { return _delay; }
    int repeatCount() const { return _repeatCount; }

    void advanceTime(double seconds) override;
    bool isComplete() const override { return _complete; }
    bool isTargetGone() const override { return _target.isGone(); }
    bool hasTarget(const Disposable* target) const override { return _target.refersTo(target); }

  private:
    std::function<void()> _call;
    double _delay = 0.0;
    TargetRef _target;
    int _repeatCount = 1;
    double _elapsed = 0.0;
    std::int64_t _callsMade = 0;
    bool _complete = false;
};

}  // namespace rt
