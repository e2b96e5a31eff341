#include "runtime/app/Application.h"

#include "runtime/anim/Juggler.h"
#include "runtime/app/Clock.h"
#include "runtime/app/LeakCheckSupport.h"
#include "runtime/app/TimerQueue.h"
#include "runtime/audio/AlsaMessages.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/core/CompletionQueue.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>
#include <utility>

namespace rt {

namespace {

Application* runningApplication = nullptr;

// The event wait counts whole milliseconds and may wake late by one: it sleeps until this much before the
// frame is due, and a plain sleep, which is finer, covers the rest.
constexpr double eventWaitMarginMs = 1.5;
constexpr double lateFrameMs = 1.0;
constexpr unsigned glRendererName = 0x1F01;  // GL_RENDERER

struct KeyMapping {
    SDL_Keycode sdl;
    DeviceKey key;
};

constexpr KeyMapping keyMappings[] = {
    {SDLK_ESCAPE, DeviceKey::Back},       // desktop
    {SDLK_AC_BACK, DeviceKey::Back},      // Android back key
    {SDLK_F1, DeviceKey::Menu},           // desktop
    {SDLK_MENU, DeviceKey::Menu},         // Android menu key
    {SDLK_APPLICATION, DeviceKey::Menu},  // the menu key of PC keyboards
};

std::optional<DeviceKey> deviceKeyFor(SDL_Keycode sym) {
    for (const auto& m : keyMappings) {
        if (m.sdl == sym) return m.key;
    }
    return std::nullopt;
}

bool isHeadlessDriver(const char* driver) {
    std::string_view name = driver ? driver : "";
    return name == "dummy" || name == "offscreen";
}

// GL's name for what rasterises, for a renderer of SDL's OpenGL family; empty for any other.
std::string glRendererOf(const SDL_RendererInfo& info) {
    std::string_view driver = info.name ? info.name : "";
    if (!driver.starts_with("opengl") || !SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(glRendererName) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

Application::Application(CreateKey) {}

std::unique_ptr<Application> Application::create(const ApplicationOptions& options) {
    if (runningApplication) {
        log().error("Application: one is already running; a second cannot start");
        return nullptr;
    }
    auto app = std::make_unique<Application>(CreateKey{});
    if (!app->open(options)) return nullptr;  // the destructor undoes what was started
    runningApplication = app.get();
    return app;
}

Application* Application::instance() {
    return runningApplication;
}

Application::~Application() {
    if (runningApplication == this) {
        runningApplication = nullptr;
        // Pending timers may hold textures: release them while the renderer still exists. The completion
        // queue is left alone: its pollers belong to services that outlive one application.
        TimerQueue::shared().clear();
    }
    close();
}

bool Application::open(const ApplicationOptions& options) {
    _frameLimit = options.frameLimit;
#if defined(__GLIBC__)
    // Decoded pictures are large blocks made on worker threads and freed once uploaded (or unloaded). glibc
    // would raise its mmap threshold past their size after the first one is freed, and later ones would
    // then stay in the heap after free: a fixed threshold hands their memory back to the system.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif

    // Touches arrive as touches and the mouse as the mouse: no synthesised duplicates of either.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // On Android the back key reaches us as SDLK_AC_BACK instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log().error("SDL video could not start: {} (without a display, set SDL_VIDEODRIVER=dummy)",
                    SDL_GetError());
        return false;
    }
    _sdlStarted = true;

    routeAlsaMessagesToLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        _audioAvailable = true;
    } else {
        log().warn("No audio device ({}); the game runs silent", SDL_GetError());
    }

    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        log().error("PNG support of SDL_image could not start: {}", IMG_GetError());
        return false;
    }
    _imageStarted = true;

