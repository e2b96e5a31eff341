#pragma once

#include "runtime/core/Disposable.h"

#include <concepts>
#include <memory>

namespace rt {

// What an animation acts on, held weakly so the clock never keeps an object alive. The address compares
// identity; it is read only while the weak reference shows the object alive (all on the main thread).
class TargetRef {
  public:
    // No target.
    TargetRef() = default;

    template <class T>
    requires std::derived_from<T, Disposable> TargetRef(const std::shared_ptr<T>& target)
        : _weak(target), _key(target.get()), _set(target != nullptr) {}

    template <class T>
    requires std::derived_from<T, Disposable> TargetRef(const std::weak_ptr<T>& target)
        : TargetRef(target.lock()) {
        _set = true;  // an already expired weak reference is a target that is gone
    }

    bool isSet() const { return _set; }

    // A target was given and has since been destroyed or disposed.
    bool isGone() const { return _set && (_weak.expired() || _key->isDisposed()); }

    // True when `target` is this very object and it still exists.
    bool refersTo(const Disposable* target) const { return _key && _key == target && !_weak.expired(); }

    std::shared_ptr<Disposable> lock() const { return _weak.lock(); }

  private:
    std::weak_ptr<Disposable> _weak;
    const Disposable* _key = nullptr;
    bool _set = false;
};

}  // namespace rt
