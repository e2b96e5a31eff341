#pragma once

#include "runtime/display/Event.h"

namespace rt {

// The per-frame event; reaches only nodes on the displayed stage.
class EnterFrameEvent : public Event {
  public:
    explicit EnterFrameEvent(double passedTime) : Event(ENTER_FRAME), _passedTime(passedTime) {}

    // Seconds since the previous frame.
    double passedTime() const { return _passedTime; }

  private:
    double _passedTime;
};

}  // namespace rt