    const char* driver = SDL_GetCurrentVideoDriver();
    // A window larger than the screen can't be seen whole, and a huge one costs gigabytes per frame.
    std::optional<WindowSize> usable;
    if (SDL_Rect bounds{}; !isHeadlessDriver(driver) && SDL_GetDisplayUsableBounds(0, &bounds) == 0)
        usable = WindowSize{bounds.w, bounds.h};
    const WindowSize window = ApplicationOptions::fitWindowSize(options.window, usable);
    if (window != options.window)
        log().warn("Window {}x{} is larger than the {} allows; opening {}x{}", options.window.width,
                   options.window.height, usable ? "display" : "headless limit", window.width, window.height);

    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               window.width, window.height, SDL_WINDOW_RESIZABLE);
    if (!_window) {
        log().error("Window {}x{} could not open: {}", window.width, window.height, SDL_GetError());
        return false;
    }

    if (!createRenderer(options.renderer)) return false;
    keepGraphicsDriversMappedForLeakCheck();

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    SDL_GetRendererOutputSize(_renderer, &_stageWidth, &_stageHeight);
    _stage = std::make_shared<Stage>(_stageWidth, _stageHeight);
    _stage->setColor(_clearColour);
    // The game reads no text input; this keeps input methods from taking key presses.
    SDL_StopTextInput();
    log().info("Stage {}x{} on the {} video driver, {} renderer: {}", _stageWidth, _stageHeight,
               driver ? driver : "?", info.name ? info.name : "?", _rendererChoice.reason);
    // SDL wants the mixer opened on this thread; an engine already open (a silent test) stays as it is.
    if (!AudioEngine::shared().mixer()) AudioEngine::shared().open(AudioOutput::Device);
    return true;
}

bool Application::createRenderer(RendererPreference preference) {
    auto choice = RendererChoice::beforeProbe(preference, isHeadlessDriver(SDL_GetCurrentVideoDriver()));
    if (!choice) {
        // Vsync keeps presents from tearing; the frame timer, not the present, paces the frames.
        _renderer = SDL_CreateRenderer(
            _window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (_renderer) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(_renderer, &info);
            choice = RendererChoice::afterProbe(preference, info.name ? info.name : "", glRendererOf(info));
            if (!choice->gpu) {
                SDL_DestroyRenderer(_renderer);
                _renderer = nullptr;
            }
        } else {
            choice = RendererChoice{false, std::string("no GPU renderer: ") + SDL_GetError()};
            if (preference == RendererPreference::Gpu) log().warn("--renderer gpu: {}", choice->reason);
        }
    }
    _rendererChoice = *choice;
    if (!_renderer) {
        // Left to itself, SDL shows a software renderer's frames through a GPU renderer's texture: on a
        // software rasteriser that costs more than the drawing, so the window's own surface is used.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!_renderer) {
        log().error("No renderer: {}", SDL_GetError());
        return false;
    }
    return true;
}

void Application::close() {
    for (auto& hooks : _phaseHooks)
        hooks.clear();
    _pointerListeners.clear();
    _keyListeners.clear();
    _activationListeners.clear();
    _resizeListeners.clear();
    _exitListeners.clear();
    _sdlEventListeners.clear();

    if (_stage) _stage->dispose();
    _stage.reset();
    // Textures must go before their renderer, or they would free what SDL already freed.
    if (_renderer) Texture::disposeAllOf(_renderer);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    // Music ends go to the queue this loop drains: quiet the engine before the loop (and, at exit, the queue)
    // is gone.
    AudioEngine::shared().close();
    if (_imageStarted) IMG_Quit();
    _imageStarted = false;
    // Only what this application started: the mixer holds SDL's audio on its own and may outlive it.
    if (_audioAvailable) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _audioAvailable = false;
    if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    _sdlStarted = false;
    // Nobody else holds any of SDL: release the rest of it too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

int Application::run() {
    Clock& clock = Clock::current();
    double last = clock.runMs();
    double due = last;
    while (!_exitRequested && !(_frameLimit && _frameCount >= *_frameLimit)) {
        waitUntil(due);
        double start = clock.runMs();
        double lateness = start - due;
        ++_pacedFrames;
        if (lateness > lateFrameMs) ++_lateFrames;
        _maxLatenessMs = std::max(_maxLatenessMs, lateness);
        double dt = std::max(0.0, start - last) / 1000.0;
        last = start;
        step(dt);
        due += frameMs;
        // Overran its slot: the next frame starts now, and the schedule from it.
        due = std::max(due, clock.runMs());
    }
    logFrameTimes();
    return 0;
}

void Application::waitUntil(double dueMs) {
    Clock& clock = Clock::current();
    // A manual clock moves only when told: waiting on it means moving it.
    if (clock.skipTo(dueMs)) return;
    for (double left = dueMs - clock.runMs(); left > 0; left = dueMs - clock.runMs()) {
        if (left <= eventWaitMarginMs) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
            continue;
        }
        if (SDL_WaitEventTimeout(nullptr, int(left - eventWaitMarginMs) + 1) != 1) continue;
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
            _heldEvents.push_back(event);
    }
}

