#include "tools/levels/LevelTables.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "tools/levels/LevelMaker.h"

namespace levels {

using nlohmann::json;

namespace {

// The pairs the map and the lessons were balanced on.
const std::map<int, std::pair<int, int>> fixedStars = {{1, {10, 20}}, {4, {30, 100}}, {180, {120, 240}}};

// Level files that were revised after their first release keep the version they reached.
const std::map<int, int> revisedVersions = {{1, 12}, {2, 15}};

int version(int level) {
    if (auto found = revisedVersions.find(level); found != revisedVersions.end()) return found->second;
    // The first 59 levels were reworked once or twice; the rest are still as first released.
    if (level < 60) return level % 2 == 0 ? 3 : 2;
    return 1;
}

std::string fourDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

std::string tableText(const json& table) {
    return table.dump() + "\n";
}

}  // namespace

json starsTable(const std::vector<DesignRow>& rows) {
    json sfs = json::array({0, 0});
    for (const DesignRow& row : rows) {
        int two = 10 + (row.level - 1) * 110 / 179;
        // Tighter move limits leave less room for points.
        int three = two * 2 + std::max(0, row.moves - 20);
        // Thresholds set from the level bot's scores (scripts/tune-levels.py) take the place of the rule.
        if (row.item("s2") > 0 && row.item("s3") > 0)
            std::tie(two, three) = std::pair{row.item("s2"), row.item("s3")};
        if (auto found = fixedStars.find(row.level); found != fixedStars.end())
            std::tie(two, three) = found->second;
        sfs.push_back(std::clamp(two, 10, 200));
        sfs.push_back(std::clamp(three, 20, 1000));
    }
    return {{"sfs", sfs}};
}

json typesTable(const std::vector<DesignRow>& rows) {
    json types = json::array({0});
    for (const DesignRow& row : rows)
        types.push_back(row.type);
    return {{"types", types}};
}

json versionsTable(const std::vector<DesignRow>& rows) {
    json versions = json::array({"0"});
    for (const DesignRow& row : rows)
        versions.push_back(fourDigits(version(row.level)));
    return {{"versions", versions}};
}

std::vector<OutputFile> outputFiles(const std::vector<DesignRow>& rows) {
    std::vector<OutputFile> files = {
        {"json/level-stars-v0015.json", tableText(starsTable(rows))},
        {"json/level-types-v0008.json", tableText(typesTable(rows))},
        {"json/level-versions.json", tableText(versionsTable(rows))},
    };
    for (const DesignRow& row : rows)
        files.push_back(
            {"levels/level-" + std::to_string(row.level) + "-v" + fourDigits(version(row.level)) + ".lvl",
             levelText(makeLevel(row))});
    return files;
}

}  // namespace levels
