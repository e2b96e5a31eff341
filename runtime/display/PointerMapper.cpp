/*
 * Translates one SDL event at a time into at most one stage pointer event; an event it does not
 * use gives an empty result. Mouse events are answered from the event and the scale alone, while
 * finger events go through mapFinger, whose table gives a finger the same id from down through
 * motion to up. Since that table changes on down and up, finger events must be passed in the order
 * SDL delivers them.
 */
#include "runtime/display/PointerMapper.h"

#include <algorithm>

#include "runtime/core/Log.h"

namespace rt {

std::optional<PointerEvent> PointerMapper::map(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return std::nullopt;
            PointerPhase phase =
                event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Began : PointerPhase::Ended;
            return PointerEvent{0, phase, b.x * _mouseScaleX, b.y * _mouseScaleY};
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            if (m.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // The state holds every button kept down during the motion, so a drag with only the
            // right button counts as hovering.
            PointerPhase phase = (m.state & SDL_BUTTON_LMASK) ? PointerPhase::Moved : PointerPhase::Hover;
            return PointerEvent{0, phase, m.x * _mouseScaleX, m.y * _mouseScaleY};
        }
        case SDL_FINGERDOWN:
            return mapFinger(event.tfinger, PointerPhase::Began);
        case SDL_FINGERMOTION:
            return mapFinger(event.tfinger, PointerPhase::Moved);
        case SDL_FINGERUP:
            return mapFinger(event.tfinger, PointerPhase::Ended);
        default:
            return std::nullopt;
    }
}

std::optional<PointerEvent> PointerMapper::mapFinger(const SDL_TouchFingerEvent& finger, PointerPhase phase) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
    auto it = _fingers.find(finger.fingerId);
    int index = 0;
    if (phase == PointerPhase::Began) {
        if (it != _fingers.end()) {
            index = it->second;  // a repeated down keeps its index; the stage repairs the missing up
        } else {
            auto inUse = [&](int i) {
                return std::any_of(_fingers.begin(), _fingers.end(),
                                   [i](const auto& f) { return f.second == i; });
            };
            // With indices 0 and 2 taken the search stops at 1, and the new finger is reported as
            // id 2.
            while (inUse(index))
                ++index;  // the lowest free index
            _fingers[finger.fingerId] = index;
        }
    } else {
        if (it == _fingers.end()) {
            log().warn("finger {} {} without going down; ignored", finger.fingerId,
                       phase == PointerPhase::Moved ? "moved" : "lifted");
            return std::nullopt;
        }
        index = it->second;
        // The index was copied out before the erase, so the lift still carries its id while the
        // next finger down can reuse it.
        if (phase == PointerPhase::Ended) _fingers.erase(it);
    }
    return PointerEvent{index + 1, phase, finger.x * _stageWidth, finger.y * _stageHeight};
}

}  // namespace rt
