/*
 * Turns the star table into one optional threshold triple per level and rates scores against it.
 * loadTable must run first; until then the vector is empty, and each lookup finds nothing and
 * rates 0 stars.
 */
#include "player/LevelsInfos.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

#include "runtime/core/Log.h"
#include "shell/GameConfig.h"

namespace bm {

std::vector<std::optional<LevelsInfos::Thresholds>> LevelsInfos::_thresholds;

namespace {

// Thousands of points as a whole score, or none when it isn't one.
std::optional<int> pointsOf(const nlohmann::json& entry) {
    if (!entry.is_number()) return std::nullopt;
    // An entry of 12.5 becomes 12500. The range is checked while the value is still a double,
    // because casting one that does not fit an int is undefined.
    const double points = std::round(entry.get<double>() * 1000.0);
    if (!std::isfinite(points) || points < 1 || points > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(points);
}

}  // namespace

void LevelsInfos::loadTable(const nlohmann::json& table) {
    _thresholds.assign(GameConfig::maxLevel + 1, std::nullopt);
    const nlohmann::json* sfs = nullptr;
    if (table.is_object()) {
        auto found = table.find("sfs");
        if (found != table.end() && found->is_array()) sfs = &*found;
    }
    if (!sfs) {
        rt::log().error("level-stars: no \"sfs\" list; no level has star thresholds");
        return;
    }
    for (int level = 1; level <= GameConfig::maxLevel; ++level) {
        // Level 1 reads entries 2 and 3, level 2 reads 4 and 5; entries 0 and 1 are not used.
        const auto index = static_cast<std::size_t>(2 * level);
        if (index + 1 >= sfs->size()) {
            rt::log().error("level-stars: the table ends before level {}; levels {} to {} have no thresholds",
                            level, level, GameConfig::maxLevel);
            return;
        }
        auto two = pointsOf((*sfs)[index]);
        auto three = pointsOf((*sfs)[index + 1]);
        if (!two || !three || *three < *two) {
            rt::log().warn("level-stars: level {} has no usable two- and three-star scores; skipped", level);
            continue;
        }
        _thresholds[static_cast<std::size_t>(level)] = Thresholds{1, *two, *three};
    }
}

std::optional<LevelsInfos::Thresholds> LevelsInfos::getScoreForStarsForLevel(int level) {
    if (level < 1 || level > GameConfig::maxLevel || static_cast<std::size_t>(level) >= _thresholds.size())
        return std::nullopt;
    return _thresholds[static_cast<std::size_t>(level)];
}

int LevelsInfos::getStarForScoreAtLevel(int score, int level) {
    auto thresholds = getScoreForStarsForLevel(level);
    if (!thresholds) return 0;
    const Thresholds& t = *thresholds;
    // Tested from the top down. With thresholds 1, 5000 and 9000, a score of 9000 gives 3 stars,
    // 4999 gives 1 and 0 gives none.
    return score >= t[2] ? 3 : score >= t[1] ? 2 : score >= t[0] ? 1 : 0;
}

}  // namespace bm
