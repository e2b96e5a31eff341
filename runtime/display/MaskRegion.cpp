#include "runtime/display/MaskRegion.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

constexpr double minArea = 1e-6;

double cross(Point a, Point b, Point p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

double cross(Point a, Point b, const ClipVertex& p) {
    return cross(a, b, Point{p.x, p.y});
}

template <class P>
double signedArea(const std::vector<P>& pts) {
    double area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const P& p = pts[i];
        const P& q = pts[(i + 1) % pts.size()];
        area += double(p.x) * q.y - double(q.x) * p.y;
    }
    return area / 2;
}

Rectangle boundsOf(const ClipPolygon& poly) {
    float minX = poly[0].x, maxX = poly[0].x, minY = poly[0].y, maxY = poly[0].y;
    for (const ClipVertex& v : poly) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

ClipVertex lerp(const ClipVertex& p, const ClipVertex& q, float t) {
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(p.x, q.x), mix(p.y, q.y), mix(p.u, q.u), mix(p.v, q.v),
            mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b), mix(p.a, q.a)};
}

// Splits a convex polygon by the line a->b into the part left of it (inside) and the part right of it.
void split(const ClipPolygon& poly, Point a, Point b, ClipPolygon& inside, ClipPolygon& outside) {
    inside.clear();
    outside.clear();
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const ClipVertex& p = poly[i];
        const ClipVertex& q = poly[(i + 1) % n];
        double dp = cross(a, b, p);
        double dq = cross(a, b, q);
        if (dp >= 0) inside.push_back(p);
        if (dp <= 0) outside.push_back(p);
        if ((dp > 0 && dq < 0) || (dp < 0 && dq > 0)) {
            ClipVertex cut = lerp(p, q, static_cast<float>(dp / (dp - dq)));
            inside.push_back(cut);
            outside.push_back(cut);
        }
    }
    if (inside.size() < 3 || std::abs(signedArea(inside)) < minArea) inside.clear();
    if (outside.size() < 3 || std::abs(signedArea(outside)) < minArea) outside.clear();
}

}  // namespace

void MaskRegion::addShape(std::vector<Point> corners) {
    if (corners.size() < 3) return;
    double area = signedArea(corners);
    if (!std::isfinite(area) || std::abs(area) < minArea) return;
    if (area < 0) std::reverse(corners.begin(), corners.end());
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    Rectangle bounds{minX, minY, maxX - minX, maxY - minY};
    _bounds = _shapes.empty() ? bounds : _bounds.unionWith(bounds);
    _shapes.push_back({std::move(corners), bounds});
}

bool MaskRegion::contains(Point p) const {
    for (const Shape& s : _shapes) {
        if (p.x < s.bounds.x || p.x > s.bounds.right() || p.y < s.bounds.y || p.y > s.bounds.bottom())
            continue;
        bool inside = true;
        for (size_t i = 0; i < s.corners.size() && inside; ++i)
            inside = cross(s.corners[i], s.corners[(i + 1) % s.corners.size()], p) >= 0;
        if (inside) return true;
    }
    return false;
}

void MaskRegion::clip(const ClipPolygon& polygon, std::vector<ClipPolygon>& out) const {
    if (polygon.size() < 3 || _shapes.empty()) return;
    Rectangle polyBounds = boundsOf(polygon);
    if (!polyBounds.intersects(_bounds)) return;

    ClipPolygon inside, outside;
    std::vector<ClipPolygon> pieces, rest;
    for (size_t i = 0; i < _shapes.size(); ++i) {
        const Shape& shape = _shapes[i];
        if (!shape.bounds.intersects(polyBounds)) continue;
        ClipPolygon piece = polygon;
        for (size_t e = 0; e < shape.corners.size() && !piece.empty(); ++e) {
            split(piece, shape.corners[e], shape.corners[(e + 1) % shape.corners.size()], inside, outside);
            piece.swap(inside);
        }
        if (piece.empty()) continue;

        // Take away what earlier shapes already covered, so overlapping shapes do not draw twice.
        pieces.assign(1, std::move(piece));
        for (size_t j = 0; j < i && !pieces.empty(); ++j) {
            const Shape& earlier = _shapes[j];
            rest.clear();
            for (ClipPolygon& p : pieces) {
                if (!earlier.bounds.intersects(boundsOf(p))) {
                    rest.push_back(std::move(p));
                    continue;
                }
                ClipPolygon current = std::move(p);
                for (size_t e = 0; e < earlier.corners.size() && !current.empty(); ++e) {
                    split(current, earlier.corners[e], earlier.corners[(e + 1) % earlier.corners.size()],
                          inside, outside);
                    if (!outside.empty()) rest.push_back(outside);
                    current.swap(inside);
                }
            }
            pieces.swap(rest);
        }
        for (ClipPolygon& p : pieces)
            out.push_back(std::move(p));
    }
}

}  // namespace rt
