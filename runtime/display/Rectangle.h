#pragma once

#include "runtime/display/Point.h"

namespace rt {

// Axis-aligned rectangle; width and height are never negative for rectangles this code makes.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    // Half-open: the left and top edges are inside, the right and bottom ones are not, so two rectangles that
    // share an edge never both contain a point on it.
    bool contains(Point p) const;
    bool intersects(const Rectangle& other) const;
    Rectangle intersection(const Rectangle& other) const;
    // Smallest rectangle holding both (a zero-size rectangle still counts as a point).
    Rectangle unionWith(const Rectangle& other) const;
    Rectangle inflated(double dx, double dy) const;

    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

}  // namespace rt
