#pragma once

#include "runtime/app/ApplicationOptions.h"
#include "runtime/app/InputEvents.h"
#include "runtime/app/Orientation.h"
#include "runtime/app/RendererChoice.h"
#include "runtime/core/ListenerList.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace rt {

class Stage;

// The per-frame phases that other parts of the runtime hang their work on, in the order they run.
enum class FramePhase { Animation, EnterFrame, Render };

// The host application: SDL, the window, the renderer and the frame loop.
//
// One frame (step) runs, in this order:
//   1. input events: pointer, keys, resize, activation, exit (SDL's queue, drained)
//   2. completions: CompletionQueue::shared().drain() (HTTP, asset loads, music end)
//   3. due runtime timers: TimerQueue::shared().runDue()
//   4. the animation clock (Juggler::shared()), then FramePhase::Animation hooks
//   5. the per-frame event of the displayed tree (stage()), then FramePhase::EnterFrame hooks
//   6. the stage is cleared and drawn, then FramePhase::Render hooks draw over it through renderer()
//   7. present
// Hooks of one phase run in the order they were added. Tests rely on this order.
// Steps 6 and 7 run only when the stage needs it (Stage::needsRender): a frame in which nothing that shows
// changed draws nothing, and what a frame computes never depends on whether it was drawn.
//
// run() starts a frame every 1/30 s of the clock (the game's frame rate: motions are written per frame).
// Between frames it sleeps in SDL's event wait; input that arrives meanwhile is held for the next frame's
// input step. A frame that overruns its slot is followed at once, and the schedule starts again from there
// instead of running the missed frames back to back. Vsync, where the GPU renderer has it, only keeps a
// present from tearing; it never sets the frame rate.
//
// At most one Application exists at a time (SDL is process-wide). It opens the audio engine for the device
// unless it is open already, and closes it when it closes.
class Application {
    struct CreateKey {
        explicit CreateKey() = default;
    };

  public:
    using PointerListener = std::function<void(const PointerEvent&)>;
    // Answers whether the key was handled. A back key nobody handles exits the application.
    using KeyListener = std::function<bool(DeviceKey)>;
    using ActivationListener = std::function<void(bool active)>;
    using ResizeListener = std::function<void(int width, int height)>;
    using ExitListener = std::function<void()>;
    using FrameHook = std::function<void(double dt)>;
    // Sees each SDL event before the application does; answering true takes it, and the application then
    // ignores it. For input the runtime reads itself (a text input's typing).
    using SdlEventListener = std::function<bool(const SDL_Event&)>;

    // Starts SDL and opens the window; nullptr (with the reason logged) when that fails.
    static std::unique_ptr<Application> create(const ApplicationOptions& options = {});
    // The running application, or nullptr.
    static Application* instance();

    // Use create(); the key keeps construction there.
    explicit Application(CreateKey);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // Runs frames until exit() (or the frame limit of the options), timing them on Clock::current().
    // Returns the process exit code.
    int run();
    // Runs one frame covering dt seconds. The caller moves the clock (a ManualClock in tests).
    void step(double dt);
    // Draws the stage and the render hooks and presents, whether or not anything changed (screenshots).
    void render();
    // Off, frames skip steps 6 and 7: a run that only computes (the level bot) draws nothing; render() still
    // draws on request.
    void setDrawing(bool drawing) { _drawing = drawing; }
    bool drawing() const { return _drawing; }

    static constexpr double framesPerSecond = 30;
    static constexpr double frameMs = 1000.0 / framesPerSecond;

    // Ends the run after the current frame.
    void exit();
    bool exitRequested() const { return _exitRequested; }

    SDL_Window* window() const { return _window; }
    // The root of the displayed tree, in stage pixels; it gets every pointer event before the listeners.
    Stage& stage() const { return *_stage; }
    SDL_Renderer* renderer() const { return _renderer; }
    bool audioAvailable() const { return _audioAvailable; }
    long frameCount() const { return _frameCount; }
    // Frames that drew and presented (render() included).
    long drawnFrameCount() const { return _drawnFrameCount; }
    // The renderer in use and why it was chosen.
    const RendererChoice& rendererChoice() const { return _rendererChoice; }

    // Stage size in pixels: the renderer's output size.
    int stageWidth() const { return _stageWidth; }
    int stageHeight() const { return _stageHeight; }
    // Asks the window for a new size; listeners hear of it in the input step of the next frame.
    void resizeStage(int width, int height);

