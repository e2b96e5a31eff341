#pragma once

#include <nlohmann/json.hpp>

namespace bm::test {

// Small level objects for tests: a rectangle of plain cells, bottom row first, each linked to its grid
// neighbours, falling down and fed by generators along the top row; 20 moves, colours 7 and 8 excluded
// (a colour hunt for 30 of colour 1 by default). Tests add or change keys after.
nlohmann::json gridLevel(int rows, int columns, int levelType = 8);
// The cell entry at (r, c) of such a level.
nlohmann::json& cellOf(nlohmann::json& level, int r, int c);
// A stars table ("sfs") in which every level gives two stars from `twoStars` and three from `threeStars`
// thousand points.
nlohmann::json starsTable(const nlohmann::json& twoStars = 10, const nlohmann::json& threeStars = 20);

}  // namespace bm::test
