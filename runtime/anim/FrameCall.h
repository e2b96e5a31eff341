#pragma once

#include "runtime/anim/Animatable.h"
#include "runtime/anim/TargetRef.h"

#include <functional>

namespace rt {

// Calls a function on every advance of the animation clock with the seconds passed, until stop() or
// until its target is disposed: a per-frame update that also runs for objects off the displayed stage.
class FrameCall : public Animatable {
  public:
    FrameCall(std::function<void(double seconds)> call, TargetRef target = {});

    // No further call, also later in the advance that runs it; the clock lets it go after that advance.
    void stop() { _stopped = true; }
    bool isStopped() const { return _stopped; }

    void advanceTime(double seconds) override;
    bool isComplete() const override { return _stopped; }
    bool isTargetGone() const override { return _target.isGone(); }
    bool hasTarget(const Disposable* target) const override { return _target.refersTo(target); }

  private:
    std::function<void(double)> _call;
    TargetRef _target;
    bool _stopped = false;
};

}  // namespace rt
