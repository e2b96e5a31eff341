#pragma once

#include <cairo.h>

#include <array>
#include <vector>

namespace art {

// What a painter is asked to draw: one frame of one entry, in full-size pixels. The renderer has
// already scaled the context, so painters never see the resolution.
struct Frame {
    double width = 0;
    double height = 0;
    int index = 0;
    int count = 1;
    int variant = 0;
    const std::vector<std::array<double, 2>>* nodes = nullptr;  // map path nodes, maps only
    // Every episode's nodes (index = episode), so a map can draw the edges of its neighbours; maps only.
    const std::vector<std::vector<std::array<double, 2>>>* episodes = nullptr;

    // Time at the start of this frame as a share of the clip: 0 at the first frame, one step short of 1
    // at the last, since the clip ends when a next frame would begin. So no frame is left blank.
    double t() const { return count > 0 ? double(index) / double(count) : 0.0; }
    // Loops use the same sampling: the frame after the last is the first again.
    double loop() const { return t(); }
    // 0 at the first frame and exactly 1 at the last, for clips that must end on a given picture.
    double tEnd() const { return count > 1 ? double(index) / double(count - 1) : 0.0; }
    double cx() const { return width / 2; }
    double cy() const { return height / 2; }
};

using PaintFn = void (*)(cairo_t*, const Frame&);

}  // namespace art
