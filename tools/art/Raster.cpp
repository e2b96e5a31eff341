/*
 * Turns painters into pixels and edits those pixels afterwards. A picture starts in render, which
 * draws through a scaled cairo context; it can then be faded at its edges, copied into a larger
 * picture with blitExtruded, or written as a PNG. Cairo drawing and direct access through row
 * share one surface, so a flush must come before direct access and a dirty mark after direct
 * writes.
 */
#include "tools/art/Raster.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace art {

// Sizes below 1 become 1, so a width of 0 still gives a valid surface.
Raster::Raster(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1))),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)) {
    // Cairo reports a failed creation through the surface's status and not by a null pointer. The
    // message names the size asked for, before the clamp.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a surface of " + std::to_string(width) + "x" +
                                 std::to_string(height));
}

Raster Raster::render(PaintFn paint, const Frame& frame, int width, int height) {
    Raster r(width, height);
    cairo_t* cr = cairo_create(r.surface());
    // Each axis has its own scale, so a target of other proportions stretches the picture.
    cairo_scale(cr, r.width_ / frame.width, r.height_ / frame.height);
    paint(cr, frame);
    // A cairo context keeps its first error, so one check after the painter covers all its calls.
    // It is read before the destroy, which may free the context.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("drawing failed: ") + cairo_status_to_string(status));
    cairo_surface_flush(r.surface());
    return r;
}

uint32_t* Raster::row(int y) {
    // The stride is in bytes and can exceed width * 4, so it is added before the cast. y is not
    // checked.
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_.get()) +
                                       y * cairo_image_surface_get_stride(surface_.get()));
}

const uint32_t* Raster::row(int y) const {
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface_.get()) +
                                             y * cairo_image_surface_get_stride(surface_.get()));
}

void Raster::blitExtruded(const Raster& src, int x, int y) {
    cairo_surface_flush(surface_.get());
    auto put = [&](int dy, int sy) {
        if (dy < 0 || dy >= height_) return;
        uint32_t* d = row(dy);
        const uint32_t* s = src.row(sy);
        // Rows outside the picture are skipped, but columns are not clipped: x must be at least 0
        // and x + src.width_ at most width_.
        std::memcpy(d + x, s, sizeof(uint32_t) * src.width_);
        if (x > 0) d[x - 1] = s[0];
        if (x + src.width_ < width_) d[x + src.width_] = s[src.width_ - 1];
    };
    for (int sy = 0; sy < src.height_; ++sy)
        put(y + sy, sy);
    // These rows pass through put as well, so the corners are filled too. A 10x10 source at (1, 1)
    // covers 0 to 11 on both axes, and two sprites need 2 pixels between them.
    put(y - 1, 0);
    put(y + src.height_, src.height_ - 1);
    cairo_surface_mark_dirty(surface_.get());
}

void Raster::fadeEdges(int left, int top, int right, int bottom) {
    cairo_t* cr = cairo_create(surface_.get());
    // DEST_IN multiplies what is there by the ramp's alpha. Where two faded edges meet the ramps
    // multiply: 0.5 and 0.5 leave 0.25.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    // One ramp per axis: transparent over the outermost pixel, opaque from the band's inner side on.
    auto ramp = [&](bool across, int from, int to) {
        const double length = across ? width_ : height_;
        cairo_pattern_t* p = across ? cairo_pattern_create_linear(0, 0, length, 0)
                                    : cairo_pattern_create_linear(0, 0, 0, length);
        auto at = [&](double px, double alpha) {
            cairo_pattern_add_color_stop_rgba(p, std::clamp(px / length, 0.0, 1.0), 0, 0, 0, alpha);
        };
        // With length 100 and from = to = 8, alpha is 0 up to 1, reaches 1 at 9, holds to 91 and
        // is 0 again from 99.
        if (from > 0) {
            at(0, 0);
            at(1, 0);
            at(1 + from, 1);
        } else {
            at(0, 1);
        }
        if (to > 0) {
            at(length - 1 - to, 1);
            at(length - 1, 0);
            at(length, 0);
        } else {
            at(length, 1);
        }
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    };
    if (left > 0 || right > 0) ramp(true, left, right);
    if (top > 0 || bottom > 0) ramp(false, top, bottom);
    cairo_destroy(cr);
    cairo_surface_flush(surface_.get());
}

void Raster::writePng(const std::string& path) const {
    cairo_status_t status = cairo_surface_write_to_png(surface_.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
}

}  // namespace art
