#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tools/levels/Design.h"

namespace levels {

// The board shapes the design table names, top row first ('#' a cell, '.' a hole); all fit the 9 x 9
// focus window. Throws std::invalid_argument for an unknown name.
const std::vector<std::string>& shapePicture(const std::string& name);
std::vector<std::string> shapeNames();

// Draws a design row into a level object as the game reads it: the shape's cells falling down and fed by
// a generator wherever nothing lies above, the row's pieces placed by fixed-seed rules, and fixed jewel
// colours that form no line of three or 2 x 2 square while leaving at least one swap that matches.
nlohmann::json makeLevel(const DesignRow& row);

// The level as committed: top-level keys on one line, one cell entry per line.
std::string levelText(const nlohmann::json& level);

}  // namespace levels