void Application::logFrameTimes() const {
    if (_pacedFrames == 0) return;
    log().info("Frames: {} run, {} drawn; {} started more than {} ms late, the latest by {:.2f} ms",
               _frameCount, _drawnFrameCount, _lateFrames, lateFrameMs, _maxLatenessMs);
}

void Application::step(double dt) {
    Clock::current().setFrameDt(dt);
    pumpEvents();
    CompletionQueue::shared().drain();
    TimerQueue::shared().runDue();
    Juggler::shared().advanceTime(dt);
    runPhase(FramePhase::Animation, dt);
    _stage->advanceFrame(dt);
    runPhase(FramePhase::EnterFrame, dt);
    if (_drawing && _stage->needsRender()) render();
    ++_frameCount;
}

void Application::render() {
    SDL_SetRenderTarget(_renderer, nullptr);
    // The stage clears to the clear colour and draws the tree; render hooks draw over it.
    _stage->render(_renderer);
    runPhase(FramePhase::Render, Clock::current().frameDt());
    SDL_RenderPresent(_renderer);
    if (++_drawnFrameCount == 1) log().info("First frame drawn");
}

void Application::setClearColour(std::uint32_t rgb) {
    _clearColour = rgb;
    if (_stage) _stage->setColor(rgb);
}

void Application::deliver(const PointerEvent& event) {
    _stage->handlePointer(event);
    _pointerListeners.notify(event);
}

void Application::runPhase(FramePhase phase, double dt) {
    _phaseHooks[static_cast<std::size_t>(phase)].notify(dt);
}

void Application::exit() {
    _exitRequested = true;
}

void Application::resizeStage(int width, int height) {
    if (width < 1 || height < 1 || width > ApplicationOptions::maxWindowSide ||
        height > ApplicationOptions::maxWindowSide) {
        log().warn("Stage size {}x{} refused: each side must be 1 to {} pixels", width, height,
                   ApplicationOptions::maxWindowSide);
        return;
    }
    SDL_SetWindowSize(_window, width, height);
}

