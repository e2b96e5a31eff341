/*
 * Keeps a union of convex shapes and cuts convex polygons down to the part inside it. addShape()
 * brings each shape to positive winding, on which the sign tests in split(), containsAll() and
 * contains() rely. clip() asks findNear() for candidate shapes, cuts the polygon to each one and
 * subtracts the shapes added before it, so the resulting pieces do not overlap. The grid is built
 * on the first search after a shape was added. clip() is const but works in mutable scratch
 * members, so one region can serve one clip() at a time.
 */
#include "runtime/display/MaskRegion.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// Smallest area that counts: smaller shapes are dropped by addShape(), and smaller slivers left by
// a cut are dropped by split().
constexpr double minArea = 1e-6;

// Positive when p lies on the inner side of the edge a->b of a positively wound shape, 0 on its
// line. For a = (0, 0), b = (10, 0) and p = (3, 2) it is 10 * 2 - 0 = 20.
double cross(Point a, Point b, Point p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

double cross(Point a, Point b, const ClipVertex& p) {
    return cross(a, b, Point{p.x, p.y});
}

// Shoelace sum, whose sign gives the winding: (0, 0), (10, 0), (10, 10), (0, 10) gives +100, and
// the reverse order -100.
template <class Range>
double signedArea(const Range& pts) {
    double area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto& p = pts[i];
        const auto& q = pts[(i + 1) % pts.size()];
        area += double(p.x) * q.y - double(q.x) * p.y;
    }
    return area / 2;
}

