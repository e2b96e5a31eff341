/*
 * Runs the root's share of a frame: it forwards pointer events to the touch processor, sends the
 * frame event to listeners and draws the tree. A redraw is due when the stage's own flag is set or
 * when its stored copy of the shared or font generation is out of date; render brings all three up
 * to date before it draws.
 */
#include "runtime/display/Stage.h"

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/display/EnterFrameEvent.h"
#include "runtime/display/FontRegistry.h"
#include "runtime/display/Screenshot.h"

namespace rt {

namespace {

// Starts at 1 while a stage's copy starts at 0. Stages compare their own copies, so one stage's
// render does not hide a change from another.
std::uint64_t& sharedGeneration() {
    static std::uint64_t generation = 1;
    return generation;
}

}  // namespace

Stage::Stage(int width, int height) : _stageWidth(std::max(0, width)), _stageHeight(std::max(0, height)) {
    if (width < 0 || height < 0) log().warn("Stage: negative size {}x{} taken as 0", width, height);
}

void Stage::setStageSize(int width, int height) {
    if (width < 0 || height < 0) log().warn("Stage: negative size {}x{} taken as 0", width, height);
    _stageWidth = std::max(0, width);
    _stageHeight = std::max(0, height);
    setDirty();
}

void Stage::setColor(std::uint32_t color) {
    if ((color & 0xffffff) == _color) return;
    _color = color & 0xffffff;
    setDirty();
}

bool Stage::needsRender() const {
    return _dirty || _sharedGeneration != sharedGeneration() ||
           _fontGeneration != FontRegistry::shared().generation();
}

void Stage::markAllDirty() {
    ++sharedGeneration();
}

void Stage::advanceFrame(double passedSeconds) {
    std::vector<std::shared_ptr<DisplayObject>> receivers;
    collectListeners(Event::ENTER_FRAME, receivers);
    for (auto& node : receivers) {
        // The list was gathered before any handler ran, and its shared pointers keep nodes alive,
        // so each node's place on the stage is checked again here.
        if (node->isDisposed() || node->stage() != this) continue;
        EnterFrameEvent event(passedSeconds);
        node->dispatchEvent(event);
    }
}

void Stage::render(SDL_Renderer* renderer) {
    if (!renderer) {
        log().error("Stage::render: no renderer");
        return;
    }
    // The wrapper is kept between frames and replaced only for a different SDL renderer.
    if (!_renderer || _renderer->sdlRenderer() != renderer) _renderer = std::make_unique<Renderer>(renderer);
    // Cleared first: a change made while drawing (a text laid out late) belongs to the next frame.
    _dirty = false;
    _sharedGeneration = sharedGeneration();
    _fontGeneration = FontRegistry::shared().generation();
    ++_renderCount;
    SDL_SetRenderDrawColor(renderer, Uint8(_color >> 16), Uint8((_color >> 8) & 0xff), Uint8(_color & 0xff),
                           255);
    SDL_RenderClear(renderer);
    _renderer->beginFrame();
    DisplayObject::render(*_renderer, RenderState{});
    _renderer->flush();
}

bool Stage::saveScreenshot(SDL_Renderer* renderer, const std::string& path) {
    // Drawn afresh because SDL does not guarantee the back buffer's contents after a present.
    render(renderer);
    return Screenshot::savePng(renderer, path);
}

void Stage::handlePointer(const PointerEvent& event) {
    _touches.handle(event);
}

DisplayObject* Stage::hitTest(Point local) {
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(local)) return hit;
    if (!visible() || !touchable()) return nullptr;
    // The far edges are outside: at width 800, x = 799.5 hits and 800 does not.
    bool inside = local.x >= 0 && local.y >= 0 && local.x < _stageWidth && local.y < _stageHeight;
    return inside ? this : nullptr;
}

}  // namespace rt
