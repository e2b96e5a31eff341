#pragma once

#include "runtime/anim/Animatable.h"
#include "runtime/anim/DelayedCall.h"
#include "runtime/anim/TargetRef.h"
#include "runtime/anim/Transitions.h"
#include "runtime/anim/Tween.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rt {

// The animation clock. Everything on it advances once per frame, in the order it was added, when the
// application's frame loop calls advanceTime(dt). The game uses shared(); tests make their own.
//
// - Objects whose target has been disposed or destroyed are dropped, unadvanced, at the next advance.
// - A completed object leaves the clock after its advance; a completed tween's next tween joins in its place.
// - During an advance, objects may be added and removed freely: one added starts moving on the next
//   advance; one removed before its turn does not move; one removed by its own callback stops at once.
// - advanceTime is not re-entrant: a call from inside a callback is refused with a logged error.
class Juggler {
  public:
    static Juggler& shared();

    Juggler() = default;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;
    ~Juggler();

    // Adding what is already on the clock does nothing.
    void add(std::shared_ptr<Animatable> object);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;
    template <class T>
    void remove(const std::shared_ptr<T>& object) {
        remove(static_cast<const Animatable*>(object.get()));
    }
    template <class T>
    bool contains(const std::shared_ptr<T>& object) const {
        return contains(static_cast<const Animatable*>(object.get()));
    }

    // Every tween whose target is this object; tweens of its children and its delayed calls stay.
    void removeTweens(const Disposable* target);
    bool containsTweens(const Disposable* target) const;
    template <class T>
    void removeTweens(const std::shared_ptr<T>& target) {
        removeTweens(static_cast<const Disposable*>(target.get()));
    }
    template <class T>
    bool containsTweens(const std::shared_ptr<T>& target) const {
        return containsTweens(static_cast<const Disposable*>(target.get()));
    }

    // A new tween, already on the clock.
    std::shared_ptr<Tween> tween(TargetRef target, double duration,
                                 Transition transition = Transitions::linear);
    // A new delayed call, already on the clock; with a target it ends with that target.
    std::shared_ptr<DelayedCall> delayCall(double delay, std::function<void()> call);
    std::shared_ptr<DelayedCall> delayCall(TargetRef target, double delay, std::function<void()> call);

    void advanceTime(double seconds);

    // Takes everything off the clock (scene teardown in tests, exit).
    void clear();

    // Objects on the clock.
    std::size_t size() const { return _index.size(); }

  private:
    std::shared_ptr<Animatable> detachAt(std::size_t slot);
    void compact();

    // Removed entries leave a null slot until the next advance compacts them, so an advance in progress
    // keeps its place and removing many costs no shuffling.
    std::vector<std::shared_ptr<Animatable>> _objects;
    std::unordered_map<const Animatable*, std::size_t> _index;
    bool _advancing = false;
};

}  // namespace rt
