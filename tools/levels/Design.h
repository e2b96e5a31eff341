#pragma once

#include <map>
#include <string>
#include <vector>

namespace levels {

// One row of the design table: what a level holds, before the placement rules draw it into cells.
struct DesignRow {
    int level = 0;
    int type = 0;
    std::string shape;
    int moves = 0;
    int colours = 6;
    // Counts and settings by name ("lock", "fire", "nja", ...); absent means none.
    std::map<std::string, int> items;

    int item(const std::string& name) const {
        auto found = items.find(name);
        return found == items.end() ? 0 : found->second;
    }
    int episode() const { return (level - 1) / 15 + 1; }
};

// The design table, level 1 first; throws std::invalid_argument on a malformed row.
const std::vector<DesignRow>& designTable();
// One row in the table's text form: "level type shape moves colours key=value ...".
DesignRow parseRow(const std::string& text);

}  // namespace levels
