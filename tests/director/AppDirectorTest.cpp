/*
 * Checks which texture set a window size picks, how a resize sets the design size, and what the
 * director serves after loading a full generated tree or a tiny one written by the test. The set
 * choice is tested as a plain function call, while the other tests launch the entry, step frames
 * until the director exists or loading has ended, and then query it. Files that are absent or
 * corrupt should end as null lookups and log lines, with loading still reaching its last step.
 * Global state and the star table are shared beyond a single startup, so the order of setup and
 * cleanup matters.
 */
#include "director/AppDirector.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "player/LevelsInfos.h"
#include "runtime/display/BitmapFont.h"
#include "runtime/display/FontRegistry.h"
#include "shell/GameAssets.h"
#include "shell/LoadingScene.h"
#include "shell/SoundManager.h"
#include "shell/UIButton.h"
#include "support/game/StartupFixture.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/TempDir.h"

namespace bm {
namespace {

using test::Startup;

// --- The resolution choice

struct ResolutionCase {
    int width;
    int height;
    // Ends up in the asset names, as in huds-v0056-sd. Empty for the full set.
    std::string suffix;
    double ratio;
};

// The sizes sit on the limits: 1024 is still full and 1023 half, 512 is still half and 511 a
// quarter. 600x1024 gives the same as 1024x600, so it is the longer side that counts and not the
// width.
TEST(AppDirectorResolution, TheLongerSideInDevicePixelsPicksTheSet) {
    const ResolutionCase cases[] = {
        {1024, 600, "", 1}, {1023, 600, "-sd", 0.5}, {511, 320, "-ssd", 0.25},
        {600, 1024, "", 1}, {512, 300, "-sd", 0.5},  {1920, 1080, "", 1},
    };
    for (const auto& c : cases) {
        auto chosen = AppDirector::resolutionFor(c.width, c.height);
        EXPECT_EQ(chosen.suffix, c.suffix) << c.width << "x" << c.height;
        EXPECT_EQ(chosen.ratio, c.ratio) << c.width << "x" << c.height;
    }
}

TEST(AppDirectorResolution, TheRunningStageDecidesOnceForTheWholeRun) {
    // Starts just below the limit of the smallest set. The resize to 1280x720 would pick the full
    // set if the choice were made again, but the loaded assets belong to the first choice, so only
    // the real screen size follows.
    Startup startup(511, 320, test::generatedTreeParent());
    startup.entry.launch();
    startup.app.steps(3);
    ASSERT_NE(startup.director(), nullptr);
    EXPECT_EQ(startup.director()->resolutionType(), "-ssd");
    EXPECT_EQ(GlobalState::resolutionRatio, 0.25);
    startup.app.resize(1280, 720);
    EXPECT_EQ(startup.director()->resolutionType(), "-ssd");
    EXPECT_EQ(GlobalState::realScreenWidth, 1280);
}

// --- The resize rule

struct LayoutCase {
    int width;
    int height;
    bool vertical;
    double designWidth;
    double designHeight;
};

TEST(AppDirectorResize, AspectDecidesPortraitAndTheDesignSize) {
    // In landscape the width is 1920 unless that leaves the height below 1080. 1280x800 gives 1920
    // * 800 / 1280 = 1200. 1600x720 would give 864, so the height is held at 1080 and the width
    // becomes 1080 * 1600 / 720 = 2400. In portrait the height is 1080 * 1.33 = 1436.4 and the
    // width follows the aspect. The last two rows enclose the switch, at ratios of 1.29 and 1.31.
    const LayoutCase cases[] = {
        {1280, 720, false, 1920, 1080},                              // 16:9
        {1280, 800, false, 1920, 1200},                              // 16:10
        {1600, 720, false, 2400, 1080},                              // 20:9
        {1080, 1920, true, 1080 * 1.33 * 1080 / 1920, 1080 * 1.33},  // 9:16
        {1000, 1290, false, 1920, 1920 * 1.29},                      // just under the portrait line
        {1000, 1310, true, 1080 * 1.33 * 1000 / 1310, 1080 * 1.33},  // just over it
    };
    // One running game goes through all the sizes in turn, so the rows also cover switching from
    // landscape to portrait and back.
    Startup startup(1280, 720, test::generatedTreeParent());
    startup.entry.launch();
    startup.app.steps(3);
    ASSERT_NE(startup.director()->stageRoot(), nullptr);
    for (const auto& c : cases) {
        startup.app.resize(c.width, c.height);
        const double scale = startup.director()->stageRoot()->scaleX();
        EXPECT_EQ(GlobalState::isVertical, c.vertical) << c.width << "x" << c.height;
        EXPECT_NEAR(GlobalState::screenWidth, c.designWidth, 1e-6) << c.width << "x" << c.height;
        EXPECT_NEAR(GlobalState::screenHeight, c.designHeight, 1e-6) << c.width << "x" << c.height;
        // The scale must be the same on both axes, or the pictures would be stretched.
        EXPECT_EQ(startup.director()->stageRoot()->scaleY(), scale) << c.width << "x" << c.height;
        EXPECT_EQ(GlobalState::realScreenWidth, c.width);
        EXPECT_EQ(GlobalState::realScreenHeight, c.height);
    }
}

// --- The real generated tree

class GeneratedTreeLoad : public ::testing::Test {
  protected:
    void load(int width, int height) {
        startup = std::make_unique<Startup>(width, height, test::generatedTreeParent());
        // Set before launch so that the first frame with a loading screen is not missed.
        startup->onFrame = [this] {
            if (auto* d = startup->director(); d && d->loadingScene()) {
                // The scene is still null just on the first frame that has a loading screen, so
                // this is recorded once. It has to come before the assignment below.
                if (!scene) pictureAtFirstFrame = d->loadingScene()->bgLayer()->numChildren() > 0;
                scene = d->loadingScene();
                texts.push_back(scene->progressLabel()->text());
                const auto& layer = scene->bgLayer();
                // Overwritten on each such frame, so what remains is the state on the last one.
                pictureShown = layer->numChildren() == 1 && layer->getChildAt(0) == scene->bgHorizontal();
            }
        };
        startup->entry.launch();
        // A failed ASSERT returns from this helper but not from the test that called it, so the
        // test body still runs on.
        ASSERT_TRUE(startup->runUntilLoaded());
        // The last report removes the screen; the kept one shows what it said last.
        if (scene) texts.push_back(scene->progressLabel()->text());
    }
    AppDirector& director() { return *startup->director(); }

