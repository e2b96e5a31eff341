#pragma once

#include "runtime/app/Application.h"
#include "runtime/app/InputEvents.h"
#include "runtime/app/ManualClock.h"
#include "support/runtime/Pixels.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace rt::test {

// Boots the real Application headless: SDL's dummy video driver, the software renderer and a
// ManualClock, so frames, timers and animations move only when the test steps them.
// Input is pushed through SDL's own event queue at stage coordinates and reaches the listeners in
// the input step of the next frame, exactly as device input does.
class HeadlessApp {
  public:
    static constexpr double defaultDt = 1.0 / 30.0;

    // Throws std::runtime_error when the application cannot start.
    explicit HeadlessApp(int width = 1280, int height = 720);
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    Application& app() { return *_app; }
    ManualClock& clock() { return *_clock; }

    // Advances the clock by dt seconds, then runs one frame with that dt.
    void step(double dt = defaultDt);
    void steps(int count, double dt = defaultDt);
    // Off: the frames that follow run their work and draw nothing (benchmarks of the game's logic).
    void setDrawing(bool drawing) { _app->setDrawing(drawing); }

    // id 0 is the mouse (which alone can hover); id n > 0 is the finger SDL numbers n - 1.
    void pointer(int id, PointerPhase phase, float x, float y);
    // A device key pressed and released.
    void key(DeviceKey key);
    void pressKey(std::int32_t sdlKeycode, bool repeat = false);
    // Window focus, as the desktop reports it.
    void focus(bool gained);
    // The host asking the application to end (window closed).
    void quit();
    // Resizes the window and runs a frame, so resize listeners have run when this returns.
    void resize(int width, int height, double dt = defaultDt);

    // The stage as it stands, drawn and presented for the picture.
    std::optional<Pixels> capture() const;
    bool saveScreenshot(const std::filesystem::path& path) const;

  private:
    std::shared_ptr<ManualClock> _clock;
    std::unique_ptr<Application> _app;
};

}  // namespace rt::test
