/*
 * Draws a filled disc as a fan of triangles, tests hits by distance from the centre and supplies
 * its outline as a mask shape. Drawing and masking take their corner count from the same rule,
 * based on the radius after scaling, so an enlarged circle stays round.
 */
#include "runtime/display/Circle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/display/MaskRegion.h"
#include "runtime/display/Renderer.h"

namespace rt {

namespace {

// Enough segments that the outline stays within about a quarter pixel of the true circle.
int segmentsFor(double radiusInPixels) {
    // A chord spanning 2 pi / n strays from the circle by r * (1 - cos(pi / n)); solving that for
    // 0.25 gives n. A radius of 50 gives pi / acos(0.995), about 31.4, so 32 segments. The inner
    // max avoids a division by zero.
    int n = int(
        std::ceil(std::numbers::pi / std::acos(std::max(0.0, 1 - 0.25 / std::max(radiusInPixels, 0.25)))));
    return std::clamp(n, 8, 256);
}

}  // namespace

Circle::Circle(double radius, std::uint32_t color)
    : _radius(std::max(0.0, radius)), _color(color & 0xffffff) {
    if (radius < 0) log().warn("Circle: negative radius {} taken as 0", radius);
}

DisplayObject* Circle::hitTest(Point local) {
    if (!hitTestAllowed(local)) return nullptr;
    return local.x * local.x + local.y * local.y <= _radius * _radius ? this : nullptr;
}

void Circle::draw(Renderer& renderer, const RenderState& state) {
    if (_radius <= 0) return;
    // The root of the determinant is the mean scale of both axes: scales 2 and 8 give 4. The
    // absolute value admits mirrored nodes.
    double pixelRadius = _radius * std::sqrt(std::abs(state.matrix.determinant()));
    int n = segmentsFor(pixelRadius);
    SDL_Color c{Uint8(_color >> 16), Uint8((_color >> 8) & 0xff), Uint8(_color & 0xff), 255};
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;
    vertices.reserve(n + 1);
    indices.reserve(3 * n);
    vertices.push_back({0, 0, 0, 0, c});
    for (int i = 0; i < n; ++i) {
        double a = 2 * std::numbers::pi * i / n;
        vertices.push_back({float(_radius * std::cos(a)), float(_radius * std::sin(a)), 0, 0, c});
        // Vertex 0 is the centre and the rim starts at 1; the modulo closes the fan, so with n = 8
        // the last triangle is 0, 8, 1.
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    renderer.drawTriangles(nullptr, vertices, indices, state);
}

void Circle::collectMaskShapes(const Matrix& toSpace, MaskRegion& out) const {
    if (_radius <= 0) return;
    int n = segmentsFor(_radius * std::sqrt(std::abs(toSpace.determinant())));
    std::vector<Point> corners;
    corners.reserve(n);
    for (int i = 0; i < n; ++i) {
        double a = 2 * std::numbers::pi * i / n;
        corners.push_back(toSpace.transform({_radius * std::cos(a), _radius * std::sin(a)}));
    }
    out.addShape(std::move(corners));
}

}  // namespace rt
