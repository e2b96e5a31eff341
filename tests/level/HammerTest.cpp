#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "board/Tile.h"
#include "board/TileObject.h"
#include "director/AppDirector.h"
#include "level/GamePlayScene.h"
#include "level/HammerUI.h"
#include "meta/BuyItemDialog.h"
#include "player/Player.h"
#include "runtime/display/Image.h"
#include "shell/GlobalState.h"
#include "support/game/LevelDriver.h"
#include "support/game/PaintedLevel.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using nlohmann::json;
using test::LevelDriver;

struct Cell {
    friend void PrintTo(const Cell& cell, std::ostream* os) { *os << cell.r << ", " << cell.c; }
    int r, c;
};

// Nine rows of ten columns with the focus window on columns 0 to 8, so column 9 lies outside it. One move
// (swapping (0, 2) with (1, 2) lines up three 1s at the bottom) keeps the board from shuffling; (4, 4) is a
// warp node.
constexpr Cell warpCell{4, 4};
constexpr Cell outsideCell{3, 9};
constexpr Cell struckCell{6, 6};

json hammerBoard() {
    auto cells = test::quietBoard(9, 10);
    auto at = [&](int r, int c) -> std::string& {
        return cells[static_cast<std::size_t>(8 - r)][static_cast<std::size_t>(c)];
    };
    at(0, 0) = at(0, 1) = at(1, 2) = "1";
    json level = test::paintedLevel(test::joined(cells));
    auto& warp = test::cellOf(level, warpCell.r, warpCell.c);
    warp["wp"] = 1;
    warp.erase("tob");
    return level;
}

void setHammers(int hammers) {
    Player& player = *Player::singleton();
    while (player.getHammer() > hammers)
        player.useHammer(0, {});
}

class HammerLevel {
  public:
    explicit HammerLevel(int hammers = 3)
        : driver(hammerBoard(),
                 {.level = 2, .beforeStart = [hammers](test::LoadedGame&) { setHammers(hammers); }}) {}

    bool ready() { return driver.loaded() && driver.runUntilPlayable() && scene().shuffleCount() == 0; }
    GamePlayScene& scene() const { return *driver.scene(); }
    HammerUI& control() const { return *scene().hammerUI(); }
    std::shared_ptr<Tile> tile(Cell cell) const { return driver.table()->getTileAtRowColumn(cell.r, cell.c); }
    rt::Point at(Cell cell) const { return tile(cell)->localToGlobal({0, 0}); }
    rt::Point controlCentre() const {
        return control().localToGlobal({control().pivotX(), control().pivotY()});
    }

    // A touch through the stage, as a finger gives it; it arrives in the next frame.
    void tap(rt::Point p) {
        driver.app().pointer(1, rt::PointerPhase::Began, static_cast<float>(p.x), static_cast<float>(p.y));
        driver.app().pointer(1, rt::PointerPhase::Ended, static_cast<float>(p.x), static_cast<float>(p.y));
        driver.step();
    }
    void hover(rt::Point p) {
        driver.app().pointer(0, rt::PointerPhase::Hover, static_cast<float>(p.x), static_cast<float>(p.y));
        driver.step();
    }
    void tapControl() { tap(controlCentre()); }
    void arm() {
        tapControl();
        ASSERT_TRUE(control().isActivated());
    }
    bool highlighted() const {
        const auto& h = scene().selectedHighlight();
        return h && h->parent() != nullptr;
    }
    bool packOpen() const {
        auto* pack = dynamic_cast<BuyItemDialog*>(driver.director().currentDialog().get());
        return pack && pack->itemId() == Player::hammerItemId;
    }

    LevelDriver driver;
};

// ---- The arm, disarm and use table ----

