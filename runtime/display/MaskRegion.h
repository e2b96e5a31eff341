#pragma once

#include <vector>

#include "runtime/display/Point.h"
#include "runtime/display/Rectangle.h"

namespace rt {

// A vertex being clipped: position, texture coordinate and colour (0..255), all interpolated linearly.
struct ClipVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
};

using ClipPolygon = std::vector<ClipVertex>;

// The union of convex shapes (cell rectangles, a beam's rectangle, a clip window), in one space. Clipping a
// convex polygon against it yields disjoint convex pieces, so content over overlapping shapes is drawn once.
class MaskRegion {
  public:
    // A convex polygon of any winding; degenerate ones (no area) are dropped.
    void addShape(std::vector<Point> corners);
    bool isEmpty() const { return _shapes.empty(); }
    int shapeCount() const { return static_cast<int>(_shapes.size()); }
    bool contains(Point p) const;

    // Appends the pieces of `polygon` (convex) that lie inside the region.
    void clip(const ClipPolygon& polygon, std::vector<ClipPolygon>& out) const;

  private:
    struct Shape {
        std::vector<Point> corners;  // counter-clockwise in y-up terms: inside is left of every edge
        Rectangle bounds;
    };

    std::vector<Shape> _shapes;
    Rectangle _bounds;
};

}  // namespace rt
