#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "level/GamePlayScene.h"
#include "level/GreatMoveAnimation.h"
#include "runtime/app/Random.h"
#include "support/game/GlobalsGuard.h"
#include "support/game/LevelDriver.h"
#include "support/game/PaintedLevel.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using nlohmann::json;
using test::LevelDriver;

// ---- The word sequence ----

// Draws map to words by band: 8 to 20 take floor(4 u) (0.1 -> FANTASTIC!, 0.3 -> TERRIFIC!, 0.6 ->
// HISTORIC!, 0.9 -> MAJESTIC!), 21 to 30 take 4 + floor(2 u) (0.2 -> SENSATIONAL!, 0.7 -> PHENOMENAL!),
// above 30 draw nothing.
struct PraiseCase {
    friend void PrintTo(const PraiseCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    std::vector<int> combos;
    std::vector<double> draws;
    std::vector<std::string> words;
    int previousAfter;
};

class ComboPraise : public testing::TestWithParam<PraiseCase> {
  protected:
    test::GlobalsGuard globals;
};

TEST_P(ComboPraise, WordSequence) {
    const PraiseCase& c = GetParam();
    rt::Random::shared().clearScript();
    rt::Random::shared().script(c.draws);
    int previous = -1;
    std::vector<std::string> words;
    for (int combo : c.combos)
        words.emplace_back(GreatMoveAnimation::words[static_cast<std::size_t>(
            GamePlayScene::chooseGreatMoveType(combo, previous))]);
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(previous, c.previousAfter);
    // A draw left over means a repeat was not drawn again, or one was drawn where none should be.
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
}

const PraiseCase praiseCases[] = {
    {"FirstBandDrawsAgainOnTheSameWord",
     {8, 20, 20, 12},
     {0.1, 0.05, 0.6, 0.7, 0.9, 0.3},
     {"FANTASTIC!", "HISTORIC!", "MAJESTIC!", "TERRIFIC!"},
     1},
    {"SecondBandAlternates",
     {21, 30, 25, 30},
     {0.7, 0.9, 0.2, 0.1, 0.6, 0.2},
     {"PHENOMENAL!", "SENSATIONAL!", "PHENOMENAL!", "SENSATIONAL!"},
     4},
    {"LegendForgetsThePreviousWord",
     {8, 31, 8, 100},
     {0.1, 0.1},
     {"FANTASTIC!", "LEGEND!", "FANTASTIC!", "LEGEND!"},
     -1},
    {"ABandChangeNeverBlocksADraw",
     {20, 21, 8},
     {0.6, 0.2, 0.6},
     {"HISTORIC!", "SENSATIONAL!", "HISTORIC!"},
     2},
};

INSTANTIATE_TEST_SUITE_P(Cases, ComboPraise, testing::ValuesIn(praiseCases),
                         [](const auto& info) { return info.param.name; });

// ---- The praise test at the settle ----

// Five columns, no refill: swapping (0, 2) with (1, 2) lines up three 1s at the bottom, one scoring
// event; the test adds the others while the cascade runs, as more matches would.
json praiseBoard(int moves, int neededJewels = 30) {
    json level = test::paintedLevel({"3 4 5 3 4", "4 5 1 4 5", "1 1 2 5 3"}, 8);
    test::withoutRefill(level);
    level["lm"] = moves;
    level["nja"] = neededJewels;
    return level;
}

struct SettleCase {
    friend void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    int moves;
    int neededJewels;
    int scoringEvents;
    bool praised;
};

class ComboPraiseAtSettle : public testing::TestWithParam<SettleCase> {};

TEST_P(ComboPraiseAtSettle, ShowsAWordOnlyForABigComboWithMovesLeft) {
    const SettleCase& c = GetParam();
    LevelDriver driver(praiseBoard(c.moves, c.neededJewels), {.level = 2});
    ASSERT_TRUE(driver.runUntilPlayable());
    GamePlayScene& scene = *driver.scene();
    ASSERT_TRUE(driver.swap(0, 2, 1, 2));
    for (int i = 0; i < 30 && !scene.animatingFalling(); ++i)
        driver.step();
    ASSERT_TRUE(scene.animatingFalling());
    while (scene.scoreCombo() <= c.scoringEvents)
        scene.increaseScore(1);
    // The settle's own frame: the praise joins the layer there.
    for (int i = 0; i < 300 && scene.animatingFalling(); ++i)
        driver.step();
    std::shared_ptr<GreatMoveAnimation> banner;
    for (const auto& child : scene.greatMoveLayer()->children())
        if (auto found = std::dynamic_pointer_cast<GreatMoveAnimation>(child)) banner = found;
    ASSERT_EQ(banner != nullptr, c.praised);
    if (!c.praised) {
        EXPECT_EQ(scene.previousGreatMoveType(), -1);
        return;
    }
    EXPECT_EQ(banner->number(), scene.previousGreatMoveType());
    EXPECT_EQ(banner->label()->text(), GreatMoveAnimation::words[static_cast<std::size_t>(banner->number())]);
    EXPECT_FALSE(banner->touchable()) << "the praise takes no touches from the board";
    // The next move is prepared while the word shows.
    driver.step(3);
    EXPECT_TRUE(scene.swappable());
    EXPECT_NE(banner->parent(), nullptr);
    // The word at full size, over the board window's centre.
    driver.step(10);
    const rt::Point centre = banner->parent()->localToGlobal({banner->x(), banner->y()});
    const rt::Point window = driver.table()->localToGlobal({0, 0});
    EXPECT_GT(centre.x, window.x);
    EXPECT_LT(centre.y, window.y);
    test::ShotFolder shots;
    EXPECT_TRUE(driver.app().saveScreenshot(shots.file("combo-praise-" + c.name + ".png")));
}

const SettleCase settleCases[] = {
    {"SevenEventsArePraised", 10, 30, 7, true},
    {"SixEventsAreNot", 10, 30, 6, false},
    {"TheLastMoveIsNot", 1, 30, 12, false},
    {"TheWinningMoveIsNot", 10, 3, 12, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ComboPraiseAtSettle, testing::ValuesIn(settleCases),
                         [](const auto& info) { return info.param.name; });

// ---- The banner's animation ----

// Frames from the start: the pop's steps end at 3, 5, 7, 10 and 13 frames, the fade starts after 0.8 s
// more (24 frames) and takes 0.6 s (18 frames); then the banner is gone.
TEST(ComboPraiseBanner, PopsFrameByFrameHoldsAndFades) {
    LevelDriver driver(praiseBoard(10), {.level = 2});
    ASSERT_TRUE(driver.runUntilRevealed());
    GamePlayScene& scene = *driver.scene();
    rt::Random::shared().clearScript();
    rt::Random::shared().script({0.2, 0.7});
    auto banner = std::make_shared<GreatMoveAnimation>(4);
    EXPECT_DOUBLE_EQ(banner->particles()->scaleX(), -GreatMoveAnimation::particlesScale) << "mirrored";
    EXPECT_DOUBLE_EQ(banner->particles()->scaleY(), GreatMoveAnimation::particlesScale);
    EXPECT_FALSE(banner->particles()->visible());
    EXPECT_DOUBLE_EQ(banner->front()->scaleX(), 0);
    EXPECT_EQ(banner->label()->text(), "SENSATIONAL!");
    scene.greatMoveLayer()->addChild(banner);
    banner->beginAnimation();
    EXPECT_TRUE(banner->particles()->visible());

    int frame = 0;
    for (const auto& step : GreatMoveAnimation::popSteps) {
        driver.step(step.frames);
        frame += step.frames;
        EXPECT_NEAR(banner->front()->scaleX(), step.scaleX, 1e-6) << "frame " << frame;
        EXPECT_NEAR(banner->front()->scaleY(), step.scaleY, 1e-6) << "frame " << frame;
    }
    driver.step(24);
    EXPECT_DOUBLE_EQ(banner->alpha(), 1) << "held";
    driver.step(9);
    EXPECT_GT(banner->alpha(), 0);
    EXPECT_LT(banner->alpha(), 1);
    driver.step(10);
    EXPECT_EQ(banner->parent(), nullptr);
    EXPECT_TRUE(banner->isDisposed());
}

}  // namespace
}  // namespace bm
