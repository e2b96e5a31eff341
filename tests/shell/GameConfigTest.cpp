/*
 * Holds GameConfig's tables to literal copies of what they must contain: resources, versions,
 * products, fonts, text styles and tutorials. The longer tables are built from grouped literals
 * rather than spelled out row by row, and compared in order where order counts. The fixture makes
 * the globals fresh around each test, which matters because the tables are shared static state
 * that some tests clear or fill again. A change to a table therefore needs the same change here,
 * along with the totals that catch a lost or doubled entry.
 */
#include "shell/GameConfig.h"
#include "support/game/GlobalsGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bm {
namespace {

// Tests such as the resource list one read the tables without calling initValues first, so the
// state they start from must already have them filled.
class GameConfigTest : public ::testing::Test {
  protected:
    test::GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
};

// Expands "name-" + first..last, as the resource list writes its numbered runs.
std::vector<std::string> numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> names;
    // Both ends count: 0 to 6 gives seven names, 1 to 9 gives nine, and a first above last gives
    // none.
    for (int i = first; i <= last; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

// Builds the 72 sound names in the order the resource rows must have: 30 literals, 7 great-move, 4
// literals, 9 level-intro and 22 more literals. The position of a name is its row number, so a
// sound added in the middle moves every row after it.
std::vector<std::string> expectedSoundOrder() {
    std::vector<std::string> names = {"aura-appear",
                                      "bomb-flying-bomb",
                                      "bomb-flying-start",
                                      "bomb-full-screen-begin",
                                      "bomb-full-screen-bomb",
                                      "bomb-nine-tile",
                                      "bomb-one-colour-bomb",
                                      "bomb-one-colour-spread",
                                      "bomb-one-line",
                                      "bomb-recolour-bomb",
                                      "bomb-recolour-spread",
                                      "bomb-three-line",
                                      "bomb-twenty-five-tile",
                                      "break-coal",
                                      "break-crystal",
                                      "break-lock",
                                      "break-magitek",
                                      "break-rock",
                                      "dialog-in",
                                      "dialog-out",
                                      "end-of-level-bonus",
                                      "end-of-level-star-1",
                                      "end-of-level-star-2",
                                      "end-of-level-star-3",
                                      "exit",
                                      "fire-appear",
                                      "fire-disappear",
                                      "found-tbox",
                                      "game-name",
                                      "got-objective"};
    for (auto& n : numbered("great-move-", 0, 6))
        names.push_back(n);
    for (const char* n : {"hammer-go-off", "hammer-start", "ingame-dialog-in", "ingame-dialog-out"})
        names.push_back(n);
    for (auto& n : numbered("level-intro-", 1, 9))
        names.push_back(n);
    // Not in plain string order: "select" stands after "select-hammer" and "select-ore", where
    // sorting would put it before both. Sorting this list would therefore make three rows fail.
    for (const char* n : {"lightning-decrease",
                          "lightning-increase",
                          "lightning-strike",
                          "lose-game",
                          "lose-objective",
                          "match-0",
                          "match-3",
                          "match-4",
                          "medal-finish",
                          "new-level",
                          "option-tab",
                          "ore-drop",
                          "retry",
                          "select-hammer",
                          "select-ore",
                          "select",
                          "shuffling",
                          "totem-finish-line",
                          "totem-magitek-finish",
                          "victory",
                          "ward-working",
                          "water-increase"}) {
        names.push_back(n);
    }
    return names;
}

TEST_F(GameConfigTest, ResourceListHoldsTheSoundsPicturesAndAtlasesInLoadOrder) {
    // Asserted before the dereference below, because the optional is empty once clearFileVersions
    // has run.
    ASSERT_TRUE(GameConfig::resources().has_value());
    const auto& rows = *GameConfig::resources();
    ASSERT_EQ(rows.size(), 96u);

    const auto sounds = expectedSoundOrder();
    // Checks the helper itself, so that a name lost here is not mistaken for a wrong row in the
    // configuration.
    ASSERT_EQ(sounds.size(), 72u);
    const std::vector<std::pair<std::string, std::string>> pictures = {
        {"bg-dialog-board-h", "v0001"}, {"bg-dialog-board-v", "v0002"}, {"bg-dialog-small", "v0001"},
        {"bg-dialog-medium", "v0001"},  {"bg-dialog-large", "v0002"},   {"bg-start-h", "v0001"},
        {"bg-start-v", "v0001"},        {"first-day-offer", "v0003"}};
    const std::vector<std::pair<std::string, std::string>> atlases = {
        {"bombs-1", "v0008"},        {"bombs-2", "v0009"},     {"bombs-3", "v0003"},     {"bombs-4", "v0004"},
        {"breaks-1", "v0007"},       {"fires", "v0002"},       {"fsb", "v0002"},         {"huds", "v0056"},
        {"huds-effects-1", "v0003"}, {"ingame-ui-1", "v0015"}, {"ingame-ui-2", "v0004"}, {"ingame", "v0007"},
        {"jewels", "v0014"},         {"lightnings", "v0003"},  {"tiles", "v0011"},       {"waters", "v0004"}};

    // Rows follow in three blocks: sounds at 0 to 71, pictures at 72 to 79, atlases at 80 to 95.
    // Comparing by index thus checks the order of the blocks as well as the order inside each.
    std::vector<ResourceInfo> expected;
    for (const auto& name : sounds) {
        // Sounds share v0005 apart from three. For example, "break-lock" is the sixteenth name, so
        // row 15 must be a sound at v0007, and "ward-working" at row 70 must have v0006.
        const std::string version = (name == "break-lock" || name == "break-rock") ? "v0007"
                                    : name == "ward-working"                       ? "v0006"
                                                                                   : "v0005";
        expected.push_back({ResourceKind::SFX, version, name});
    }
    for (const auto& [name, version] : pictures)
        expected.push_back({ResourceKind::IMG, version, name});
    for (const auto& [name, version] : atlases)
        expected.push_back({ResourceKind::ATLAS, version, name});
    // The sum is 96, the size asserted for the rows above, so the loop stays inside both lists.
    ASSERT_EQ(expected.size(), 72u + 8u + 16u);

    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rows[i], expected[i]) << "row " << i << " (" << expected[i].name << ")";
    }
}

