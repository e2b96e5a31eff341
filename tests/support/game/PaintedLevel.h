#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "board/BombType.h"

namespace bm {
class Tile;
}

namespace bm::test {

// A grid level (gridLevel) whose every cell starts with a given piece, one token per cell, top row first:
// a colour '1'..'6', optionally followed by a bomb type digit ("35" a colour bomb of colour 3); 'C' coal,
// 'D' a medal. A row of unknown tokens throws std::invalid_argument.
nlohmann::json paintedLevel(const std::vector<std::string>& rows, int levelType = 8);

// The 9 x 9 board of colours ((2r + c) mod 5) + 1, which holds no match and no plain move: every cell's
// token, top row first, ready to have a few cells changed.
std::vector<std::vector<std::string>> quietBoard(int rows = 9, int columns = 9);
std::vector<std::string> joined(const std::vector<std::vector<std::string>>& cells);

// Takes the generators off the top row and lets pieces fall only straight down: every piece that moves
// after a match is one the test placed, and emptied top cells stay empty.
void withoutRefill(nlohmann::json& level);

// Puts a new jewel of `colour` (a bomb of `bomb` unless None) into a cell, as if it had always been there.
void putOre(Tile& cell, int colour, BombType bomb = BombType::None);

}  // namespace bm::test
