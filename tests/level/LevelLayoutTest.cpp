#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Tile.h"
#include "level/GamePlayScene.h"
#include "level/LevelDirector.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/LevelHud.h"
#include "support/game/LevelDriver.h"
#include "support/game/PaintedLevel.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using nlohmann::json;
using test::LevelDriver;

constexpr double fps = 30;
constexpr double near = 1e-6;

int frames(double seconds) {
    return static_cast<int>(seconds * fps + 0.5) + 2;
}

struct Rect {
    double left, top, right, bottom;
};

Rect maskRect(const GamePlayScene& scene) {
    const auto& mask = *scene.tableMask();
    return {mask.x(), mask.y(), mask.x() + mask.width(), mask.y() + mask.height()};
}

Rect windowRect(const GamePlayScene& scene) {
    return {scene.constantTableMaskX(), scene.constantTableMaskY(),
            scene.constantTableMaskX() + scene.constantTableMaskWidth(),
            scene.constantTableMaskY() + scene.constantTableMaskHeight()};
}

// The unscaled window: nine cells and two borders.
double unscaledWindow() {
    return 9 * Tile::tileWidth + 2 * Tile::borderWidth;
}

double bottomCeil() {
    return LevelDirector::shared()->levelHud()->bottomCeil();
}

json levelOf(int rows, int columns, std::optional<Table::FocusPoint> focus = std::nullopt) {
    json level = test::gridLevel(rows, columns);
    if (focus) level["tables"][0]["focuses"] = json::array({{{"r", focus->r}, {"c", focus->c}}});
    return level;
}

// ---- The board window and the panel on four screens ----

// Which side of the free area limits the window.
enum class Bound { Width, Height };

struct ScreenCase {
    std::string name;
    int width, height;
    bool portrait;
    Bound bound;
};

class LevelLayoutScreens : public testing::TestWithParam<ScreenCase> {};

TEST_P(LevelLayoutScreens, TheWindowFillsTheFreeAreaAndThePanelItsShare) {
    const ScreenCase& c = GetParam();
    LevelDriver driver(levelOf(9, 9));
    ASSERT_TRUE(driver.runUntilPlayable());
    driver.app().resize(c.width, c.height);
    driver.step(frames(GamePlayScene::tableMaskSeconds));
    const GamePlayScene& scene = *driver.scene();
    const double sw = GlobalState::screenWidth, sh = GlobalState::screenHeight;
    ASSERT_EQ(GlobalState::isVertical, c.portrait);

    // Landscape: the right 65 % of the screen, centred in it. Portrait: between the panel's 20 % band and
    // the HUD's bottom row.
    const double freeWidth = c.portrait ? sw : 0.65 * sw;
    const double freeHeight = c.portrait ? bottomCeil() - 0.2 * sh : sh;
    const double limit = c.bound == Bound::Width ? freeWidth : freeHeight;
    const double other = c.bound == Bound::Width ? freeHeight : freeWidth;
    EXPECT_LE(limit, other) << "the row names the wrong bound";
    EXPECT_NEAR(scene.constantTableMaskScale(), limit / unscaledWindow(), near);
    EXPECT_NEAR(scene.constantTableMaskWidth(), limit, near);
    EXPECT_NEAR(scene.constantTableMaskHeight(), limit, near);
    const double centreX = c.portrait ? sw / 2 : 0.675 * sw;
    const double centreY = c.portrait ? (0.2 * sh + bottomCeil()) / 2 : sh / 2;
    const Rect window = windowRect(scene);
    EXPECT_NEAR((window.left + window.right) / 2, centreX, near);
    EXPECT_NEAR((window.top + window.bottom) / 2, centreY, near);

    // A 9 x 9 board stands with its bottom-left corner at the window's and shows its frame on all sides.
    const auto& table = *scene.table();
    EXPECT_NEAR(table.scaleX(), scene.constantTableMaskScale(), near);
    EXPECT_NEAR(table.x(), window.left, near);
    EXPECT_NEAR(table.y(), window.bottom, near);
    const Rect mask = maskRect(scene);
    EXPECT_NEAR(mask.left, window.left, near);
    EXPECT_NEAR(mask.top, window.top, near);
    EXPECT_NEAR(mask.right, window.right, near);
    EXPECT_NEAR(mask.bottom, window.bottom, near);

    const auto& ui = *scene.ingameUI();
    if (c.portrait) {
        EXPECT_DOUBLE_EQ(ui.scaleX(), 1);
        EXPECT_DOUBLE_EQ(ui.x(), 0);
        EXPECT_DOUBLE_EQ(ui.y(), 0);
        EXPECT_GE(window.top, 0.2 * sh - near);
        EXPECT_LE(window.bottom, bottomCeil() + near);
    } else {
        const double scale = std::min(0.32 * sw / ui.width(), 0.5685185 * sh / ui.height());
        EXPECT_NEAR(ui.scaleX(), scale, near);
        EXPECT_NEAR(ui.x() + ui.width() * scale, 0.335 * sw, near);
        EXPECT_NEAR(ui.y() + ui.height() * scale / 2, 0.663537 / 2 * sh, near);
        EXPECT_LT(ui.x() + ui.width() * scale, window.left) << "the panel reaches into the window";
        EXPECT_GE(window.left, 0.35 * sw - near);
        EXPECT_LE(window.right, sw + near);
    }
}

