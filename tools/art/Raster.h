#pragma once

#include "tools/art/Frame.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace art {

// An ARGB32 (premultiplied) picture that owns its cairo surface.
class Raster {
  public:
    Raster() = default;
    Raster(int width, int height);

    // Draws one frame at the given pixel size; the painter sees full-size units.
    static Raster render(PaintFn paint, const Frame& frame, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return !surface_; }
    cairo_surface_t* surface() const { return surface_.get(); }
    uint32_t* row(int y);
    const uint32_t* row(int y) const;
    // Copies src to (x, y) and repeats its outermost pixels one pixel outwards, so that filtered
    // sampling at a sprite's edge never reads a neighbour.
    void blitExtruded(const Raster& src, int x, int y);
    // Fades the picture out towards the chosen edges over the given widths in pixels (0 leaves an edge as
    // it is); the outermost pixel of a faded edge ends fully transparent.
    void fadeEdges(int left, int top, int right, int bottom);
    void writePng(const std::string& path) const;  // throws on failure

  private:
    struct Destroy {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    std::unique_ptr<cairo_surface_t, Destroy> surface_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace art
