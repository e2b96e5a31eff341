#pragma once

#include <optional>
#include <vector>

#include "runtime/display/Event.h"
#include "runtime/display/Touch.h"

namespace rt {

// Dispatched (bubbling) to the target of the touches that changed.
class TouchEvent : public Event {
  public:
    explicit TouchEvent(std::vector<Touch> touches) : Event(TOUCH, true), _touches(std::move(touches)) {}

    const std::vector<Touch>& touches() const { return _touches; }
    // The first touch on the node (its target is the node or inside it), optionally of one phase; null if
    // none.
    const Touch* getTouch(const DisplayObject& node, std::optional<TouchPhase> phase = {}) const;
    std::vector<const Touch*> getTouches(const DisplayObject& node,
                                         std::optional<TouchPhase> phase = {}) const;

  private:
    std::vector<Touch> _touches;
};

}  // namespace rt
