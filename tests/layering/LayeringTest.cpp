/*
 * Checks the folder rules in two ways: once against the real source tree, which must give no
 * violation, and once against small trees built for one include each. The parameterized test
 * writes a single file into a temporary folder, runs the same checker on it and compares the
 * result with the case's verdict. The first test therefore guards the code base, while the second
 * shows that the checker both flags and permits as it should.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "FolderRules.h"
#include "support/runtime/TempDir.h"

namespace bm::test {
namespace {

namespace fs = std::filesystem;

// Each entry starts with a line break, so the list stands below gtest's own failure line; an empty
// list gives an empty text.
std::string describe(const std::vector<LayeringViolation>& found) {
    std::string text;
    for (const auto& v : found)
        text += "\n  " + v.file + " includes \"" + v.included + "\": " + v.rule;
    return text;
}

TEST(Layering, TheSourceTreeKeepsTheFolderRules) {
    const fs::path root = BM_SOURCE_DIR;
    // The scan skips a folder that does not exist, so a wrong root would give no violations and
    // pass unnoticed.
    ASSERT_TRUE(fs::is_directory(root / "runtime")) << root;
    const auto found = findLayeringViolations(root);
    EXPECT_TRUE(found.empty()) << describe(found);
}

struct IncludeCase {
    const char* name;
    const char* file;  // where the include is written
    const char* included;
    bool allowed;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of IncludeCase;
// without it a failing case prints as raw bytes.
void PrintTo(const IncludeCase& c, std::ostream* out) {
    *out << c.file << " -> " << c.included;
}

class LayeringRules : public ::testing::TestWithParam<IncludeCase> {};

// Each case alone in a tree of its own: the checker must flag exactly the forbidden ones.
TEST_P(LayeringRules, FlagsOnlyForbiddenIncludes) {
    const IncludeCase& c = GetParam();
    TempDir dir;
    const fs::path file = dir.path() / c.file;
    fs::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // scan reads it. The angle-bracket include must not count, as only quoted ones are matched.
    std::ofstream(file) << "#pragma once\n#include <vector>\n#include \"" << c.included << "\"\n";
    const auto found = findLayeringViolations(dir.path());
    if (c.allowed) {
        EXPECT_TRUE(found.empty()) << describe(found);
    } else {
        // Stops here on a wrong count, since found[0] is read next.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].file, c.file);
        EXPECT_EQ(found[0].included, c.included);
    }
}

// Ranks decide most cases: board and player are both 2, so siblings; level is 3 and director 5, so
// the include points upward. The same AppDirector.h passes from meta, which has an exception. The
// names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayeringRules,
    ::testing::Values(IncludeCase{"RuntimeOwn", "runtime/app/A.cpp", "runtime/core/Log.h", true},
                      IncludeCase{"RuntimeToShell", "runtime/app/A.cpp", "shell/GameConfig.h", false},
                      IncludeCase{"RuntimeToSettings", "runtime/services/A.cpp", "Settings.h", false},
                      IncludeCase{"ShellToRuntime", "shell/A.cpp", "runtime/display/Image.h", true},
                      IncludeCase{"ShellToPlayer", "shell/A.cpp", "player/PlatformWrapper.h", false},
                      IncludeCase{"BoardToShell", "board/A.h", "shell/GameAssets.h", true},
                      IncludeCase{"BoardToPlayer", "board/A.cpp", "player/Player.h", false},
                      IncludeCase{"BoardToDirector", "board/A.cpp", "director/AppDirector.h", false},
                      IncludeCase{"LevelToBoard", "level/A.cpp", "board/Tile.h", true},
                      IncludeCase{"LevelToMeta", "level/A.cpp", "meta/HUDs.h", false},
                      IncludeCase{"LevelToDirector", "level/A.cpp", "director/AppDirector.h", false},
                      IncludeCase{"MetaToDirectorFacade", "meta/A.cpp", "director/AppDirector.h", true},
                      IncludeCase{"MetaToDirectorEntry", "meta/A.cpp", "director/AppEntry.h", false},
                      IncludeCase{"DirectorToMeta", "director/A.cpp", "meta/HUDs.h", true},
                      IncludeCase{"AppToDirector", "app/main.cpp", "director/AppEntry.h", true},
                      IncludeCase{"RuntimeTestToGame", "tests/runtime/app/T.cpp", "shell/GlobalState.h",
                                  false},
                      IncludeCase{"RuntimeTestToGameSupport", "tests/runtime/app/T.cpp",
                                  "support/game/StartupFixture.h", false},
                      IncludeCase{"RuntimeSupportToRuntime", "tests/support/runtime/S.cpp",
                                  "support/runtime/TempDir.h", true}),
    [](const ::testing::TestParamInfo<IncludeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test
