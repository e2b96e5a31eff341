#pragma once

#include <memory>

namespace rt {

// The one source of time. The epoch clock, the run-time milliseconds, the runtime timers and the
// animation clock all read the installed clock, so a test that advances a ManualClock moves them together.
class Clock {
  public:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock() = default;

    // Milliseconds since 1970-01-01 UTC.
    virtual double epochMs() const = 0;
    // Milliseconds since the clock started; never goes backwards.
    virtual double runMs() const = 0;

    // Moves the clock to runMs when it moves only when told (a manual clock) and answers true; a real clock
    // answers false and the caller must wait for that time.
    virtual bool skipTo(double /*runMs*/) { return false; }

    // Seconds covered by the frame being run (0 before the first frame).
    double frameDt() const { return _frameDt; }
    void setFrameDt(double seconds) { _frameDt = seconds; }

    // The installed clock; a RealClock unless something else was installed.
    static Clock& current();
    // Installs a clock for the whole process; nullptr goes back to a fresh RealClock.
    static void install(std::shared_ptr<Clock> clock);

  private:
    double _frameDt = 0;
};

}  // namespace rt
