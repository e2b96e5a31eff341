#pragma once

#include "runtime/anim/Animatable.h"
#include "runtime/anim/Property.h"
#include "runtime/anim/TargetRef.h"
#include "runtime/anim/Transitions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

// Moves numeric properties from their values at the tween's start to end values over `duration` seconds.
//
//   auto t = Juggler::shared().tween(sprite, 0.25, Transitions::easeOut);
//   t->animate(Property::of(sprite, &Sprite::y, &Sprite::setY), 540).setOnComplete([weak] { ... });
//
// Timing, all in seconds of the animation clock:
// - The delay runs first. The tween starts in the advance that uses up the delay: only then are the start
//   values read (each property's value at that moment) and onStart called. Time left over in that advance
//   moves the tween on at once.
// - A pass lasts `duration`. repeatCount passes are played (0 = endless); with reverse, every second pass
//   plays the first one backwards (the time-mirror: same curve, played from its end).
// - One advance may cross the end of a pass and several more: the time is carried over pass by pass, so
//   the result equals many small steps. At the last pass's end the values land exactly on the end values
//   (or the start values, after an even number of reversed passes) and onComplete runs once.
// - A duration of 0 completes on the next advance (even of 0 s), setting the end values. An endless one of
//   duration 0 sets its values once per advance and never completes.
// - onUpdate runs after the values are set: once per advance, and once more when the advance ends a pass
//   and goes on into a later one (passes skipped whole inside one long advance are not replayed).
// - Once the target is disposed or gone the tween does nothing more (the juggler drops it). A callback that
//   disposes the target or takes the tween off its juggler stops it at once.
// Callbacks carry their arguments as captures. Capture the tween itself only weakly: it owns its callbacks
// until it completes.
class Tween : public Animatable {
  public:
    // `target` is the object the tween belongs to: its disposal ends the tween, and removeTweens(target)
    // finds it. The properties are usually the target's own (or parts of it, such as its mask rectangle).
    Tween(TargetRef target, double duration, Transition transition = Transitions::linear);

    // Adds a property to drive to `end`. Several may run in one tween; several tweens may run on one target.
    // Call it before or between advances (a callback may), never from inside a property's getter or setter.
    Tween& animate(Property property, double end);
    Tween& animate(std::function<double()> get, std::function<void(double)> set, double end);

    // Before the tween starts.
    Tween& setDelay(double seconds);
    // Number of passes, 0 = endless. Default 1.
    Tween& setRepeatCount(int count);
    // Every second pass plays backwards.
    Tween& setReverse(bool reverse);
    // Put on the juggler when this tween completes there. Chains must not loop back to themselves.
    Tween& setNextTween(std::shared_ptr<Tween> next);
    Tween& setOnStart(std::function<void()> fn);
    Tween& setOnUpdate(std::function<void()> fn);
    Tween& setOnComplete(std::function<void()> fn);

    double duration() const { return _duration; }
    double delay() const { return _delay; }
    int repeatCount() const { return _repeatCount; }
    bool reverse() const { return _reverse; }
    Transition transition() const { return _transition; }
    const std::shared_ptr<Tween>& nextTween() const { return _nextTween; }
    std::shared_ptr<Disposable> target() const { return _target.lock(); }
    bool isStarted() const { return _started; }
    // Time ratio (0 to 1) reached in the current pass.
    double progress() const;

    void advanceTime(double seconds) override;
    bool isComplete() const override { return _complete; }
    bool isTargetGone() const override { return !_target.isSet() || _target.isGone(); }
    bool hasTarget(const Disposable* target) const override { return _target.refersTo(target); }
    std::shared_ptr<Animatable> followUp() const override;

  private:
    struct Channel {
        Property property;
        double start = 0.0;
        double end = 0.0;
        bool captured = false;
    };

    bool isReversedPass() const { return _reverse && _passesDone % 2 == 1; }
    void apply();
    void skipWholePasses(double& remaining);
    void complete();

    TargetRef _target;
    double _duration = 0.0;
    Transition _transition = Transitions::linear;
    double _delay = 0.0;
    double _delayLeft = 0.0;
    int _repeatCount = 1;
    bool _reverse = false;
    std::shared_ptr<Tween> _nextTween;
    std::vector<Channel> _channels;
    std::function<void()> _onStart;
    // Shared so a callback may replace or clear itself while it runs.
    std::shared_ptr<const std::function<void()>> _onUpdate;
    std::function<void()> _onComplete;

    bool _started = false;
    bool _complete = false;
    double _passTime = 0.0;
    // Passes finished; for an endless tween only its parity is kept meaningful.
    std::int64_t _passesDone = 0;
};

}  // namespace rt