INSTANTIATE_TEST_SUITE_P(LevelLayout, LevelLayoutScreens,
                         testing::Values(ScreenCase{"wide16x9", 1280, 720, false, Bound::Height},
                                         ScreenCase{"tablet4x3", 1024, 768, false, Bound::Width},
                                         ScreenCase{"phone9x16", 720, 1280, true, Bound::Width},
                                         ScreenCase{"tall9x19_5", 600, 1300, true, Bound::Width}),
                         [](const auto& info) { return info.param.name; });

// ---- The mask inset ----

struct InsetCase {
    std::string name;
    int rows, columns;
    std::optional<Table::FocusPoint> focus;
    double focusRow;
    // Whether the mask is inset by a border at the bottom, top, left and right.
    bool bottom, top, left, right;
};

class LevelLayoutInset : public testing::TestWithParam<InsetCase> {};

TEST_P(LevelLayoutInset, TheMaskHidesTheBorderStripWhereTheBoardGoesOn) {
    const InsetCase& c = GetParam();
    LevelDriver driver(levelOf(c.rows, c.columns, c.focus));
    ASSERT_TRUE(driver.runUntilPlayable());
    driver.step(frames(GamePlayScene::tableMaskSeconds));
    const GamePlayScene& scene = *driver.scene();
    ASSERT_DOUBLE_EQ(driver.table()->getFocusingRow(), c.focusRow);
    const double inset = Tile::borderWidth * scene.constantTableMaskScale();
    const Rect window = windowRect(scene);
    const Rect mask = maskRect(scene);
    EXPECT_NEAR(mask.bottom, window.bottom - (c.bottom ? inset : 0), near);
    EXPECT_NEAR(mask.top, window.top + (c.top ? inset : 0), near);
    EXPECT_NEAR(mask.left, window.left + (c.left ? inset : 0), near);
    EXPECT_NEAR(mask.right, window.right - (c.right ? inset : 0), near);
}

// An 8-row board is centred half a cell up (focus -0.5, whose whole part is 0); its top never meets the
// window's top row, which is empty there, so the inset cuts only empty space.
INSTANTIATE_TEST_SUITE_P(
    LevelLayout, LevelLayoutInset,
    testing::Values(InsetCase{"rows8", 8, 8, std::nullopt, -0.5, false, true, false, true},
                    InsetCase{"rows9", 9, 9, std::nullopt, 0, false, false, false, false},
                    InsetCase{"rows12AtTheBottomLeft", 12, 12, std::nullopt, 0, false, true, false, true},
                    InsetCase{"rows12AtTheTopRight", 12, 12, Table::FocusPoint{3, 3}, 3, true, false, true,
                              false}),
    [](const auto& info) { return info.param.name; });

// ---- The focus following a totem ----

// A 12 x 9 totem level without refill: the totem at (10, 4) keeps the window at rows 3 to 11 once the
// focus is updated. The swap at the bottom matches colour 1 along row 0; a second move waits in column 4
// (rows 5 to 7) so the board never needs a shuffle. Three colour-2 jewels on row 10 (above the first
// window) are put in after the build, as pieces that fell there would.
json totemLevel() {
    auto cells = test::quietBoard(12, 9);
    auto at = [&](int r, int c) -> std::string& {
        return cells[static_cast<std::size_t>(11 - r)][static_cast<std::size_t>(c)];
    };
    at(0, 1) = "1";
    at(1, 2) = "1";
    at(5, 4) = "5";
    at(6, 4) = "5";
    at(7, 3) = "5";
    json level = test::paintedLevel(test::joined(cells), 3);
    test::withoutRefill(level);
    test::cellOf(level, 10, 4).erase("oc");
    test::cellOf(level, 10, 4).erase("tob");
    level["tables"][0]["totems"] = json::array({{{"r", 10}, {"c", 4}}});
    return level;
}

