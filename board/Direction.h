#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace bm {

// The code 0 to 7 of a cell's links, clockwise from up; even codes are straight, odd codes diagonal.
// Up is row + 1 (rows count from the bottom).
enum class Direction : std::uint8_t {
    Up = 0,
    UpRight = 1,
    Right = 2,
    DownRight = 3,
    Down = 4,
    DownLeft = 5,
    Left = 6,
    UpLeft = 7,
};

inline constexpr int kDirectionCount = 8;

inline constexpr int codeOf(Direction direction) {
    return static_cast<int>(direction);
}

// Level data carries plain integers: anything outside 0..7 is not a direction.
inline constexpr std::optional<Direction> directionFromCode(int code) {
    if (code < 0 || code >= kDirectionCount) return std::nullopt;
    return static_cast<Direction>(code);
}

inline constexpr bool isStraight(Direction direction) {
    return codeOf(direction) % 2 == 0;
}
inline constexpr bool isDiagonal(Direction direction) {
    return !isStraight(direction);
}

// The grid step the code names (row first). Links need not follow it: a link may point anywhere.
struct GridStep {
    int rows;
    int columns;
};

inline constexpr GridStep gridStepOf(Direction direction) {
    constexpr std::array<GridStep, kDirectionCount> steps{
        {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
    return steps[static_cast<std::size_t>(codeOf(direction))];
}

}  // namespace bm
