/*
 * Runs an Application under test control, with time supplied by a manual clock and input supplied
 * as SDL events. The input methods only queue an event; it takes effect when a later step() runs a
 * frame. step() moves the clock and the application by the same dt, and resize() ends with such a
 * step. capture() renders and reads the pixels back, and saveScreenshot() writes that result as a
 * PNG. The clock and the random source are installed process-wide, so the constructor and
 * destructor set and undo state outside the object.
 */
#include "support/runtime/HeadlessApp.h"

#include "runtime/app/Clock.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <stdexcept>

namespace rt::test {

namespace {

// SDL copies the event into its queue, so passing a local is fine. Only a negative result throws:
// SDL returns 0 for an event dropped by a filter, and that passes silently.
void push(SDL_Event event) {
    if (SDL_PushEvent(&event) < 0) throw std::runtime_error(std::string("SDL_PushEvent: ") + SDL_GetError());
}

}  // namespace

HeadlessApp::HeadlessApp(int width, int height) : _clock(std::make_shared<ManualClock>()) {
    // SDL reads these variables when its video and audio start, so they must be set before the
    // application is created. The final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Installed before create(), so time read through Clock during start-up already comes from the
    // manual clock.
    Clock::install(_clock);
    ApplicationOptions options;
    options.window = {width, height};
    _app = Application::create(options);
    if (!_app) {
        // The destructor does not run when a constructor throws, so the clock has to be
        // uninstalled here.
        Clock::install(nullptr);
        throw std::runtime_error("HeadlessApp: the application did not start (see the log)");
    }
}

HeadlessApp::~HeadlessApp() {
    // The application goes first, while the manual clock is still installed for its teardown. The
    // random script is cleared because the shared source outlives this object and would carry the
    // script into the next test.
    _app.reset();
    Clock::install(nullptr);
    Random::shared().clearScript();
}

void HeadlessApp::step(double dt) {
    // The clock counts milliseconds and the application seconds: a dt of 0.5 advances the clock by
    // 500 and steps by 0.5. The clock moves first so the frame sees the new time.
    _clock->advance(dt * 1000.0);
    _app->step(dt);
}

void HeadlessApp::steps(int count, double dt) {
    for (int i = 0; i < count; ++i)
        step(dt);
}

void HeadlessApp::pointer(int id, PointerPhase phase, float x, float y) {
    SDL_Event e{};
    Uint32 windowId = SDL_GetWindowID(_app->window());
    if (id == 0) {
        if (phase == PointerPhase::Moved || phase == PointerPhase::Hover) {
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = windowId;
            // Moved and Hover are both mouse motion; the left-button mask is what tells a drag
            // from a hover.
            e.motion.state = phase == PointerPhase::Moved ? SDL_BUTTON_LMASK : 0;
            // The mouse event holds whole numbers, so fractions are cut off: 10.9 becomes 10.
            e.motion.x = int(x);
            e.motion.y = int(y);
        } else {
            // Every phase left here other than Began is sent as a release.
            e.type = phase == PointerPhase::Began ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = windowId;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = phase == PointerPhase::Began ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = int(x);
            e.button.y = int(y);
        }
        push(e);
        return;
    }
    if (phase == PointerPhase::Hover) throw std::invalid_argument("HeadlessApp: a finger cannot hover");
    // Indexed by the numeric value of the phase, so the phases numbered 0, 1 and 2 must stay down,
    // motion and up in that order. Hover has been rejected before the lookup.
    static constexpr SDL_EventType fingerTypes[] = {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP};
    e.type = fingerTypes[static_cast<int>(phase)];
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id - 1;
    // SDL finger positions are fractions of the window, not pixels: x = 320 on a stage 1280 wide
    // becomes 0.25.
    e.tfinger.x = x / float(_app->stageWidth());
    e.tfinger.y = y / float(_app->stageHeight());
    e.tfinger.pressure = 1;
    e.tfinger.windowID = windowId;
    push(e);
}

void HeadlessApp::key(DeviceKey key) {
    pressKey(key == DeviceKey::Back ? SDLK_ESCAPE : SDLK_F1);
}

void HeadlessApp::pressKey(std::int32_t sdlKeycode, bool repeat) {
    // The press and the release are queued together, so both are waiting when the next frame
    // handles input. The repeat flag is set on both.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(_app->window());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = sdlKeycode;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sdlKeycode);
        push(e);
    }
}

void HeadlessApp::focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(_app->window());
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
}

void HeadlessApp::quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
}

void HeadlessApp::resize(int width, int height, double dt) {
    _app->resizeStage(width, height);
    step(dt);
}

std::optional<Pixels> HeadlessApp::capture() const {
    // A frame in which nothing changed draws nothing: draw now so the picture is of the tree as it stands.
    _app->render();
    Pixels pixels;
    if (SDL_GetRendererOutputSize(_app->renderer(), &pixels.width, &pixels.height) != 0) {
        log().error("HeadlessApp: stage size unknown: {}", SDL_GetError());
        return std::nullopt;
    }
    // The cast comes first so the product is computed in size_t. Four bytes per pixel: 1280 x 720
    // needs 3,686,400 bytes.
    pixels.rgba.resize(std::size_t(pixels.width) * pixels.height * 4);
    // A null rectangle reads the whole target. RGBA32 means the bytes lie in R, G, B, A order on
    // any endianness, which is the layout Pixels relies on, and a pitch of width * 4 leaves no
    // padding between rows.
    if (SDL_RenderReadPixels(_app->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(),
                             pixels.width * 4) != 0) {
        log().error("HeadlessApp: reading the stage failed: {}", SDL_GetError());
        return std::nullopt;
    }
    return pixels;
}

bool HeadlessApp::saveScreenshot(const std::filesystem::path& path) const {
    auto pixels = capture();
    if (!pixels) return false;
    // The surface borrows the buffer of pixels instead of copying it, so pixels must outlive it;
    // freeing the surface leaves the buffer alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels->rgba.data(), pixels->width, pixels->height, 32, pixels->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log().error("HeadlessApp: no surface for the screenshot: {}", SDL_GetError());
        return false;
    }
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) log().error("HeadlessApp: saving {} failed: {}", path.string(), IMG_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace rt::test
