#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "runtime/app/InputEvents.h"

namespace rt {

// Turns SDL mouse and finger events into the raw pointer events the stage takes (stage pixels; id 0 the
// mouse, finger index + 1 for fingers, the lowest free index first). The left mouse button presses; motion
// without it hovers. Events SDL synthesises from the other kind (mouse from touch, touch from mouse) are
// dropped, so a tap never arrives twice.
class PointerMapper {
  public:
    // Mouse positions are multiplied by this (window coordinates to pixels on high-density screens).
    void setMouseScale(float x, float y) {
        _mouseScaleX = x;
        _mouseScaleY = y;
    }
    // Finger positions arrive normalised to the window; they are scaled to this size.
    void setStageSize(int width, int height) {
        _stageWidth = width;
        _stageHeight = height;
    }

    std::optional<PointerEvent> map(const SDL_Event& event);
    int activeFingerCount() const { return static_cast<int>(_fingers.size()); }

  private:
    std::optional<PointerEvent> mapFinger(const SDL_TouchFingerEvent& finger, PointerPhase phase);

    float _mouseScaleX = 1;
    float _mouseScaleY = 1;
    int _stageWidth = 0;
    int _stageHeight = 0;
    std::map<SDL_FingerID, int> _fingers;  // SDL's finger id -> index
};

}  // namespace rt
