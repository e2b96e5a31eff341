#include "runtime/display/Rectangle.h"

#include <algorithm>

namespace rt {

bool Rectangle::contains(Point p) const {
    return p.x >= x && p.x < right() && p.y >= y && p.y < bottom();
}

bool Rectangle::intersects(const Rectangle& other) const {
    return x <= other.right() && other.x <= right() && y <= other.bottom() && other.y <= bottom();
}

Rectangle Rectangle::intersection(const Rectangle& other) const {
    double l = std::max(x, other.x);
    double t = std::max(y, other.y);
    double r = std::min(right(), other.right());
    double b = std::min(bottom(), other.bottom());
    // Disjoint: an empty rectangle still inside `other` (on its nearest edge), so a texture region cut to
    // nothing never points past its sheet.
    if (r < l) l = r = std::min(std::max(l, other.x), other.right());
    if (b < t) t = b = std::min(std::max(t, other.y), other.bottom());
    return {l, t, r - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& other) const {
    double l = std::min(x, other.x);
    double t = std::min(y, other.y);
    double r = std::max(right(), other.right());
    double b = std::max(bottom(), other.bottom());
    return {l, t, r - l, b - t};
}

Rectangle Rectangle::inflated(double dx, double dy) const {
    return {x - dx, y - dy, width + 2 * dx, height + 2 * dy};
}

}  // namespace rt
