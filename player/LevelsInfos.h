#pragma once

#include <array>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace bm {

// The score thresholds of one, two and three stars of each level, from the "level-stars" table.
class LevelsInfos {
  public:
    using Thresholds = std::array<int, 3>;  // one star, two stars, three stars

    LevelsInfos() = delete;

    // Replaces the thresholds with those of the table ("sfs": two entries per level, in thousands of
    // points). A level whose entries are missing or unusable is logged and has no thresholds.
    static void loadTable(const nlohmann::json& table);

    // [1, two-star score, three-star score] for levels 1 to 180; none for any other level, or one the
    // table lacks.
    static std::optional<Thresholds> getScoreForStarsForLevel(int level);
    // 3, 2, 1 or 0 stars for the score; 0 for a level without thresholds.
    static int getStarForScoreAtLevel(int score, int level);
    // Test-only: no table, as before the first loading.
    static void resetForTests() { _thresholds.clear(); }

  private:
    static std::vector<std::optional<Thresholds>> _thresholds;  // index = level
};

}  // namespace bm