struct HammerCase {
    friend void PrintTo(const HammerCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    int hammers;
    std::function<void(HammerLevel&)> act;
    bool armed;
    int hammersLeft;
    bool struck;
    bool packOpen;
    std::string amount;
};

class Hammer : public testing::TestWithParam<HammerCase> {};

TEST_P(Hammer, ArmDisarmAndUse) {
    const HammerCase& c = GetParam();
    HammerLevel level(c.hammers);
    ASSERT_TRUE(level.ready());
    c.act(level);
    GamePlayScene& scene = level.scene();
    EXPECT_EQ(level.control().isActivated(), c.armed);
    EXPECT_EQ(scene.hammer(), c.armed);
    EXPECT_EQ(scene.hammerImage() != nullptr, c.armed);
    EXPECT_EQ(Player::singleton()->getHammer(), c.hammersLeft);
    EXPECT_EQ(scene.hammerAnimation() != nullptr, c.struck);
    EXPECT_EQ(level.packOpen(), c.packOpen);
    EXPECT_EQ(level.control().amountLabel()->text(), c.amount);
    EXPECT_FALSE(scene.ignoreTouchEvents()) << "every answer lets touches in again";
    EXPECT_EQ(scene.selectedTile(), nullptr);
    EXPECT_EQ(scene.usedMoves(), 0);
    if (c.struck) {
        EXPECT_EQ(scene.hammerTargetTile(), level.tile(struckCell));
        EXPECT_FALSE(scene.swappable()) << "no swap while the hammer swings";
        EXPECT_FALSE(scene.biggestMove().has_value()) << "the hint's move is forgotten";
    }
}

const HammerCase hammerCases[] = {
    {"ArmedByATap", 3, [](HammerLevel& l) { l.arm(); }, true, 3, false, false, "3"},
    {"SecondTapDisarms", 3,
     [](HammerLevel& l) {
         l.arm();
         l.tapControl();
     },
     false, 3, false, false, "3"},
    {"StrikesACellInTheWindow", 3,
     [](HammerLevel& l) {
         l.arm();
         l.tap(l.at(struckCell));
     },
     false, 2, true, false, "2"},
    {"EmptyStockOffersThePack", 0, [](HammerLevel& l) { l.tapControl(); }, false, 0, false, true, "+"},
    {"NotSwappableDuringASwap", 3,
     [](HammerLevel& l) {
         ASSERT_TRUE(l.driver.swap(0, 2, 1, 2));
         l.tapControl();
     },
     false, 3, false, false, "3"},
    {"EmptyStockNotSwappableOffersNothing", 0,
     [](HammerLevel& l) {
         ASSERT_TRUE(l.driver.swap(0, 2, 1, 2));
         l.tapControl();
     },
     false, 0, false, false, "+"},
    {"WarpCellEndsHammerMode", 3,
     [](HammerLevel& l) {
         l.arm();
         l.tap(l.at(warpCell));
     },
     false, 3, false, false, "3"},
    {"CellOutsideTheWindowEndsHammerMode", 3,
     [](HammerLevel& l) {
         l.arm();
         l.tap(l.at(outsideCell));
     },
     false, 3, false, false, "3"},
    {"TapBesideEveryCellEndsHammerMode", 3,
     [](HammerLevel& l) {
         l.arm();
         const rt::Point corner = l.at({0, 0});
         l.tap({corner.x - 2 * Tile::tileWidth * l.driver.table()->scaleX(), corner.y});
     },
     false, 3, false, false, "3"},
    // The quit road: the first tap skips the quit banner, the next must not spend a hammer it cannot use.
    {"QuitWhileArmedSpendsNothing", 3,
     [](HammerLevel& l) {
         l.arm();
         l.scene().exitGame();
         l.tap(l.at(struckCell));
         l.tap(l.at(struckCell));
     },
     false, 3, false, false, "3"},
    // The last hammer went elsewhere while armed and the control missed the news: the profile refuses,
    // and the refusal itself shows the empty stock.
    {"FailureCodeShowsTheEmptyStock", 1,
     [](HammerLevel& l) {
         l.arm();
         Player::singleton()->removeHammerListener(&l.control());
         Player::singleton()->useHammer(0, {});
         ASSERT_EQ(l.control().amountLabel()->text(), "1");
         l.tap(l.at(struckCell));
     },
     false, 0, false, false, "+"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Hammer, testing::ValuesIn(hammerCases),
                         [](const auto& info) { return info.param.name; });

TEST(HammerMode, AfterADisarmTheNextBoardTapSelects) {
    HammerLevel level;
    ASSERT_TRUE(level.ready());
    level.arm();
    level.tapControl();
    level.tap(level.at(struckCell));
    EXPECT_EQ(level.scene().selectedTile(), level.tile(struckCell));
    EXPECT_TRUE(level.highlighted());
    EXPECT_EQ(Player::singleton()->getHammer(), 3);
}

TEST(HammerMode, ThePulseRunsWhileArmedAndStopsAtOne) {
    HammerLevel level;
    ASSERT_TRUE(level.ready());
    level.arm();
    const auto& symbol = level.control().itemSymbol();
    double highest = 0, lowest = 2;
    for (int i = 0; i < 45; ++i) {
        level.driver.step();
        highest = std::max(highest, symbol->scaleX());
        lowest = std::min(lowest, symbol->scaleX());
    }
    // 0.25 s up to 1.1, then 0.5 s down to 0.9 and up again.
    EXPECT_NEAR(highest, HammerUI::pulseHigh, 1e-9);
    EXPECT_NEAR(lowest, HammerUI::pulseLow, 1e-9);
    level.tapControl();
    level.driver.step(20);
    EXPECT_DOUBLE_EQ(symbol->scaleX(), 1);
    EXPECT_DOUBLE_EQ(symbol->scaleY(), 1);
}

// ---- The blow ----

// Frames after the strike's answer until the clip shows frame k: the clip stands on frame 0 at its first
// advance and reaches frame k k / 30 s later, so the frame of the tap itself plus k more.
TEST(HammerBlow, LandsAtFrameTwentyScoresSixtyAndUsesNoMove) {
    HammerLevel level;
    ASSERT_TRUE(level.ready());
    GamePlayScene& scene = level.scene();
    const int scoreBefore = scene.score();
    auto piece = level.tile(struckCell)->getTileObject();
    ASSERT_NE(piece, nullptr);
    level.arm();
    level.tap(level.at(struckCell));
    auto clip = scene.hammerAnimation();
    ASSERT_NE(clip, nullptr);
    ASSERT_GT(clip->numFrames(), GamePlayScene::hammerBlowFrame);
    while (clip->currentFrame() < GamePlayScene::hammerBlowFrame - 1)
        level.driver.step();
    test::ShotFolder shots;
    EXPECT_TRUE(level.driver.app().saveScreenshot(shots.file("hammer-blow-frame-19.png")));
    EXPECT_EQ(scene.score(), scoreBefore);
    EXPECT_FALSE(scene.animatingFalling());
    EXPECT_EQ(level.tile(struckCell)->getTileObject(), piece);
    level.driver.step();
    EXPECT_TRUE(level.driver.app().saveScreenshot(shots.file("hammer-blow-frame-20.png")));
    EXPECT_EQ(clip->currentFrame(), GamePlayScene::hammerBlowFrame);
    EXPECT_EQ(scene.score(), scoreBefore + GamePlayScene::hammerPoints) << "60 points on a still board";
    EXPECT_TRUE(scene.animatingFalling());
    EXPECT_NE(level.tile(struckCell)->getTileObject(), piece) << "the struck jewel broke";

    ASSERT_GT(level.driver.runUntilRest(), 0);
    EXPECT_EQ(scene.usedMoves(), 0);
    EXPECT_EQ(level.driver.movesLeft(), scene.limitMoves());
    EXPECT_TRUE(scene.swappable()) << "the settle leads to the next move";
    EXPECT_FALSE(scene.gonnaSpreadFire());
    EXPECT_EQ(scene.gonnaSpreadLightning(), 0);
}

TEST(HammerBlow, AQuitDuringTheSwingStopsTheBlow) {
    HammerLevel level;
    ASSERT_TRUE(level.ready());
    GamePlayScene& scene = level.scene();
    const int scoreBefore = scene.score();
    auto piece = level.tile(struckCell)->getTileObject();
    level.arm();
    level.tap(level.at(struckCell));
    auto clip = scene.hammerAnimation();
    ASSERT_NE(clip, nullptr);
    while (clip->currentFrame() < 10)
        level.driver.step();
    scene.exitGame();
    ASSERT_TRUE(scene.ending());
    level.driver.step(15);
    EXPECT_EQ(scene.score(), scoreBefore);
    EXPECT_FALSE(scene.animatingFalling());
    EXPECT_EQ(level.tile(struckCell)->getTileObject(), piece);
}

// ---- Where the clip stands ----

class HammerClip : public testing::TestWithParam<Cell> {};

TEST_P(HammerClip, StandsRightOfAndAboveTheStruckCell) {
    HammerLevel level;
    ASSERT_TRUE(level.ready());
    const Cell cell = GetParam();
    level.arm();
    level.tap(level.at(cell));
    auto clip = level.scene().hammerAnimation();
    ASSERT_NE(clip, nullptr);
    // Through the display tree: the cell's own point 0.22 cells right, 0.25 cells up (y grows downward).
    const rt::Point expected =
        level.tile(cell)->localToGlobal({0.22 * Tile::tileWidth, -0.25 * Tile::tileHeight});
    const rt::Point shown = clip->parent()->localToGlobal({clip->x(), clip->y()});
    EXPECT_NEAR(shown.x, expected.x, 1e-6);
    EXPECT_NEAR(shown.y, expected.y, 1e-6);
    // On the stage (the scene's design units are scaled to the window), a cell is the distance between
    // two neighbouring cells' centres.
    const rt::Point centre = level.at(cell);
    const Cell beside{cell.r, cell.c == 0 ? 1 : cell.c - 1};
    const double cellWidth = std::abs(level.at(beside).x - centre.x);
    EXPECT_NEAR(shown.x - centre.x, 0.22 * cellWidth, 1e-6);
    EXPECT_NEAR(centre.y - shown.y, 0.25 * cellWidth, 1e-6);
    EXPECT_DOUBLE_EQ(clip->scaleX(), level.control().scaleX()) << "scaled as the control";
}

INSTANTIATE_TEST_SUITE_P(Cells, HammerClip, testing::Values(Cell{6, 6}, Cell{0, 0}, Cell{8, 8}));

// ---- Hover ----

TEST(HammerHover, TheImageAndHighlightFollowThePointerButNotOntoAWarpCell) {
    HammerLevel level;
    ASSERT_TRUE(level.ready());
    GamePlayScene& scene = level.scene();
    level.hover(level.at({2, 3}));
    EXPECT_FALSE(level.highlighted()) << "an unarmed hammer does not follow";

    level.arm();
    for (Cell cell : {Cell{2, 3}, Cell{7, 1}}) {
        // Whole pixels, as a pointer reports them, a little off the cell's centre.
        const rt::Point p{std::round(level.at(cell).x) + 3, std::round(level.at(cell).y) - 2};
        level.hover(p);
        const auto& image = scene.hammerImage();
        ASSERT_NE(image, nullptr);
        const rt::Point shown = image->parent()->localToGlobal({image->x(), image->y()});
        EXPECT_NEAR(shown.x, p.x, 1e-6);
        EXPECT_NEAR(shown.y, p.y, 1e-6);
        ASSERT_TRUE(level.highlighted());
        EXPECT_DOUBLE_EQ(scene.selectedHighlight()->x(), level.tile(cell)->x());
        EXPECT_DOUBLE_EQ(scene.selectedHighlight()->y(), level.tile(cell)->y());
    }
    const rt::Point w{std::round(level.at(warpCell).x), std::round(level.at(warpCell).y)};
    level.hover(w);
    EXPECT_FALSE(level.highlighted()) << "no highlight on a warp node";
    const auto& image = scene.hammerImage();
    EXPECT_NEAR(image->parent()->localToGlobal({image->x(), image->y()}).x, w.x, 1e-6);
    EXPECT_TRUE(level.control().isActivated());
    EXPECT_EQ(Player::singleton()->getHammer(), 3) << "hovering strikes nothing";
}

// ---- Where the control stands ----

struct ScreenCase {
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    int width, height;
};

class HammerLayout : public testing::TestWithParam<ScreenCase> {};

// Landscape: the panel's scale, its body centred under the panel at 0.74074 of the height. Portrait: in
// the bottom right corner, the whole control centred in the square of the space left below the board
// window, fitted to 90 % of that space when taller.
TEST_P(HammerLayout, TheControlFollowsThePanelOrTheSpaceBelowTheBoard) {
    const ScreenCase& c = GetParam();
    HammerLevel level;
    ASSERT_TRUE(level.ready());
    level.driver.app().resize(c.width, c.height);
    level.driver.step();
    ASSERT_EQ(GlobalState::isVertical, c.height > c.width);
    GamePlayScene& scene = level.scene();
    const HammerUI& control = level.control();
    const double w = GlobalState::screenWidth, h = GlobalState::screenHeight;
    if (GlobalState::isVertical) {
        // The board's origin for focus row 0 lies on the window's bottom edge.
        const double space = h - scene.tableYAtRow(0);
        ASSERT_GT(space, 0);
        const rt::Rectangle box = control.getBounds(control.parent());
        EXPECT_NEAR(box.x + box.width / 2, w - space / 2, 1e-6);
        EXPECT_NEAR(box.y + box.height / 2, h - space / 2, 1e-6);
        EXPECT_LE(box.y + box.height, h) << "the stock plate stays on the screen";
        const double natural = control.height() / control.scaleY();
        EXPECT_NEAR(control.scaleX(), natural > space ? 0.9 * space / natural : 1.0, 1e-9);
    } else {
        const IngameUI& ui = *scene.ingameUI();
        EXPECT_DOUBLE_EQ(control.scaleX(), ui.scaleX());
        EXPECT_NEAR(control.x(), ui.x() + (ui.width() / 2 - ui.pivotX()) * ui.scaleX(), 1e-6);
        EXPECT_NEAR(control.y(), 0.74074 * h, 1e-6);
    }
    // The armed hammer's image and its clip take the control's scale after a turn too.
    level.arm();
    EXPECT_DOUBLE_EQ(scene.hammerImage()->scaleX(), control.scaleX());
    // The picture once the board's mask has followed the turn.
    level.driver.step(static_cast<int>(GamePlayScene::tableMaskSeconds * 30) + 2);
    test::ShotFolder shots;
    EXPECT_TRUE(level.driver.app().saveScreenshot(shots.file("hammer-control-" + c.name + ".png")));
}

const ScreenCase screenCases[] = {
    {"Landscape16By9", 1280, 720},
    {"Landscape4By3", 1024, 768},
    {"Portrait9By16", 720, 1280},
    {"Portrait9By19_5", 720, 1560},
};

INSTANTIATE_TEST_SUITE_P(Screens, HammerLayout, testing::ValuesIn(screenCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bm