TEST_F(GameConfigTest, ResourceNamesAreUniqueAndVersionsAreWellFormed) {
    const auto& rows = *GameConfig::resources();
    // regex_match has to cover the whole string: "v0005" passes, while "v5", "v00051" and
    // "v0005-sd" do not.
    const std::regex versionTag("v[0-9]{4}");
    // Uniqueness is asked of asset names, not bare names. A sound's asset name ends in "-sfx", so
    // a sound and a picture could share a bare name without a clash.
    std::set<std::string> assetNames;
    for (const auto& row : rows) {
        EXPECT_TRUE(std::regex_match(row.version, versionTag)) << row.name << " " << row.version;
        // insert reports false in second when the name is already in the set, which makes the
        // later of two equal rows the one that fails.
        EXPECT_TRUE(assetNames.insert(row.assetName()).second) << "duplicate " << row.assetName();
    }
}

TEST_F(GameConfigTest, ResourceRowsNameTheirFilesAndAssets) {
    const auto& rows = *GameConfig::resources();
    // Looks up by bare name, so "select" finds the row whose asset name is "select-sfx".
    const auto find = [&rows](const std::string& name) {
        return *std::find_if(rows.begin(), rows.end(),
                             [&name](const ResourceInfo& r) { return r.name == name; });
    };
    // The suffix goes to both path methods, while the asset name is the same for every suffix. An
    // empty description means the row has no XML file beside it.
    struct Case {
        std::string name;
        std::string suffix;
        std::string assetName;
        std::string file;
        std::optional<std::string> description;
    };
    // One or more rows of each kind. For "huds" at v0056 the suffix "-sd" lands after the version,
    // giving huds-v0056-sd.png and the matching .xml; a picture gets the .png alone, and a sound
    // leaves the suffix out and has no description.
    const Case cases[] = {
        {"select", "-sd", "select-sfx", "g3/sounds/select-v0005.mp3", std::nullopt},  // no suffix on sounds
        {"break-lock", "", "break-lock-sfx", "g3/sounds/break-lock-v0007.mp3", std::nullopt},
        {"ward-working", "", "ward-working-sfx", "g3/sounds/ward-working-v0006.mp3", std::nullopt},
        {"bg-start-h", "-ssd", "bg-start-h", "g3/textures/bg-start-h-v0001-ssd.png", std::nullopt},
        {"huds", "-sd", "huds", "g3/textures/huds-v0056-sd.png", "g3/textures/huds-v0056-sd.xml"},
        {"jewels", "", "jewels", "g3/textures/jewels-v0014.png", "g3/textures/jewels-v0014.xml"},
    };
    for (const auto& c : cases) {
        const auto row = find(c.name);
        EXPECT_EQ(row.assetName(), c.assetName) << c.name;
        EXPECT_EQ(row.filePath(c.suffix), c.file) << c.name;
        EXPECT_EQ(row.atlasDescriptionPath(c.suffix), c.description) << c.name;
    }
}

