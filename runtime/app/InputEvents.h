#pragma once

namespace rt {

// Raw pointer input in stage pixels, as the application layer reads it from SDL (mouse and fingers).
// The display tree turns these into touches on its nodes.
enum class PointerPhase { Began, Moved, Ended, Hover };

struct PointerEvent {
    int id = 0;  // 0 for the mouse, finger index + 1 otherwise
    PointerPhase phase = PointerPhase::Began;
    float x = 0;
    float y = 0;
    // Ended without a lift (the application lost focus): whatever the press started must not act on it.
    bool cancelled = false;

    bool operator==(const PointerEvent&) const = default;
};

// Device keys the game reacts to: Escape / Android back, and Menu / F1.
enum class DeviceKey { Back, Menu };

}  // namespace rt