TEST(LevelLayout, AfterATotemSettleTheWindowSlidesAndPlaysTheMatchesItFinds) {
    LevelDriver driver(totemLevel());
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    const auto& table = driver.table();
    ASSERT_DOUBLE_EQ(table->getFocusingRow(), 0);
    for (int c = 7; c <= 8; ++c)
        test::putOre(*table->getTileAtRowColumn(10, c), 2);
    ASSERT_TRUE(driver.swap(1, 2, 0, 2));

    // The swap's cascade settles: the focus moves up to the totem, and the board slides with every cell
    // shown and input off.
    ASSERT_TRUE(test::stepUntil(driver.app(), [&] { return scene.focusMoveCount() == 1; }));
    EXPECT_DOUBLE_EQ(table->getFocusingRow(), 3);
    EXPECT_DOUBLE_EQ(table->getFocusingColumn(), 0);
    EXPECT_FALSE(scene.swappable());
    driver.step(frames(GamePlayScene::focusMoveSeconds / 2));
    EXPECT_TRUE(table->getTileAtRowColumn(11, 8)->hasParent());
    EXPECT_TRUE(table->getTileAtRowColumn(0, 0)->hasParent());
    EXPECT_GT(table->y(), scene.tableYAtRow(0));
    EXPECT_LT(table->y(), scene.tableYAtRow(3));
    EXPECT_FALSE(scene.swappable());

    // At the end of the slide the new window's match on row 10 is played before the next move.
    ASSERT_TRUE(test::stepUntil(driver.app(), [&] { return scene.animatingFalling(); }));
    EXPECT_NEAR(table->y(), scene.tableYAtRow(3), near);
    EXPECT_FALSE(table->getTileAtRowColumn(0, 0)->hasParent());
    EXPECT_TRUE(table->getTileAtRowColumn(11, 8)->hasParent());
    ASSERT_GT(driver.runUntilRest(), 0);
    for (int c = 6; c <= 8; ++c)
        EXPECT_EQ(table->getTileAtRowColumn(11, c)->getTileObject(), nullptr) << "column " << c;
    EXPECT_EQ(scene.focusMoveCount(), 1);
    EXPECT_TRUE(scene.swappable());

    // Window rows 3 to 11 reach the board's top; columns 0 to 8 are the whole width.
    driver.step(frames(GamePlayScene::tableMaskSeconds));
    const Rect window = windowRect(scene);
    const Rect mask = maskRect(scene);
    const double inset = Tile::borderWidth * scene.constantTableMaskScale();
    EXPECT_NEAR(mask.bottom, window.bottom - inset, near);
    EXPECT_NEAR(mask.top, window.top, near);
    EXPECT_NEAR(mask.left, window.left, near);
    EXPECT_NEAR(mask.right, window.right, near);
}

TEST(LevelLayout, ATurnDuringTheSlideStillEndsWithTheBoardAtItsFocus) {
    LevelDriver driver(totemLevel());
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    const auto& table = driver.table();
    ASSERT_TRUE(driver.swap(1, 2, 0, 2));
    ASSERT_TRUE(test::stepUntil(driver.app(), [&] { return scene.focusMoveCount() == 1; }));
    driver.step(frames(GamePlayScene::focusMoveSeconds / 3));
    driver.app().resize(600, 1024);
    ASSERT_GT(driver.runUntilRest(), 0);
    EXPECT_NEAR(table->x(), scene.tableXAtColumn(0), near);
    EXPECT_NEAR(table->y(), scene.tableYAtRow(3), near);
    EXPECT_NEAR(table->scaleX(), scene.constantTableMaskScale(), near);
}