TEST_F(GameConfigTest, VersionTablesAndProducts) {
    EXPECT_EQ(GameConfig::googlePlayProducts(),
              (std::vector<std::string>{"hf.bm.gold_0", "hf.bm.gold_1", "hf.bm.gold_2", "hf.bm.gold_3",
                                        "hf.bm.gold_4"}));

    // Thirteen entries with an empty one in front, so the twelve versions sit at indexes 1 to 12.
    const std::vector<std::string> maps = {"",      "v0005", "v0005", "v0005", "v0006", "v0005", "v0005",
                                           "v0005", "v0006", "v0002", "v0002", "v0002", "v0001"};
    EXPECT_EQ(GameConfig::mapVersions(), maps);
    ASSERT_EQ(GameConfig::mapVersions().size(), 13u);
    EXPECT_EQ(GameConfig::mapVersions()[12], "v0001");

    const auto& backgrounds = GameConfig::ingameBgVersions();
    ASSERT_EQ(backgrounds.size(), 13u);
    EXPECT_EQ(backgrounds[0], "");
    // The episode number is the index itself, which is why slot 0 is an empty filler. maxEpisode
    // has to stay below the table's size of 13, and raising it calls for a new entry in the table.
    for (int episode = 1; episode <= GameConfig::maxEpisode; ++episode) {
        EXPECT_EQ(backgrounds[episode], episode == 10 ? "v0002" : "v0001") << "episode " << episode;
    }

    ASSERT_TRUE(GameConfig::fileVersions().has_value());
    // The comparator is part of the map's type, so std::less<> must be written here too or the two
    // maps could not be compared.
    EXPECT_EQ(*GameConfig::fileVersions(),
              (std::map<std::string, std::string, std::less<>>{{"bg-loading-h", "v0001"},
                                                               {"bg-loading-v", "v0001"},
                                                               {"level-node-positions", "v0015"},
                                                               {"level-stars", "v0015"},
                                                               {"level-types", "v0008"},
                                                               {"game-name-float", "v0003"}}));
    // These names carry their version, whereas text styles name the bare face;
    // EveryStyleNamesALoadedBitmapFontOrTheOutlineFont cuts the version off to match them.
    EXPECT_EQ(GameConfig::bitmapFonts(),
              (std::vector<std::string>{"NunitoBlack-v0001", "NunitoMedium-v0001"}));
}

