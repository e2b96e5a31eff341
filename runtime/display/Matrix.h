#pragma once

#include "runtime/display/Point.h"
#include "runtime/display/Rectangle.h"

namespace rt {

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty (y grows downwards).
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    // Moves the pivot to the origin, scales, rotates clockwise by `rotation` radians, then translates.
    static Matrix fromTransform(double x, double y, double pivotX, double pivotY, double scaleX,
                                double scaleY, double rotation);

    // (this * rhs) applies rhs first, then this.
    Matrix operator*(const Matrix& rhs) const;
    Point transform(Point p) const;
    // A singular matrix (a scale of 0) gives NaNs, so points mapped through it never hit anything.
    Matrix inverted() const;
    double determinant() const { return a * d - b * c; }
    // Axis-aligned bounds of the transformed rectangle.
    Rectangle transformBounds(const Rectangle& r) const;
};

}  // namespace rt