// Reads poly[0] at once, so the polygon must not be empty.
Rectangle boundsOf(std::span<const ClipVertex> poly) {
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
void split(std::span<const ClipVertex> poly, Point a, Point b, ClipPolygon& inside, ClipPolygon& outside) {
    // Both outputs are emptied before poly is read, so neither may be the vector that poly views.
    // Callers pass _inside and _outside and swap the result in afterwards.
    inside.clear();
    outside.clear();
    size_t n = poly.size();
    // Up to 16 vertices the distances stay on the stack, so ordinary cuts allocate nothing for
    // them.
    double d[16];
    std::vector<double> many;
    double* dist = d;
    if (n > 16) {
        many.resize(n);
        dist = many.data();
    }
    bool anyIn = false, anyOut = false;
    for (size_t i = 0; i < n; ++i) {
        dist[i] = cross(a, b, poly[i]);
        anyIn = anyIn || dist[i] > 0;
        anyOut = anyOut || dist[i] < 0;
    }
    // The line misses the polygon (the common case): no cutting, no area test.
    if (!anyOut) {
        // A polygon lying entirely on the line has no area on either side, and both outputs stay
        // empty.
        if (anyIn) inside.assign(poly.begin(), poly.end());
        return;
    }
    if (!anyIn) {
        outside.assign(poly.begin(), poly.end());
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        const ClipVertex& p = poly[i];
        double dp = dist[i], dq = dist[j];
        // A vertex exactly on the line belongs to both parts, so no cut vertex is made for it.
        if (dp >= 0) inside.push_back(p);
        if (dp <= 0) outside.push_back(p);
        if ((dp > 0 && dq < 0) || (dp < 0 && dq > 0)) {
            // With dp = 6 and dq = -2 the cut lies at 6 / 8 = 0.75 of the way from p. Both parts
            // get the same vertex, so they share the edge exactly.
            ClipVertex cut = lerp(p, poly[j], static_cast<float>(dp / (dp - dq)));
            inside.push_back(cut);
            outside.push_back(cut);
        }
    }
    if (inside.size() < 3 || std::abs(signedArea(inside)) < minArea) inside.clear();
    if (outside.size() < 3 || std::abs(signedArea(outside)) < minArea) outside.clear();
}

// Bounds that share more than an edge.
bool overlapWithArea(const Rectangle& a, const Rectangle& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

}  // namespace

void MaskRegion::addShape(std::vector<Point> corners) {
    if (corners.size() < 3) return;
    double area = signedArea(corners);
    // A NaN or infinite corner makes the area non-finite, and the shape is dropped before it can
    // spoil _bounds.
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
    // The first shape sets the bounds outright, so the default rectangle never takes part in the
    // union.
    _bounds = _shapes.empty() ? bounds : _bounds.unionWith(bounds);
    _shapes.push_back({std::move(corners), bounds});
    _gridBuilt = false;
}

void MaskRegion::buildGrid() const {
    _gridBuilt = true;
    _grid.clear();
    _gridColumns = _gridRows = 0;
    if (_shapes.size() < 8) return;  // a plain scan is as quick
    double sumWidth = 0, sumHeight = 0;
    for (const Shape& s : _shapes) {
        sumWidth += s.bounds.width;
        sumHeight += s.bounds.height;
    }
    double n = double(_shapes.size());
    // Cells are about as large as an average shape: a region 1000 wide with shapes averaging 50
    // gets 20 columns. The lower limit of 1e-3 keeps shapes without width from dividing by zero.
    _gridColumns = std::clamp(int(_bounds.width / std::max(sumWidth / n, 1e-3)), 1, 64);
    _gridRows = std::clamp(int(_bounds.height / std::max(sumHeight / n, 1e-3)), 1, 64);
    _cellWidth = std::max(_bounds.width / _gridColumns, 1e-6);
    _cellHeight = std::max(_bounds.height / _gridRows, 1e-6);
    _grid.assign(size_t(_gridColumns) * _gridRows, {});
    for (std::uint32_t i = 0; i < _shapes.size(); ++i) {
        const Rectangle& b = _shapes[i].bounds;
        int c0 = std::clamp(int((b.x - _bounds.x) / _cellWidth), 0, _gridColumns - 1);
        // A right edge on the region's own edge computes to one column too many (1000 / 50 = 20),
        // which the clamp brings back to 19. A shape is listed in each cell its bounds reach.
        int c1 = std::clamp(int((b.right() - _bounds.x) / _cellWidth), 0, _gridColumns - 1);
        int r0 = std::clamp(int((b.y - _bounds.y) / _cellHeight), 0, _gridRows - 1);
        int r1 = std::clamp(int((b.bottom() - _bounds.y) / _cellHeight), 0, _gridRows - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                _grid[size_t(r) * _gridColumns + c].push_back(i);
    }
}

void MaskRegion::findNear(const Rectangle& area) const {
    if (!_gridBuilt) buildGrid();
    _near.clear();
    // No grid means few shapes; the scan visits them in the order added, so it needs no sorting.
    if (_grid.empty()) {
        for (std::uint32_t i = 0; i < _shapes.size(); ++i)
            if (_shapes[i].bounds.intersects(area)) _near.push_back(i);
        return;
    }
    int c0 = std::clamp(int((area.x - _bounds.x) / _cellWidth), 0, _gridColumns - 1);
    int c1 = std::clamp(int((area.right() - _bounds.x) / _cellWidth), 0, _gridColumns - 1);
    int r0 = std::clamp(int((area.y - _bounds.y) / _cellHeight), 0, _gridRows - 1);
    int r1 = std::clamp(int((area.bottom() - _bounds.y) / _cellHeight), 0, _gridRows - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (std::uint32_t i : _grid[size_t(r) * _gridColumns + c])
                if (_shapes[i].bounds.intersects(area)) _near.push_back(i);
    // Back into the order the shapes were added (it decides which of two overlapping shapes draws), once
    // each.
    std::sort(_near.begin(), _near.end());
    _near.erase(std::unique(_near.begin(), _near.end()), _near.end());
}

// Testing the vertices is enough, because a convex shape that holds them all holds everything
// between them. Touching an edge counts as inside.
bool MaskRegion::Shape::containsAll(std::span<const ClipVertex> polygon) const {
    for (const ClipVertex& v : polygon)
        for (size_t e = 0; e < corners.size(); ++e)
            if (cross(corners[e], corners[(e + 1) % corners.size()], v) < 0) return false;
    return true;
}

// Scans the shapes directly and touches neither grid nor scratch. Points on an edge count as
// inside.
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

void MaskRegion::clip(std::span<const ClipVertex> polygon, ClipBuffer& out) const {
    if (polygon.size() < 3 || _shapes.empty()) return;
    Rectangle polyBounds = boundsOf(polygon);
    if (!polyBounds.intersects(_bounds)) return;

    findNear(polyBounds);
    for (std::uint32_t i : _near) {
        if (_shapes[i].containsAll(polygon)) {
            out.add(polygon);  // wholly inside one shape: nothing to cut
            return;
        }
    }

    // The pieces must meet exactly where shapes touch, which rasterisers that snap each piece to whole pixels
    // and texels do not do: content the union covers entirely is therefore kept whole.
    const size_t firstPiece = out.sizes.size();
    // out may already hold pieces from earlier calls; these marks let the end of clip() remove
    // just the ones added here.
    const size_t firstVertex = out.vertices.size();
    double coveredArea = 0;
    for (size_t k = 0; k < _near.size(); ++k) {
        const Shape& shape = _shapes[_near[k]];
        // Cutting by one edge after another leaves the part of the polygon inside this shape,
        // still convex.
        _piece.assign(polygon.begin(), polygon.end());
        for (size_t e = 0; e < shape.corners.size() && !_piece.empty(); ++e) {
            split(_piece, shape.corners[e], shape.corners[(e + 1) % shape.corners.size()], _inside, _outside);
            _piece.swap(_inside);
        }
        if (_piece.empty()) continue;

        // Take away what earlier shapes already covered, so overlapping shapes do not draw twice.
        _pieces.clear();
        _pieces.add(_piece);
        for (size_t j = 0; j < k && !_pieces.empty(); ++j) {
            const Shape& earlier = _shapes[_near[j]];
            if (!overlapWithArea(earlier.bounds, shape.bounds)) continue;  // neighbouring cells only touch
            _rest.clear();
            _pieces.forEach([&](std::span<const ClipVertex> p) {
                if (!earlier.bounds.intersects(boundsOf(p))) {
                    _rest.add(p);
                    return;
                }
                _current.assign(p.begin(), p.end());
                for (size_t e = 0; e < earlier.corners.size() && !_current.empty(); ++e) {
                    split(_current, earlier.corners[e], earlier.corners[(e + 1) % earlier.corners.size()],
                          _inside, _outside);
                    // What falls outside this edge is clear of the earlier shape and is kept; the
                    // inside goes on to the next edge. Whatever remains after the last edge is
                    // already covered and is dropped.
                    if (!_outside.empty()) _rest.add(_outside);
                    _current.swap(_inside);
                }
            });
            std::swap(_pieces, _rest);
        }
        _pieces.forEach([&](std::span<const ClipVertex> p) {
            coveredArea += std::abs(signedArea(p));
            out.add(p);
        });
    }
    double area = std::abs(signedArea(polygon));
    // For a 10 by 10 polygon over shapes spanning x 0 to 6 and 4 to 10, the pieces cover 60 + 40 =
    // 100, so the whole polygon replaces them. The tolerance absorbs rounding, and a single piece
    // has no seam to avoid.
    if (out.sizes.size() - firstPiece > 1 && coveredArea >= area * (1 - 1e-6)) {
        out.sizes.resize(firstPiece);
        out.vertices.resize(firstVertex);
        out.add(polygon);
    }
}

}  // namespace rt
