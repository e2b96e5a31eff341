#pragma once

#include "runtime/core/Disposable.h"

#include <memory>

namespace rt {

class Juggler;

// Anything the animation clock (Juggler) can run: tweens, delayed calls, frame animations.
//
// The juggler, on each advance, for every object in the order added:
//   - drops it without advancing it when isTargetGone();
//   - else calls advanceTime(seconds);
//   - then, when isComplete(), takes it off and puts followUp() (if any) on in its place.
// An object that stays on the clock forever (a paused clip) simply never reports complete.
class Animatable {
  public:
    // Time comparisons allow this much rounding, so that k steps of 1/30 s reach exactly k/30 s.
    static constexpr double timeTolerance = 1e-9;

    Animatable() = default;
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;
    virtual ~Animatable() = default;

    // seconds >= 0.
    virtual void advanceTime(double seconds) = 0;

    // Finished for good; the juggler lets it go after the advance that finished it.
    virtual bool isComplete() const = 0;

    // The object it acts on has been disposed or destroyed.
    virtual bool isTargetGone() const = 0;

    // Whether `target` is the object it acts on (identity, not containment).
    virtual bool hasTarget(const Disposable* target) const = 0;

    // Put on the same juggler when this one completes there.
    virtual std::shared_ptr<Animatable> followUp() const { return nullptr; }

    // On at least one juggler. An object advancing several steps in one call (a large time step) checks
    // this between steps, so one taken off the clock by its own callback stops at once.
    bool isOnJuggler() const { return _jugglers > 0; }

  private:
    friend class Juggler;
    int _jugglers = 0;
};

}  // namespace rt