    std::unique_ptr<Startup> startup;
    std::vector<std::string> texts;
    // Shared ownership, so that the label and the disposed state can be read after the director
    // has removed the screen.
    std::shared_ptr<LoadingScene> scene;
    // Stays empty if no loading screen was ever seen, which is different from a screen without a
    // picture.
    std::optional<bool> pictureAtFirstFrame;
    bool pictureShown = false;  // on the last frame the screen was up
};

TEST_F(GeneratedTreeLoad, FullResolutionLoadsEveryKindUnderItsName) {
    load(1280, 720);
    EXPECT_EQ(startup->entry.step(), AppEntry::Step::Three);
    rt::AssetManager& assets = *director().assets();
    // A sound row, a picture row, an atlas row and a font.
    EXPECT_NE(assets.sound("dialog-in-sfx"), nullptr);
    EXPECT_TRUE(director().isImageLoaded("game-name-float"));
    EXPECT_NE(assets.textureAtlas("huds-v0056"), nullptr);
    // The director takes the short name and finds the versioned atlas, while the asset manager is
    // asked by the full name. Both must lead to the same object.
    EXPECT_NE(director().getTextureAtlas("huds"), nullptr);
    EXPECT_EQ(director().getTextureAtlas("huds"), assets.textureAtlas("huds-v0056"));
    EXPECT_NE(assets.bitmapFont("NunitoBlack"), nullptr);
    EXPECT_NE(assets.bitmapFont("NunitoMedium"), nullptr);
    // The outline faces come from the game's tree, not from beside the running program (this test's).
    EXPECT_NE(rt::FontRegistry::shared().outlineFont("Ubuntu Light", 20), nullptr);
    EXPECT_NE(director().getJsonObject("level-node-positions"), nullptr);
    // Dropped again after the pass: the maps and the cross-promotion pictures.
    EXPECT_FALSE(director().isImageLoaded("map-1"));
    EXPECT_FALSE(director().isImageLoaded("map-12"));
    EXPECT_FALSE(director().isImageLoaded("map-soon"));
    EXPECT_FALSE(director().isImageLoaded("more-game-1"));
    EXPECT_FALSE(director().isImageLoaded("more-game-2"));
    // The loader's tables are gone, the loading screen too.
    EXPECT_FALSE(GameConfig::resources().has_value());
    EXPECT_FALSE(GameConfig::fileVersions().has_value());
    EXPECT_EQ(director().loadingScene(), nullptr);
}

// What the board and the dialogs look up without the director: its own service while it lives, an empty
// one once it is gone.
TEST_F(GeneratedTreeLoad, TheSharedGameAssetsAreTheDirectorsWhileItLives) {
    load(1280, 720);
    GameAssets& shared = GameAssets::shared();
    // Compares addresses: it has to be the same service, not another one with equal contents.
    EXPECT_EQ(&shared, &director().gameAssets());
    ASSERT_NE(shared.getTextureAtlas("jewels"), nullptr);
    EXPECT_EQ(shared.getTextureAtlas("jewels"), director().getTextureAtlas("jewels"));
    EXPECT_NE(shared.newUIButtonFromTextureAtlas("huds", "button-close-dialog"), nullptr);

    AppDirector::shutdown();
    // Fetched again because the first reference points to the director's own service, which must
    // not be used after the shutdown. The empty one answers lookups with null, so callers that
    // outlive the director still get a result they can test.
    GameAssets& empty = GameAssets::shared();
    EXPECT_EQ(empty.assets(), nullptr);
    EXPECT_EQ(empty.getTextureAtlas("jewels"), nullptr);
    EXPECT_EQ(empty.newImage("game-name-float"), nullptr);
    EXPECT_EQ(empty.getJsonObject("level-stars"), nullptr);
}

TEST_F(GeneratedTreeLoad, TheLoadingScreenCountsUpToOneHundredPercent) {
    load(1280, 720);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Initializing...");
    EXPECT_EQ(scene->parent(), nullptr);
    // The screen exists before its pictures and gains one once the first pass has loaded them.
    EXPECT_EQ(pictureAtFirstFrame, false);
    EXPECT_TRUE(pictureShown);
    // Removed and freed at the end of loading.
    EXPECT_TRUE(scene->isDisposed());
    EXPECT_EQ(texts.back(), "100%");
    // Starts below zero so that a first report of 0% passes. Equal values in a row are allowed, a
    // step backwards is not.
    int last = -1;
    for (const auto& text : texts) {
        if (text == "Initializing...") continue;
        ASSERT_EQ(text.back(), '%') << text;
        // std::stoi stops at the percent sign, so "42%" gives 42. The opening text has no number
        // and would make it throw, which is why it is skipped above.
        const int percent = std::stoi(text);
        EXPECT_GE(percent, last);
        last = percent;
    }
}

TEST_F(GeneratedTreeLoad, HalfResolutionFindsTheSdAtlasAndMapsLoadOnDemand) {
    // The longer side of 1000 is below 1024, so the half set is used, and the full atlas should
    // not be loaded at all.
    load(1000, 600);
    EXPECT_EQ(director().resolutionType(), "-sd");
    EXPECT_EQ(director().getTextureAtlas("huds"), director().assets()->textureAtlas("huds-v0056-sd"));
    EXPECT_EQ(director().assets()->textureAtlas("huds-v0056"), nullptr);
    EXPECT_EQ(director().getTextureAtlas("no-such-atlas"), nullptr);
    EXPECT_EQ(director().getTextureFromTextureAtlas("no-such-atlas", "x"), nullptr);

    // The file name carries the map's version, while the second argument is the plain name it is
    // looked up by afterwards. Both loads are requested before either has finished.
    director().loadImage("map-1-" + GameConfig::mapVersions()[1], "map-1");
    director().loadImage("map-2-" + GameConfig::mapVersions()[2], "map-2");
    // The loads complete while frames are stepped, after an unknown number of them. The limit in
    // real time turns a load that does not finish into a failed check instead of an endless loop.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(director().isImageLoaded("map-1") && director().isImageLoaded("map-2")) &&
           std::chrono::steady_clock::now() < end)
        startup->app.step();
    ASSERT_TRUE(director().isImageLoaded("map-1"));
    EXPECT_TRUE(director().isImageLoaded("map-2"));
    auto image = director().newImage("map-1");
    ASSERT_NE(image, nullptr);
    // The image made above is still held while its picture is unloaded, and a second unload of the
    // same name must do no harm.
    director().unloadImage("map-1");
    EXPECT_FALSE(director().isImageLoaded("map-1"));
    director().unloadImage("map-1");  // not loaded: nothing
}

TEST_F(GeneratedTreeLoad, AtlasImagesButtonsAndProfilePictures) {
    load(1280, 720);
    EXPECT_NE(director().newImageFromTextureAtlas("huds", "player-icon-offline"), nullptr);
    EXPECT_EQ(director().newImageFromTextureAtlas("huds", "no-such-sub-texture"), nullptr);
    EXPECT_NE(director().newUIButtonFromTextureAtlas("huds", "player-icon-offline"), nullptr);
    // A sub-texture is also found by its own name.
    EXPECT_TRUE(director().isImageLoaded("player-icon-offline"));

    // The id decides the kind of picture. An empty id gives the offline icon from the huds atlas,
    // "oflp2" gives an ordinary image too, and "1234" gives a web image stored under the id with
    // the prefix fbpp-.
    auto offline = std::dynamic_pointer_cast<rt::Image>(director().newFacebookProfilePicture(""));
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->texture(), director().getTextureFromTextureAtlas("huds", "player-icon-offline"));
    auto rival = director().newFacebookProfilePicture("oflp2");
    EXPECT_NE(std::dynamic_pointer_cast<rt::Image>(rival), nullptr);
    auto friendPicture = std::dynamic_pointer_cast<WebImage>(director().newFacebookProfilePicture("1234"));
    ASSERT_NE(friendPicture, nullptr);
    EXPECT_EQ(friendPicture->imageName(), "fbpp-1234");
}

