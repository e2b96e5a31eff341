#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace bm::test {

// A grid level (gridLevel) whose every cell starts with a given piece, one token per cell, top row first:
// a colour '1'..'6', optionally followed by a bomb type digit ("35" a colour bomb of colour 3); 'C' coal,
// 'D' a medal. A row of unknown tokens throws std::invalid_argument.
nlohmann::json paintedLevel(const std::vector<std::string>& rows, int levelType = 8);

// The 9 x 9 board of colours ((2r + c) mod 5) + 1, which holds no match and no plain move: every cell's
// token, top row first, ready to have a few cells changed.
std::vector<std::vector<std::string>> quietBoard(int rows = 9, int columns = 9);
std::vector<std::string> joined(const std::vector<std::vector<std::string>>& cells);

}  // namespace bm::test