    // Cleared to this 24-bit RGB colour before the render hooks draw.
    void setClearColour(std::uint32_t rgb);
    std::uint32_t clearColour() const { return _clearColour; }

    // Display rotation. A desktop window never rotates by itself: the device's orientation is the stage's
    // shape, and the rotation settings are only kept for whoever reads them; nothing on screen changes.
    Orientation deviceOrientation() const {
        return _stageHeight > _stageWidth ? Orientation::Portrait : Orientation::Landscape;
    }
    bool autoOrients() const { return _autoOrients; }
    void setAutoOrients(bool value) { _autoOrients = value; }
    // The aspect the display is held to; none: either.
    std::optional<Orientation> aspectRatio() const { return _aspectRatio; }
    void setAspectRatio(Orientation value) { _aspectRatio = value; }
    Orientation orientation() const { return _orientation.value_or(deviceOrientation()); }
    void setOrientation(Orientation value) { _orientation = value; }

    bool isActive() const { return _active; }
    void keepScreenAwake(bool awake);
    bool screenKeptAwake() const;

    ListenerId addFrameHook(FramePhase phase, FrameHook hook);
    ListenerId addPointerListener(PointerListener listener) {
        return _pointerListeners.add(std::move(listener));
    }
    ListenerId addKeyListener(KeyListener listener) { return _keyListeners.add(std::move(listener)); }
    ListenerId addActivationListener(ActivationListener listener) {
        return _activationListeners.add(std::move(listener));
    }
    ListenerId addResizeListener(ResizeListener listener) {
        return _resizeListeners.add(std::move(listener));
    }
    // The host's exit event (window closed, the system ending the process); the application exits after.
    ListenerId addExitListener(ExitListener listener) { return _exitListeners.add(std::move(listener)); }
    ListenerId addSdlEventListener(SdlEventListener listener) {
        return _sdlEventListeners.add(std::move(listener));
    }
    // Removes a hook or listener of any kind; false when the id is unknown.
    bool remove(ListenerId id);
    bool removeFrameHook(ListenerId id) { return remove(id); }

  private:
    struct Finger {
        std::int64_t sdlId;
        float x;
        float y;
    };

    bool open(const ApplicationOptions& options);
    bool createRenderer(RendererPreference preference);
    // Sleeps in the event wait until the clock reaches dueMs, holding the events that arrive.
    void waitUntil(double dueMs);
    void logFrameTimes() const;
    void close();

    void pumpEvents();
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void handleMouse(const SDL_Event& event);
    void handleFinger(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void setActive(bool active);
    void endAllPointers();
    void updateStageSize();
    void deliver(const PointerEvent& event);
    void runPhase(FramePhase phase, double dt);

    SDL_Window* _window = nullptr;
    std::shared_ptr<Stage> _stage;
    SDL_Renderer* _renderer = nullptr;
    bool _sdlStarted = false;
    bool _imageStarted = false;
    bool _audioAvailable = false;
    RendererChoice _rendererChoice;

    std::optional<long> _frameLimit;
    long _frameCount = 0;
    long _drawnFrameCount = 0;
    // run()'s frames that started more than 1 ms after they were due, and the latest start.
    long _pacedFrames = 0;
    long _lateFrames = 0;
    double _maxLatenessMs = 0;
    // Events taken from SDL's queue while waiting between frames, for the next input step.
    std::vector<SDL_Event> _heldEvents;
    bool _exitRequested = false;
    bool _drawing = true;
    bool _active = true;
    bool _autoOrients = true;
    std::optional<Orientation> _aspectRatio;
    std::optional<Orientation> _orientation;
    int _stageWidth = 0;
    int _stageHeight = 0;
    std::uint32_t _clearColour = 0x000000;

    bool _mouseDown = false;
    float _mouseX = 0;
    float _mouseY = 0;
    // Slot i holds the SDL finger reported as pointer id i + 1; a lifted finger frees its slot.
    std::vector<std::optional<Finger>> _fingers;

    std::array<ListenerList<void(double)>, 3> _phaseHooks;
    ListenerList<void(const PointerEvent&)> _pointerListeners;
    ListenerList<bool(DeviceKey)> _keyListeners;
    ListenerList<void(bool)> _activationListeners;
    ListenerList<void(int, int)> _resizeListeners;
    ListenerList<void()> _exitListeners;
    ListenerList<bool(const SDL_Event&)> _sdlEventListeners;
};

}  // namespace rt