// --- A tree of the test's own

void write(const std::filesystem::path& file, const std::string& text) {
    // Opening a file for writing does not create its folders.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk before the game starts.
    std::ofstream(file, std::ios::binary) << text;
}

TEST(AppDirectorOwnTree, MissingAndCorruptFilesStillReachTheEnd) {
    test::LogCapture log;
    test::TempDir dir;
    // Almost nothing exists; what does is corrupt or of the wrong shape.
    write(dir.path() / "g3/textures/bg-loading-h-v0001.png", "not a picture");
    // Valid JSON with a single entry of the wrong type. The whole table is refused, not just that
    // entry, and the log names it.
    write(dir.path() / "g3/json/level-stars-v0015.json", "{\"sfs\": [0, 0, \"ten\"]}");
    write(dir.path() / "g3/json/level-types-v0008.json", "{ broken");
    // The position in the list is the level number: level 1 has the usable "0012", while level 2
    // with "12" and level 3 with "../x" must give no file name.
    write(dir.path() / "g3/json/level-versions.json", "{\"versions\": [\"0\", \"0012\", \"12\", \"../x\"]}");
    write(dir.path() / "g3/levels/level-1-v0012.lvl", "{\"type\": 8}");
    Startup startup(1280, 720, dir.path());
    startup.entry.launch();
    ASSERT_TRUE(startup.runUntilLoaded());
    AppDirector& director = *startup.director();
    EXPECT_EQ(startup.entry.step(), AppEntry::Step::Three);
    EXPECT_FALSE(director.isImageLoaded("bg-loading-h"));
    EXPECT_EQ(director.getJsonObject("level-stars"), nullptr);
    EXPECT_TRUE(log.contains("level-stars"));
    EXPECT_EQ(director.getJsonObject("level-types"), nullptr);
    EXPECT_EQ(director.getJsonObject("level-node-positions"), nullptr);
    EXPECT_EQ(director.getTextureAtlas("huds"), nullptr);

    // Level 1's file; bad versions never become a file name.
    EXPECT_EQ(director.levelFileName(1), "level-1-v0012.lvl");
    EXPECT_EQ(director.levelFileName(2), std::nullopt);
    EXPECT_EQ(director.levelFileName(3), std::nullopt);
    // Level 0 has an entry in the list and still gives no name. Level 181 lies beyond the list.
    EXPECT_EQ(director.levelFileName(0), std::nullopt);
    EXPECT_EQ(director.levelFileName(181), std::nullopt);

    std::vector<double> reports;
    // The level is read on demand and its progress arrives through the callback, where 1 means
    // done.
    director.loadLevel(*director.levelFileName(1), "level-1", [&](double r) { reports.push_back(r); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The empty check has to come first, since back() on an empty vector is undefined.
    while ((reports.empty() || reports.back() < 1) && std::chrono::steady_clock::now() < end)
        startup.app.step();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 1);
    auto level = director.getJsonObject("level-1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ((*level)["type"], 8);
    EXPECT_EQ(director.getJsonObject("level-2"), nullptr);
}

TEST(AppDirectorOwnTree, EachMissingLevelTableIsReportedOnce) {
    test::LogCapture log;
    test::TempDir dir;
    // The folder is empty, so none of the four tables can be found.
    Startup startup(1280, 720, dir.path());
    startup.entry.launch();
    ASSERT_TRUE(startup.runUntilLoaded());
    std::vector<std::string> lines;
    std::istringstream text(log.text());
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    for (const char* name : {"level-stars", "level-types", "level-versions", "level-node-positions"}) {
        // Counts the lines that contain the name, not how often it occurs, so a line that repeats
        // the name in a path still counts once.
        const auto reports = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(name) != std::string::npos;
        });
        EXPECT_EQ(reports, 1) << name << "\n" << log.text();
    }
}

