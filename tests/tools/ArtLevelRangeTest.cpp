// The level files may ask for shells and magitek covers of any strength; the art draws a fixed range.
#include "tools/art/Catalog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Largest value of key anywhere in a JSON document.
int largest(const nlohmann::json& j, const std::string& key) {
    int best = 0;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == key && it->is_number_integer()) best = std::max(best, it->get<int>());
            best = std::max(best, largest(*it, key));
        }
    } else if (j.is_array()) {
        for (const auto& e : j)
            best = std::max(best, largest(e, key));
    }
    return best;
}

TEST(ArtLevelRange, ShellAndMagitekLevelsOfTheLevelFilesAreDrawn) {
    if (!fs::is_directory(BM_ART_LEVELS)) GTEST_SKIP() << "no level files in g3/levels yet";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(BM_ART_LEVELS)) {
        if (entry.path().extension() != ".lvl") continue;
        std::ifstream in(entry.path());
        nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(level.is_discarded()) << entry.path();
        EXPECT_LE(largest(level, "sl"), art::Catalog::maxShellLevel)
            << entry.path() << " needs a stronger shell";
        EXPECT_LE(largest(level, "mt"), art::Catalog::maxMagitekLevel)
            << entry.path() << " needs a stronger magitek";
        ++files;
    }
    if (files == 0) GTEST_SKIP() << "no level files in g3/levels yet";
}

TEST(ArtLevelRange, ScannerFindsNestedCellKeys) {
    // The scan must reach cell entries however deep the level file keeps them.
    nlohmann::json level = {{"cells", {{{"r", 0}, {"sl", 2}}, {{"r", 1}, {"mt", 4}, {"sl", 3}}}}};
    EXPECT_EQ(largest(level, "sl"), 3);
    EXPECT_EQ(largest(level, "mt"), 4);
    EXPECT_EQ(largest(level, "wt"), 0);
}

}  // namespace
