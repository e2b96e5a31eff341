/*
 * Turns finger movement into a velocity and spends it frame by frame on a list's position.
 * follow() sorts touches by phase into the began, moved and ended calls, which build up the
 * velocity, and step() applies and halves it. step() does not look at the drag state, so the list
 * moves by the same rule during a drag and after it.
 */
#include "shell/KineticScroller.h"

#include <algorithm>
#include <cmath>

#include "runtime/app/Clock.h"
#include "runtime/display/Touch.h"

namespace bm {

namespace {

// Halves a velocity and stops it once it falls below the rest speed.
double slowed(double velocity) {
    const double half = velocity / 2;
    return std::abs(half) < KineticScroller::restVelocity ? 0 : half;
}

}  // namespace

void KineticScroller::follow(const rt::Touch& touch, bool canScroll) {
    const double now = rt::Clock::current().runMs();
    switch (touch.phase()) {
        case rt::TouchPhase::Began:
            touchBegan(now, canScroll);
            break;
        case rt::TouchPhase::Moved:
            // Previous minus current, since step() subtracts the velocity: a finger going from 100
            // to 90 gives 10, adds 4 to the velocity and moves the layer towards lower positions.
            touchMoved(now, touch.previousGlobalX() - touch.globalX(),
                       touch.previousGlobalY() - touch.globalY());
            break;
        case rt::TouchPhase::Ended:
            touchEnded(now);
            break;
        default:
            break;
    }
}

void KineticScroller::touchBegan(double nowMs, bool canScroll) {
    if (_dragging || !canScroll) return;
    _dragging = true;
    _lastTimeTouched = nowMs;
    _velocityX = 0;
    _velocityY = 0;
}

void KineticScroller::touchMoved(double nowMs, double dx, double dy) {
    if (!_dragging) return;
    if (nowMs - _lastTimeTouched <= touchGapMs) {
        _velocityX += dx * velocityGain;
        _velocityY += dy * velocityGain;
    }
    // Updated even when the movement came too late to count, so after a pause only the first
    // movement is lost.
    _lastTimeTouched = nowMs;
}

void KineticScroller::touchEnded(double nowMs) {
    if (!_dragging) return;
    _dragging = false;
    _lastTimeTouched = nowMs;
}

double KineticScroller::step(Axis axis, double position, double windowSize, double contentSize) {
    // A list shorter than its window has nowhere to go: its lower end is 0 too.
    const double lowest = std::min(0.0, windowSize - contentSize);
    auto advance = [&](double& velocity, Axis own) {
        // Both axes slow down, but only the scroll axis moves the position. A velocity of 4 moves
        // it by 4, 2, 1, 0.5, 0.25 and 0.125, then stops.
        if (std::abs(velocity) < restVelocity) return;
        if (own == axis) position = std::clamp(position - velocity, lowest, 0.0);
        velocity = slowed(velocity);
    };
    advance(_velocityX, Axis::X);
    advance(_velocityY, Axis::Y);
    return position;
}

void KineticScroller::reset() {
    _dragging = false;
    _velocityX = 0;
    _velocityY = 0;
}

}  // namespace bm