// A 12 x 9 magitek level stepping from window (0, 0) to (3, 0). The bottom-row swap of (0, 2) and (0, 3)
// lines up three 1s behind a row bomb, whose blast frees the totem at (0, 4); a bare cover at (2, 6) is
// all the magitek left in the first window then. The second totem, at (10, 4), waits in the next one.
json magitekLevel() {
    auto cells = test::quietBoard(12, 9);
    auto row0 = cells.back();
    row0[0] = "11";
    row0[1] = "1";
    row0[2] = "2";
    row0[3] = "1";
    cells.back() = row0;
    json level = test::paintedLevel(test::joined(cells), 5);
    test::withoutRefill(level);
    for (auto [r, c] : {std::pair{0, 4}, std::pair{10, 4}}) {
        auto& cell = test::cellOf(level, r, c);
        cell.erase("oc");
        cell["tob"] = "mtt";
        cell["mt"] = 1;
    }
    test::cellOf(level, 2, 6)["mt"] = 1;
    level["tables"][0]["focus_order"] = json::array({{{"r", 0}, {"c", 0}}, {{"r", 3}, {"c", 0}}});
    return level;
}

TEST(LevelLayout, OnAMagitekLevelTheBareCoversBreakBeforeTheWindowMovesOn) {
    LevelDriver driver(magitekLevel());
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    const auto& table = driver.table();
    ASSERT_TRUE(table->getTileAtRowColumn(2, 6)->isMagiteked());
    ASSERT_TRUE(driver.swap(0, 2, 0, 3));
    // The cover breaks at the first settle while the window still stands at row 0; the next settle moves it.
    ASSERT_TRUE(
        test::stepUntil(driver.app(), [&] { return !table->getTileAtRowColumn(2, 6)->isMagiteked(); }));
    EXPECT_DOUBLE_EQ(table->getFocusingRow(), 0);
    EXPECT_EQ(scene.focusMoveCount(), 0);
    EXPECT_TRUE(scene.animatingFalling()) << "the clearing plays out as a cascade";
    EXPECT_FALSE(scene.swappable());
    ASSERT_TRUE(test::stepUntil(driver.app(), [&] { return scene.focusMoveCount() == 1; }));
    EXPECT_DOUBLE_EQ(table->getFocusingRow(), 3);
    ASSERT_GT(driver.runUntilRest(), 0);
    EXPECT_NEAR(table->y(), scene.tableYAtRow(3), near);
    EXPECT_TRUE(table->getTileAtRowColumn(10, 4)->isMagiteked()) << "the next window's cover stays";
}

// ---- Turning the screen ----

TEST(LevelLayout, TurningTheScreenKeepsTheBoardAtItsFocusAndTheStarsInPlace) {
    LevelDriver driver(levelOf(12, 12, Table::FocusPoint{3, 2}));
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    const auto& table = *driver.table();
    auto stars = [&] {
        std::vector<rt::Point> places;
        for (int i = 0; i < scene.bgStarLayer()->numChildren(); ++i)
            places.push_back(
                {scene.bgStarLayer()->getChildAt(i)->x(), scene.bgStarLayer()->getChildAt(i)->y()});
        return places;
    };
    const auto landscapeStars = stars();
    ASSERT_FALSE(landscapeStars.empty());
    // The dimming takes the picture's size: the stars lie within 42 % of it from its centre.
    const double pictureWidth = scene.darkRect()->width(), pictureHeight = scene.darkRect()->height();
    for (const auto& star : landscapeStars) {
        EXPECT_LE(std::abs(star.x), 0.42 * pictureWidth + near);
        EXPECT_LE(std::abs(star.y), 0.42 * pictureHeight + near);
    }

    driver.app().resize(600, 1024);
    EXPECT_NEAR(table.x(), scene.tableXAtColumn(2), near);
    EXPECT_NEAR(table.y(), scene.tableYAtRow(3), near);
    // The portrait picture has another size: the stars are scattered again over it, and the background
    // covers the screen.
    EXPECT_NE(stars(), landscapeStars);
    const auto& bg = *scene.bgLayer();
    EXPECT_GE(scene.darkRect()->width() * bg.scaleX(), GlobalState::screenWidth - near);
    EXPECT_GE(scene.darkRect()->height() * bg.scaleY(), GlobalState::screenHeight - near);

    const auto portraitStars = stars();
    driver.app().resize(600, 1100);
    EXPECT_EQ(stars(), portraitStars) << "the picture kept its size, so the stars keep their places";
    EXPECT_NEAR(table.y(), scene.tableYAtRow(3), near);
}

// ---- A screen with no room below the panel ----

// The director as it is, except for a HUD whose bottom row stands above the panel's band.
class CrampedHudDirector : public LevelDirector, public LevelHud {
  public:
    explicit CrampedHudDirector(LevelDirector& real, double bottomCeil)
        : _real(real), _bottomCeil(bottomCeil) {
        LevelDirector::install(this);
    }
    ~CrampedHudDirector() { LevelDirector::install(&_real); }

