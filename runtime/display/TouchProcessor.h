#pragma once

#include <map>
#include <memory>

#include "runtime/app/InputEvents.h"
#include "runtime/display/Point.h"

namespace rt {

class DisplayObject;
class Stage;
class Touch;

// Turns raw pointer events (stage pixels) into touches on the stage's nodes. Each finger and the mouse is its
// own touch; the target is the node hit where the touch began (the stage when nothing else is hit) and stays
// the target until the touch ends. A hovering pointer's target follows the pointer; the node it leaves is
// told with a touch event in which it has no touch.
class TouchProcessor {
  public:
    explicit TouchProcessor(Stage& stage) : _stage(stage) {}

    void handle(const PointerEvent& event);
    // Touches currently pressed.
    int activeTouchCount() const { return static_cast<int>(_pressed.size()); }

  private:
    struct Tracked {
        Point position;
        std::weak_ptr<DisplayObject> target;
    };

    std::weak_ptr<DisplayObject> targetAt(Point global);
    void began(int id, Point p);
    void moved(int id, Point p);
    void ended(int id, Point p, bool cancelled = false);
    void hover(int id, Point p);
    // Tells the node a pointer hovered over that it is no longer there.
    void leaveHover(int id, const std::weak_ptr<DisplayObject>& newTarget, const Touch& touch);

    Stage& _stage;
    std::map<int, Tracked> _pressed;
    std::map<int, Tracked> _hovering;
};

}  // namespace rt