// Styles that share font, colour and alignment are written as one group, leaving a name and a size
// for each. A style that changes any of the three shared values has to move to another group.
TEST_F(GameConfigTest, TextStylesMatchTheirGroups) {
    struct Group {
        std::string font;
        std::uint32_t colour;
        TextAlign align;
        std::vector<std::pair<std::string, int>> styles;
    };
    const auto C = TextAlign::CENTRE;
    const auto L = TextAlign::LEFT;
    const std::vector<Group> groups = {
        {"NunitoBlack",
         0xF5EB0F,
         C,
         {{"gmove-0", 92},
          {"gmove-1", 109},
          {"gmove-2", 109},
          {"gmove-3", 109},
          {"gmove-4", 90},
          {"gmove-5", 90},
          {"gmove-6", 100},
          {"shuffle", 110}}},
        {"NunitoBlack", 0xFFFFFF, C, {{"lrank", 24},        {"loading", 48},  {"loading-start", 48},
                                      {"level-node", 45},   {"amount-2", 40}, {"button-4", 40},
                                      {"button-8", 40},     {"amount-1", 36}, {"amount-7", 36},
                                      {"amount-5", 32},     {"amount-6", 32}, {"button-1", 32},
                                      {"button-9", 32},     {"button-5", 26}, {"time-caption", 30},
                                      {"best", 21},         {"button-6", 23}, {"button-support", 40},
                                      {"button-about", 40}, {"spinning", 52}}},
        {"NunitoBlack", 0xFFFFFF, L, {{"amount-3", 40}, {"button-2", 32}, {"button-10", 32}}},
        {"NunitoBlack",
         0xFBFFF4,
         C,
         {{"remaining-move", 60}, {"score", 60}, {"amount-4", 40}, {"button-3", 34}, {"progress", 32}}},
        {"NunitoBlack",
         0xFFC819,
         C,
         {{"denergy", 56},
          {"won-title", 55},
          {"score-title", 40},
          {"score-title-2", 40},
          {"level-ingame", 40},
          {"time", 30},
          {"time-ebar", 30},
          {"our-game", 40}}},
        {"NunitoBlack", 0xDDD0E7, C, {{"button-7", 46}, {"button-11", 50}}},
        {"NunitoBlack",
         0xF28B99,
         C,
         {{"dialog-title-1", 36}, {"dialog-title-2", 36}, {"dialog-title-3", 36}}},
        {"NunitoBlack", 0x571787, C, {{"coming-soon", 60}, {"sale-counter", 24}}},
        {"NunitoMedium", 0xFFFFFF, C, {{"description-4", 34}, {"won-score", 86}}},
        {"NunitoMedium", 0xB599D7, C, {{"select-all", 22}}},
        {"NunitoMedium", 0xB599D7, L, {{"description-3", 22}, {"lname", 21}, {"lscore", 21}, {"rname", 21}}},
        {"Ubuntu Light", 0xB599D7, L, {{"description-5", 40}, {"description-2", 36}}},
        {"Ubuntu Light", 0xB599D7, C, {{"description-1", 36}}},
    };
    // Flattens the groups into the shape of fontInfos(): "gmove-0" becomes NunitoBlack, 92,
    // 0xF5EB0F, centred. Being a map, it compares by name, so the order of groups and styles has
    // no effect.
    std::map<std::string, TextFormat, std::less<>> expected;
    for (const auto& g : groups) {
        for (const auto& [name, size] : g.styles)
            expected[name] = {g.font, size, g.colour, g.align};
    }
    // A name written in two groups would silently overwrite its first entry; the total would then
    // drop below 61 and show it.
    ASSERT_EQ(expected.size(), 61u);
    EXPECT_EQ(GameConfig::fontInfos(), expected);
}

