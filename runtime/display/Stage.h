#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/app/InputEvents.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Renderer.h"
#include "runtime/display/TouchProcessor.h"

namespace rt {

// The root of the displayed tree. Its space is stage pixels. The application calls, once per frame and in
// this order: handlePointer for each input event, advanceFrame, and, when needsRender(), render and present.
//
// The stage is dirty from any change on it that can alter a pixel (the nodes' setters mark it) until the
// next render; a clean stage shows what it showed last, so drawing it again would change nothing.
class Stage : public DisplayObjectContainer {
  public:
    Stage(int width, int height);

    int stageWidth() const { return _stageWidth; }
    int stageHeight() const { return _stageHeight; }
    void setStageSize(int width, int height);
    // Cleared to this colour (0xRRGGBB) before drawing.
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t color);

    // Something on the stage changed since the last render (or the fonts did, or a mask without a parent).
    bool needsRender() const;
    void setDirty() { _dirty = true; }
    // Marks every stage dirty: for changes that cannot tell which stage shows them.
    static void markAllDirty();
    // Renders so far (screenshots included).
    long renderCount() const { return _renderCount; }

    // Sends the per-frame event with the passed seconds to every node on the stage that listens for it. Nodes
    // taken off the stage (or disposed) by an earlier handler of the same frame are skipped; nodes added
    // during it get their first event on the next frame.
    void advanceFrame(double passedSeconds);
    // Clears and draws the tree; does not present.
    void render(SDL_Renderer* renderer);
    // Renders, then writes the pixels as PNG; false (logged) on failure.
    bool saveScreenshot(SDL_Renderer* renderer, const std::string& path);
    // SDL_RenderGeometry calls of the last render.
    int lastDrawCallCount() const { return _renderer ? _renderer->drawCallCount() : 0; }

    void handlePointer(const PointerEvent& event);
    int activeTouchCount() const { return _touches.activeTouchCount(); }

    // Within the stage's size the stage itself is hit where no child is.
    DisplayObject* hitTest(Point local) override;

  protected:
    Stage* asStage() const override { return const_cast<Stage*>(this); }

  private:
    int _stageWidth;
    int _stageHeight;
    std::uint32_t _color = 0x000000;
    bool _dirty = true;
    std::uint64_t _sharedGeneration = 0;
    std::uint64_t _fontGeneration = 0;
    long _renderCount = 0;
    std::unique_ptr<Renderer> _renderer;
    TouchProcessor _touches{*this};
};

}  // namespace rt
