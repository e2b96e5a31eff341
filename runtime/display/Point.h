#pragma once

namespace rt {

// A position or offset in some node's space (or in stage pixels).
struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace rt