TEST_F(GameConfigTest, EveryStyleNamesALoadedBitmapFontOrTheOutlineFont) {
    // The outline font is not among bitmapFonts(), so it is put in by hand.
    std::set<std::string> faces = {"Ubuntu Light"};
    // Cuts at the last "-v", so "NunitoBlack-v0001" gives "NunitoBlack" and an earlier "-v" inside
    // a face name would survive.
    for (const auto& stem : GameConfig::bitmapFonts())
        faces.insert(stem.substr(0, stem.rfind("-v")));
    for (const auto& [style, format] : GameConfig::fontInfos()) {
        EXPECT_TRUE(faces.count(format.font)) << style << " uses " << format.font;
    }
}

TEST_F(GameConfigTest, TutorialAssignments) {
    // Besides the eight assigned levels, this tries a gap between them (2), a level below the
    // first (0), the one just past the last assignment (77) and one far beyond (180). All four
    // must give no tutorial rather than the nearest one.
    const std::pair<int, std::optional<int>> cases[] = {
        {1, 1},
        {2, std::nullopt},
        {3, 9},
        {6, 3},
        {9, 4},
        {16, 7},
        {31, 5},
        {46, 6},
        {76, 2},
        {0, std::nullopt},
        {77, std::nullopt},
        {180, std::nullopt},
    };
    for (const auto& [level, tutorial] : cases) {
        EXPECT_EQ(GameConfig::tutorialForLevel(level), tutorial) << "level " << level;
    }
    // Assigned in this order, and tutorial 8 to no level.
    const std::pair<int, int> order[] = {{1, 1}, {3, 9}, {6, 3}, {9, 4}, {16, 7}, {31, 5}, {46, 6}, {76, 2}};
    // Asserted, not expected, because the loop indexes both lists with the same counter.
    ASSERT_EQ(GameConfig::tutorialAssignments.size(), std::size(order));
    for (std::size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(GameConfig::tutorialAssignments[i].level, order[i].first);
        EXPECT_EQ(GameConfig::tutorialAssignments[i].tutorial, order[i].second);
        EXPECT_NE(GameConfig::tutorialAssignments[i].tutorial, 8);
    }
}

// Clearing empties two optionals, resources and fileVersions, so "cleared" can be told from
// "filled but empty". The other tables must keep their contents, as they are still read
// afterwards.
TEST_F(GameConfigTest, ClearFileVersionsDropsOnlyTheLoaderTables) {
    GameConfig::clearFileVersions();
    EXPECT_FALSE(GameConfig::resources().has_value());
    EXPECT_FALSE(GameConfig::fileVersions().has_value());
    ASSERT_EQ(GameConfig::mapVersions().size(), 13u);
    EXPECT_EQ(GameConfig::mapVersions()[12], "v0001");
    ASSERT_EQ(GameConfig::ingameBgVersions().size(), 13u);
    EXPECT_EQ(GameConfig::ingameBgVersions()[10], "v0002");
    EXPECT_EQ(GameConfig::fontInfos().size(), 61u);
    EXPECT_EQ(GameConfig::googlePlayProducts().size(), 5u);
    EXPECT_EQ(GameConfig::bitmapFonts().size(), 2u);

    // Filling again after a clear must bring back the full list of 96 rows.
    GameConfig::initValues();
    ASSERT_TRUE(GameConfig::resources().has_value());
    EXPECT_EQ(GameConfig::resources()->size(), 96u);
    EXPECT_TRUE(GameConfig::fileVersions().has_value());
}

TEST_F(GameConfigTest, InitValuesRunTwiceLeavesTheSameTables) {
    // Plain const auto takes copies. With references, the comparisons below could set a table
    // against itself and pass whatever initValues did.
    const auto resources = GameConfig::resources();
    const auto styles = GameConfig::fontInfos();
    const auto maps = GameConfig::mapVersions();
    // The second run must replace, not append: appending would turn 96 resource rows into 192 and
    // 13 map versions into 26.
    GameConfig::initValues();
    EXPECT_EQ(GameConfig::resources(), resources);
    EXPECT_EQ(GameConfig::fontInfos(), styles);
    EXPECT_EQ(GameConfig::mapVersions(), maps);
}

}  // namespace
}  // namespace bm
