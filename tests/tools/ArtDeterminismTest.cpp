// Generating again gives the same bytes as the build's own run.
#include "ArtFiles.h"
#include "tools/art/Catalog.h"
#include "tools/art/Generator.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(ArtDeterminism, ASecondRunWritesIdenticalFiles) {
    // A sample across the kinds of output: an atlas with animations, one of stills, a map, a
    // portrait background, a bitmap font.
    const std::vector<std::string> sample = {"fsb", "jewels", "map-3", "bg-loading-v", "NunitoBlack"};
    const fs::path out = fs::temp_directory_path() / ("bm-art-determinism-" + std::to_string(::getpid()));
    fs::remove_all(out);
    art::GeneratorOptions options;
    options.outDir = out.string();
    options.nodesFile = BM_ART_NODES;
    options.fontDir = BM_ART_FONT_DIR;
    options.threads = 4;
    options.only = sample;
    art::Generator(options).run();
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), out);
        const std::string built = arttest::g3Dir() + "/" + rel.string();
        ASSERT_TRUE(arttest::exists(built)) << rel;
        EXPECT_TRUE(arttest::readFile(entry.path().string()) == arttest::readFile(built))
            << rel << " differs";
        ++compared;
    }
    // 2 atlases x 3 resolutions x (png + xml), 2 pictures x 3, one font x 3 x (png + fnt).
    EXPECT_EQ(compared, 12 + 6 + 6);
    fs::remove_all(out);
}

}  // namespace