// The music is an asset like any other: it comes from the tree the game runs on, not from beside the program.
TEST(AppDirectorOwnTree, TheMusicIsReadFromTheGamesOwnTree) {
    test::LogCapture log;
    test::TempDir dir;
    // copy_file does not create the target folder, so it has to exist first.
    std::filesystem::create_directories(dir.path() / "g3/sounds");
    // Both tracks keep their relative path in the new tree and nothing else is copied. A game that
    // looked for them anywhere but in its own tree would log that it cannot open the music.
    for (const std::string& file : {SoundManager::menuBgmFile(), SoundManager::ingameBgmFile()})
        std::filesystem::copy_file(test::generatedTreeParent() / file, dir.path() / file);
    Startup startup(1280, 720, dir.path());
    startup.entry.launch();
    ASSERT_TRUE(startup.runUntilLoaded());
    EXPECT_FALSE(log.contains("cannot open music")) << log.text();
}

TEST(AppDirectorOwnTree, WellFormedSmallTablesAreServed) {
    test::TempDir dir;
    // Small but of the right shape, in contrast to the broken tables above, so each of the four
    // has to be served.
    write(dir.path() / "g3/json/level-stars-v0015.json", "{\"sfs\": [0, 0, 10, 20]}");
    write(dir.path() / "g3/json/level-types-v0008.json", "{\"types\": [0, 8]}");
    write(dir.path() / "g3/json/level-versions.json", "{\"versions\": [\"0\", \"0012\"]}");
    write(dir.path() / "g3/json/level-node-positions-v0015.json",
          "{\"maps\": [{\"width\": 0, \"height\": 0, \"positions\": []}]}");
    Startup startup(1280, 720, dir.path());
    startup.entry.launch();
    ASSERT_TRUE(startup.runUntilLoaded());
    for (const char* name : {"level-stars", "level-types", "level-versions", "level-node-positions"})
        EXPECT_NE(startup.director()->getJsonObject(name), nullptr) << name;
    // The star table reaches the level thresholds.
    EXPECT_EQ(LevelsInfos::getScoreForStarsForLevel(1), (LevelsInfos::Thresholds{1, 10000, 20000}));
    // The thresholds are static and outlive this startup, so an empty object is loaded to keep the
    // small table from reaching later tests.
    LevelsInfos::loadTable(nlohmann::json::object());
}

}  // namespace
}  // namespace bm