    std::optional<std::string> levelFileName(int level) const override { return _real.levelFileName(level); }
    const std::shared_ptr<BaseScene>& currentScene() const override { return _real.currentScene(); }
    LevelHud* levelHud() const override { return const_cast<CrampedHudDirector*>(this); }
    void removeLoadingSceneIfAny() override { _real.removeLoadingSceneIfAny(); }
    void gotoLobbyScene() override { _real.gotoLobbyScene(); }
    void loseGame(int level, int levelType, int a, int b, std::string text) override {
        _real.loseGame(level, levelType, a, b, std::move(text));
    }
    void playShowOnlyOptionButtonTransition() override { _real.playShowOnlyOptionButtonTransition(); }
    void wonGame(int level, int levelType, int score) override { _real.wonGame(level, levelType, score); }
    void showSyncSceneWithAlpha(double alpha) override { _real.showSyncSceneWithAlpha(alpha); }
    void removeSyncScene() override { _real.removeSyncScene(); }
    void showGoldShopDialog() override { _real.showGoldShopDialog(); }
    void handleFailPurchaseMove() override { _real.handleFailPurchaseMove(); }
    void showBuyItemDialog(int itemId) override { _real.showBuyItemDialog(itemId); }

    void setInGamePlay(bool) override {}
    void playHideEverything() override {}
    void playShowGoldTabOnlyTransition() override {}
    double bottomCeil() const override { return _bottomCeil; }

  private:
    LevelDirector& _real;
    double _bottomCeil;
};

class LevelLayoutCramped : public testing::TestWithParam<double> {};

TEST_P(LevelLayoutCramped, APortraitScreenWithoutRoomKeepsASmallPositiveScaleAndSaysSo) {
    LevelDriver driver(levelOf(9, 9));
    ASSERT_TRUE(driver.runUntilPlayable());
    driver.app().resize(600, 1024);
    GamePlayScene& scene = *driver.scene();
    test::LogCapture log;
    {
        CrampedHudDirector cramped(*LevelDirector::shared(), GetParam() * GlobalState::screenHeight);
        scene.updateSize();
    }
    EXPECT_DOUBLE_EQ(scene.constantTableMaskScale(), GamePlayScene::minimumTableMaskScale);
    EXPECT_GT(scene.constantTableMaskWidth(), 0);
    EXPECT_DOUBLE_EQ(driver.table()->scaleX(), GamePlayScene::minimumTableMaskScale);
    EXPECT_TRUE(log.contains("no room for the board"));
    // The real HUD back: the board returns to its size.
    scene.updateSize();
    EXPECT_GT(scene.constantTableMaskScale(), GamePlayScene::minimumTableMaskScale);
}

// The band's edge itself, and a HUD row above it.
INSTANTIATE_TEST_SUITE_P(LevelLayout, LevelLayoutCramped, testing::Values(0.2, 0.1));

// ---- Screenshots ----

struct ShotCase {
    std::string name;
    int rows;
    std::optional<Table::FocusPoint> focus;
    int width, height;
};

class LevelLayoutShots : public testing::TestWithParam<ShotCase> {};

TEST_P(LevelLayoutShots, TheLevelAtRest) {
    const ShotCase& c = GetParam();
    LevelDriver driver(levelOf(c.rows, c.rows, c.focus));
    ASSERT_TRUE(driver.runUntilPlayable());
    driver.app().resize(c.width, c.height);
    driver.step(frames(GamePlayScene::tableMaskSeconds));
    test::ShotFolder shots;
    ASSERT_TRUE(driver.app().saveScreenshot(shots.file("level-layout-" + c.name + ".png")));
    // The window lies on the screen.
    const Rect window = windowRect(*driver.scene());
    EXPECT_GE(window.left, 0);
    EXPECT_GE(window.top, 0);
    EXPECT_LE(window.right, GlobalState::screenWidth + near);
    EXPECT_LE(window.bottom, GlobalState::screenHeight + near);
}

INSTANTIATE_TEST_SUITE_P(LevelLayout, LevelLayoutShots,
                         testing::Values(ShotCase{"9x9-landscape", 9, std::nullopt, 1280, 720},
                                         ShotCase{"9x9-portrait", 9, std::nullopt, 600, 1024},
                                         ShotCase{"12x12-landscape", 12, Table::FocusPoint{3, 1}, 1280, 720},
                                         ShotCase{"12x12-portrait", 12, Table::FocusPoint{3, 1}, 600, 1024}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace bm
