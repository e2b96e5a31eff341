#pragma once

#include <cstdint>
#include <optional>

namespace bm {

// The bomb codes. 1 to 6 sit on a jewel; 7 and 8 arise only from two swapped bombs; 9 from two swapped
// nine-cell bombs and from a time bomb of radius 3. The full-board bomb has no code.
enum class BombType : std::uint8_t {
    None = 0,
    BombOneRow = 1,
    BombOneColumn = 2,
    BombObstruction = 3,
    BombNineTiles = 4,
    BombOneColour = 5,
    BombOneRecolour = 6,
    BombOneRowOneColumn = 7,
    BombThreeRowThreeColumn = 8,
    BombTwentyFiveTiles = 9,
};

inline constexpr int bombTypeCode(BombType type) {
    return static_cast<int>(type);
}

// Level data and generators carry plain integers: anything outside 0..9 is no bomb type.
inline constexpr std::optional<BombType> bombTypeFromCode(int code) {
    if (code < 0 || code > bombTypeCode(BombType::BombTwentyFiveTiles)) return std::nullopt;
    return static_cast<BombType>(code);
}

}  // namespace bm
