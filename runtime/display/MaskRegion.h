#pragma once

#include <cstdint>
#include <span>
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

// Convex polygons stored back to back, so clipping a frame's triangles allocates nothing once warm.
struct ClipBuffer {
    std::vector<ClipVertex> vertices;
    std::vector<std::uint32_t> sizes;

    void clear() {
        vertices.clear();
        sizes.clear();
    }
    bool empty() const { return sizes.empty(); }
    void add(std::span<const ClipVertex> polygon) {
        vertices.insert(vertices.end(), polygon.begin(), polygon.end());
        sizes.push_back(static_cast<std::uint32_t>(polygon.size()));
    }
    // Calls fn(span) for each polygon in order.
    template <class Fn>
    void forEach(Fn&& fn) const {
        size_t offset = 0;
        for (std::uint32_t n : sizes) {
            fn(std::span<const ClipVertex>(vertices.data() + offset, n));
            offset += n;
        }
    }
};

// The union of convex shapes (cell rectangles, a beam's rectangle, a clip window), in one space. Clipping a
// convex polygon against it yields disjoint convex pieces, so content over overlapping shapes is drawn once.
class MaskRegion {
  public:
    // A convex polygon of any winding; degenerate ones (no area) are dropped.
    void addShape(std::vector<Point> corners);
    bool isEmpty() const { return _shapes.empty(); }
    int shapeCount() const { return static_cast<int>(_shapes.size()); }
    bool contains(Point p) const;

    // Appends the pieces of the convex `polygon` that lie inside the region.
    void clip(std::span<const ClipVertex> polygon, ClipBuffer& out) const;

  private:
    struct Shape {
        std::vector<Point> corners;  // positive area: inside is left of every edge
        Rectangle bounds;

        bool containsAll(std::span<const ClipVertex> polygon) const;
    };

    // Indices of the shapes whose bounds meet `area`, in the order they were added.
    void findNear(const Rectangle& area) const;
    void buildGrid() const;

    std::vector<Shape> _shapes;
    Rectangle _bounds;

    // A coarse grid over the shapes, so a polygon meets only its neighbourhood; built on first use.
    mutable bool _gridBuilt = false;
    mutable int _gridColumns = 0, _gridRows = 0;
    mutable double _cellWidth = 1, _cellHeight = 1;
    mutable std::vector<std::vector<std::uint32_t>> _grid;

    // Scratch of clip().
    mutable std::vector<std::uint32_t> _near;
    mutable ClipPolygon _piece, _inside, _outside, _current;
    mutable ClipBuffer _pieces, _rest;
};

}  // namespace rt
