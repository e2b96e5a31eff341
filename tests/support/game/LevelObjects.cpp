/*
 * Builds level and star-table JSON in memory, so a test can start from a plain rectangular board
 * and alter single cells through the reference that the lookup returns.
 */
#include "support/game/LevelObjects.h"

#include <stdexcept>
#include <string>

#include "shell/GameConfig.h"

namespace bm::test {

using nlohmann::json;

json gridLevel(int rows, int columns, int levelType) {
    json tiles = json::array();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            json links = json::array();
            // Directions run clockwise from up: 0 is up, 2 right, 4 down, 6 left. Neighbours off
            // the grid are left out, so in a 3 x 3 level cell (0, 0) links only in directions 0, 1
            // and 2.
            static constexpr int dr[8] = {1, 1, 0, -1, -1, -1, 0, 1};
            static constexpr int dc[8] = {0, 1, 1, 1, 0, -1, -1, -1};
            for (int d = 0; d < 8; ++d) {
                const int nr = r + dr[d];
                const int nc = c + dc[d];
                if (nr >= 0 && nr < rows && nc >= 0 && nc < columns)
                    links.push_back({{"r", nr}, {"c", nc}, {"d", d}});
            }
            json cell = {{"r", r},          {"c", c},           {"io", {0, 1, 7}}, {"iow", {0, 1, 7}},
                         {"oo", {4, 3, 5}}, {"oow", {4, 3, 5}}, {"tob", "ore"},    {"ajc", links}};
            if (r == rows - 1) {
                cell["gt"] = 1;
                cell["gd"] = 0;
            }
            tiles.push_back(cell);
        }
    }
    json level = {{"lt", levelType}, {"lm", 20}, {"tables", {{{"tiles", tiles}, {"eoc", {7, 8}}}}}};
    if (levelType == 8) {
        level["njc"] = 1;
        level["nja"] = 30;
    }
    return level;
}

// The reference points into `level` itself, so writes change the level; adding or removing tiles
// can invalidate it.
json& cellOf(json& level, int r, int c) {
    for (json& cell : level["tables"][0]["tiles"])
        if (cell["r"] == r && cell["c"] == c) return cell;
    throw std::invalid_argument("no cell at " + std::to_string(r) + ", " + std::to_string(c));
}

json starsTable(const json& twoStars, const json& threeStars) {
    // The two leading zeros fill the place of level 0, so level n has its pair at 2n and 2n + 1:
    // level 3 at 6 and 7.
    json sfs = json::array({0, 0});
    for (int level = 1; level <= GameConfig::maxLevel; ++level) {
        sfs.push_back(twoStars);
        sfs.push_back(threeStars);
    }
    return {{"sfs", sfs}};
}

}  // namespace bm::test
