/*
 * Turns rows of short text tokens into a level with a known piece in every cell, and helps a test
 * keep that board predictable. The usual path is to take the quiet board, change a few tokens,
 * join each line into text and paint it over a plain grid level; refills can then be switched off
 * in the JSON. Placing a single piece works on a live board cell instead.
 */
#include "support/game/PaintedLevel.h"

#include <sstream>
#include <stdexcept>

#include "board/Ore.h"
#include "board/Tile.h"
#include "support/game/LevelObjects.h"

namespace bm::test {

using nlohmann::json;

namespace {

void paint(json& cell, const std::string& token) {
    if (token == "C") {
        cell["tob"] = "c";
    } else if (token == "D") {
        cell["tob"] = "md";
    } else if (!token.empty() && token.size() <= 2 && token[0] >= '1' && token[0] <= '6' &&
               (token.size() == 1 || (token[1] >= '0' && token[1] <= '6'))) {
        // "35" gives colour 3 and bomb type 5, while "3" leaves the bomb key unset. The cell keeps
        // the "ore" kind that gridLevel() gave it.
        cell["oc"] = token[0] - '0';
        if (token.size() == 2) cell["bt"] = token[1] - '0';
    } else {
        throw std::invalid_argument("unknown piece token \"" + token + "\"");
    }
}

}  // namespace

json paintedLevel(const std::vector<std::string>& rows, int levelType) {
    std::vector<std::vector<std::string>> tokens;
    for (const auto& row : rows) {
        std::istringstream in(row);
        std::vector<std::string> line;
        for (std::string token; in >> token;)
            line.push_back(token);
        tokens.push_back(line);
    }
    const int height = static_cast<int>(tokens.size());
    // The first row sets the width that the others must match; an empty list gives a level without
    // cells.
    const int width = height > 0 ? static_cast<int>(tokens.front().size()) : 0;
    json level = gridLevel(height, width, levelType);
    for (int i = 0; i < height; ++i) {
        if (static_cast<int>(tokens[static_cast<std::size_t>(i)].size()) != width)
            throw std::invalid_argument("rows of different lengths");
        for (int c = 0; c < width; ++c)
            paint(cellOf(level, height - 1 - i, c),
                  tokens[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)]);
    }
    return level;
}

std::vector<std::vector<std::string>> quietBoard(int rows, int columns) {
    std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const int r = rows - 1 - i;
        for (int c = 0; c < columns; ++c)
            cells[static_cast<std::size_t>(i)].push_back(std::to_string((2 * r + c) % 5 + 1));
    }
    return cells;
}

std::vector<std::string> joined(const std::vector<std::vector<std::string>>& cells) {
    std::vector<std::string> rows;
    for (const auto& line : cells) {
        std::string row;
        for (const auto& token : line)
            row += (row.empty() ? "" : " ") + token;
        rows.push_back(row);
    }
    return rows;
}

void withoutRefill(json& level) {
    for (json& cell : level["tables"][0]["tiles"]) {
        cell.erase("gt");
        cell.erase("gd");
        // Direction 0 is up and 4 is down, so the diagonal entries go and pieces no longer slide
        // sideways.
        cell["io"] = cell["iow"] = json::array({0});
        cell["oo"] = cell["oow"] = json::array({4});
    }
}

void putOre(Tile& cell, int colour, BombType bomb) {
    // The old piece is detached first, so it does not stay behind in its parent once the cell
    // holds the new one.
    if (auto old = cell.getTileObject()) old->removeFromParent();
    auto ore = std::make_shared<Ore>();
    ore->setOreColour(colour);
    ore->setBombTypeNeedAnimation(bomb, false);
    cell.setTileObjectInstantly(ore);
}

}  // namespace bm::test