void Application::keepScreenAwake(bool awake) {
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool Application::screenKeptAwake() const {
    return !SDL_IsScreenSaverEnabled();
}

ListenerId Application::addFrameHook(FramePhase phase, FrameHook hook) {
    return _phaseHooks[static_cast<std::size_t>(phase)].add(std::move(hook));
}

bool Application::remove(ListenerId id) {
    for (auto& hooks : _phaseHooks) {
        if (hooks.remove(id)) return true;
    }
    return _pointerListeners.remove(id) || _keyListeners.remove(id) || _activationListeners.remove(id) ||
           _resizeListeners.remove(id) || _exitListeners.remove(id) || _sdlEventListeners.remove(id);
}

void Application::pumpEvents() {
    // Only the events queued when the step began: a listener that pushes events cannot keep the step here.
    SDL_PumpEvents();
    std::vector<SDL_Event> events = std::move(_heldEvents);
    _heldEvents.clear();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        events.push_back(event);
    for (const auto& e : events)
        handleEvent(e);
}

void Application::handleEvent(const SDL_Event& event) {
    if (_sdlEventListeners.notifyUntilHandled(event)) return;
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            _exitListeners.notify();
            exit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setActive(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setActive(true);
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            handleMouse(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event);
            break;
        case SDL_KEYDOWN:
            handleKey(event);
            break;
        default:
            break;
    }
}

void Application::handleWindowEvent(const SDL_Event& event) {
    if (event.window.windowID != SDL_GetWindowID(_window)) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateStageSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            setActive(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            setActive(false);
            break;
        default:
            break;
    }
}

void Application::handleMouse(const SDL_Event& event) {
    // Window coordinates to stage pixels (they differ on high-density screens).
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    float sx = windowWidth > 0 ? float(_stageWidth) / float(windowWidth) : 1.0f;
    float sy = windowHeight > 0 ? float(_stageHeight) / float(windowHeight) : 1.0f;

    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        _mouseX = float(event.motion.x) * sx;
        _mouseY = float(event.motion.y) * sy;
        deliver({0, _mouseDown ? PointerPhase::Moved : PointerPhase::Hover, _mouseX, _mouseY});
        return;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
    _mouseX = float(event.button.x) * sx;
    _mouseY = float(event.button.y) * sy;
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (down == _mouseDown) return;  // a press or release we already reported
    _mouseDown = down;
    deliver({0, down ? PointerPhase::Began : PointerPhase::Ended, _mouseX, _mouseY});
}

void Application::handleFinger(const SDL_Event& event) {
    const auto& f = event.tfinger;
    float x = f.x * float(_stageWidth);
    float y = f.y * float(_stageHeight);
    auto slot = std::find_if(_fingers.begin(), _fingers.end(),
                             [&](const auto& finger) { return finger && finger->sdlId == f.fingerId; });

    if (event.type == SDL_FINGERDOWN) {
        if (slot != _fingers.end()) return;  // already down
        slot = std::find_if(_fingers.begin(), _fingers.end(), [](const auto& finger) { return !finger; });
        if (slot == _fingers.end()) slot = _fingers.insert(_fingers.end(), std::nullopt);
        *slot = Finger{f.fingerId, x, y};
        deliver({int(slot - _fingers.begin()) + 1, PointerPhase::Began, x, y});
        return;
    }
    if (slot == _fingers.end()) return;  // a finger that went down before we were listening
    int id = int(slot - _fingers.begin()) + 1;
    if (event.type == SDL_FINGERMOTION) {
        (*slot)->x = x;
        (*slot)->y = y;
        deliver({id, PointerPhase::Moved, x, y});
    } else {
        slot->reset();
        deliver({id, PointerPhase::Ended, x, y});
    }
}

void Application::handleKey(const SDL_Event& event) {
    if (event.key.repeat) return;
    auto key = deviceKeyFor(event.key.keysym.sym);
    if (!key) return;
    bool handled = _keyListeners.notifyUntilHandled(*key);
    if (!handled && *key == DeviceKey::Back) exit();
}

void Application::setActive(bool active) {
    if (active == _active) return;
    _active = active;
    // A press cannot end while the window is away: end it now so no button stays held.
    if (!active) endAllPointers();
    _activationListeners.notify(active);
}

void Application::endAllPointers() {
    if (_mouseDown) {
        _mouseDown = false;
        deliver({0, PointerPhase::Ended, _mouseX, _mouseY, true});
    }
    for (std::size_t i = 0; i < _fingers.size(); ++i) {
        if (!_fingers[i]) continue;
        Finger finger = *_fingers[i];
        _fingers[i].reset();
        deliver({int(i) + 1, PointerPhase::Ended, finger.x, finger.y, true});
    }
}

void Application::updateStageSize() {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) {
        log().error("Stage size unknown after a resize: {}", SDL_GetError());
        return;
    }
    if (width == _stageWidth && height == _stageHeight) return;
    _stageWidth = width;
    _stageHeight = height;
    _stage->setStageSize(width, height);
    _resizeListeners.notify(width, height);
}

}  // namespace rt
