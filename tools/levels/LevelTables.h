#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tools/levels/Design.h"

namespace levels {

// A file of the g3 tree, by its path below g3/.
struct OutputFile {
    std::string path;
    std::string text;
};

// "level-stars": two-star and three-star thresholds in thousands; three pairs are fixed, the others are
// provisional values that grow with the level and its difficulty.
nlohmann::json starsTable(const std::vector<DesignRow>& rows);
nlohmann::json typesTable(const std::vector<DesignRow>& rows);
nlohmann::json versionsTable(const std::vector<DesignRow>& rows);

// Every file the tool writes: the three tables and one level file per row.
std::vector<OutputFile> outputFiles(const std::vector<DesignRow>& rows);

}  // namespace levels
