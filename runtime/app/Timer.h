#pragma once

#include "runtime/core/Disposable.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace rt {

class TimerQueue;

// A runtime timer on the installed Clock: after start() it ticks once per delay; with a repeat count
// above 0 it completes after that many ticks (0 repeats endlessly). Ticks fire from the frame's timer
// step, never from inside start(), so a 0 ms delay fires on a later turn of the loop.
//
// A running timer is kept alive by the timer queue until it completes or is stopped; handlers that
// capture the timer should capture it weakly. Always owned by std::shared_ptr (see create()).
class Timer : public Disposable, public std::enable_shared_from_this<Timer> {
  public:
    using Handler = std::function<void(Timer&)>;

    // delayMs may have a fraction; a negative or non-finite delay is taken as 0 (logged).
    // A negative repeat count is taken as 1 (logged).
    Timer(double delayMs, int repeatCount);

    static std::shared_ptr<Timer> create(double delayMs, int repeatCount = 0);

    void setOnTick(Handler handler) { _onTick = std::move(handler); }
    void setOnComplete(Handler handler) { _onComplete = std::move(handler); }

    // Starts or resumes counting from now. A timer that already completed starts over from 0 ticks.
    void start();
    // Cancels what is pending; the tick count is kept, so start() resumes it.
    void stop();
    // Stops and sets the tick count back to 0.
    void reset();

    double delay() const { return _delayMs; }
    int repeatCount() const { return _repeatCount; }
    int currentCount() const { return _currentCount; }
    bool running() const { return _running; }

  protected:
    void onDispose() override;

  private:
    friend class TimerQueue;

    // Called by the queue when the tick due at _dueMs fires. Returns whether the timer still runs.
    bool fire();

    double _delayMs;
    int _repeatCount;
    int _currentCount = 0;
    bool _running = false;
    Handler _onTick;
    Handler _onComplete;

    // Scheduling state, owned by TimerQueue.
    double _dueMs = 0;
    std::uint64_t _sequence = 0;  // start order: tie-break between timers due at the same instant
};

}  // namespace rt
