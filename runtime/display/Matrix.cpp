/*
 * Builds, chains, inverts and applies 2D affine transforms held as six numbers. Products apply the
 * right-hand matrix first, so a parent's matrix goes on the left of its child's.
 */
#include "runtime/display/Matrix.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rt {

Matrix Matrix::fromTransform(double x, double y, double pivotX, double pivotY, double scaleX, double scaleY,
                             double rotation) {
    Matrix m;
    // Without rotation b and c stay exactly 0, free of trigonometric rounding.
    if (rotation == 0) {
        m.a = scaleX;
        m.d = scaleY;
    } else {
        double cs = std::cos(rotation);
        double sn = std::sin(rotation);
        m.a = cs * scaleX;
        m.b = sn * scaleX;
        m.c = -sn * scaleY;
        m.d = cs * scaleY;
    }
    // Chosen so that the pivot lands on (x, y): with x = 100, pivotX = 10 and scaleX = 2, tx is
    // 80, and 10 * 2 + 80 = 100.
    m.tx = x - pivotX * m.a - pivotY * m.c;
    m.ty = y - pivotX * m.b - pivotY * m.d;
    return m;
}

Matrix Matrix::operator*(const Matrix& r) const {
    return {a * r.a + c * r.b, b * r.a + d * r.b,        a * r.c + c * r.d,
            b * r.c + d * r.d, a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty};
}

Point Matrix::transform(Point p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Matrix Matrix::inverted() const {
    double det = determinant();
    if (det == 0 || !std::isfinite(det)) {
        double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    Matrix m;
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    // Uses the inverted a to d computed above, so it has to come after them.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

Rectangle Matrix::transformBounds(const Rectangle& r) const {
    // Under rotation any corner can become an extreme, so all four are mapped.
    Point corners[] = {transform({r.x, r.y}), transform({r.right(), r.y}), transform({r.x, r.bottom()}),
                       transform({r.right(), r.bottom()})};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace rt
