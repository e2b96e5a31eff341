#pragma once

namespace rt {
class Touch;
}

namespace bm {

// The drag-and-coast rule of the game's kinetic lists. It holds the drag state and both velocities (design
// units per frame); the list owns its layer and hands in the positions and sizes along its scroll axis.
// Times are run-time milliseconds.
class KineticScroller {
  public:
    // A movement counts toward the speed only when the previous touch event came at most this long before.
    static constexpr double touchGapMs = 300;
    static constexpr double velocityGain = 0.4;
    static constexpr double restVelocity = 0.1;

    enum class Axis { X, Y };

    // A touch went down on the list. Ignored while a drag runs or when `canScroll` is false (the list is
    // not built, or its content is smaller than its window along the axis); else the drag starts at rest.
    void touchBegan(double nowMs, bool canScroll);
    // d = previous position - current position of the finger, per axis, during a drag.
    void touchMoved(double nowMs, double dx, double dy);
    // The finger left: the list coasts on.
    void touchEnded(double nowMs);
    // One frame: the layer's position along the scroll axis moves by that axis's velocity and is kept
    // between (window - content) and 0; every velocity halves and stops below restVelocity. Answers the new
    // position.
    double step(Axis axis, double position, double windowSize, double contentSize);
    // One touch on the list, by its phase: began, moved (both axes, in stage pixels) or ended, at the run
    // time now; other phases are ignored.
    void follow(const rt::Touch& touch, bool canScroll);
    // Ends a drag and stops both velocities.
    void reset();

    bool dragging() const { return _dragging; }
    bool moving() const { return _velocityX != 0 || _velocityY != 0; }
    double lastTimeTouched() const { return _lastTimeTouched; }
    double velocityX() const { return _velocityX; }
    double velocityY() const { return _velocityY; }

  private:
    bool _dragging = false;
    double _lastTimeTouched = 0;
    double _velocityX = 0;
    double _velocityY = 0;
};

}  // namespace bm
