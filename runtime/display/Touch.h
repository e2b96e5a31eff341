#pragma once

#include <memory>

#include "runtime/display/Point.h"
#include "runtime/display/TouchPhase.h"

namespace rt {

class DisplayObject;

// One finger (or the mouse) as the display tree reports it. Positions are global (stage pixels). The target
// is fixed where the touch began: moved and ended go to it even outside its bounds.
class Touch {
  public:
    Touch(int id, TouchPhase phase, Point global, Point previousGlobal, std::weak_ptr<DisplayObject> target,
          bool cancelled = false)
        : _id(id),
          _phase(phase),
          _global(global),
          _previousGlobal(previousGlobal),
          _target(std::move(target)),
          _cancelled(cancelled) {}

    int id() const { return _id; }
    TouchPhase phase() const { return _phase; }
    // An ended touch that was broken off (the application lost focus) rather than lifted.
    bool cancelled() const { return _cancelled; }
    double globalX() const { return _global.x; }
    double globalY() const { return _global.y; }
    double previousGlobalX() const { return _previousGlobal.x; }
    double previousGlobalY() const { return _previousGlobal.y; }
    // Null once the target is gone.
    std::shared_ptr<DisplayObject> target() const { return _target.lock(); }

    Point location(const DisplayObject& space) const;
    Point previousLocation(const DisplayObject& space) const;
    // location - previousLocation, in that space.
    Point movement(const DisplayObject& space) const;
    // The target is the node or lies inside it.
    bool isTouching(const DisplayObject& node) const;

  private:
    int _id;
    TouchPhase _phase;
    Point _global;
    Point _previousGlobal;
    std::weak_ptr<DisplayObject> _target;
    bool _cancelled;
};

}  // namespace rt
