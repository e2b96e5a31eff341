#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meta/EnergyDialog.h"
#include "meta/HUDs.h"
#include "meta/LevelNode.h"
#include "meta/LobbyScene.h"
#include "meta/MapProfilePicture.h"
#include "meta/SelectLevelDialog.h"
#include "player/LevelsInfos.h"
#include "player/Player.h"
#include "player/PlayerStates.h"
#include "runtime/anim/Juggler.h"
#include "runtime/audio/AudioEngine.h"
#include "shell/AnimationWithSound.h"
#include "shell/GlobalState.h"
#include "shell/Helper.h"
#include "support/game/DirectorTestSupport.h"
#include "support/game/LevelObjects.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using Unlocked = LevelNode::UnlockedState;

// Two stars from 2000 points, three from 5000, on every level.
constexpr int twoStars = 2000;
constexpr int threeStars = 5000;

// What the player has when the game starts.
struct Profile {
    // Own best scores of levels 1, 2, ...: the reached level is their count.
    std::vector<int> scores;
    std::vector<FriendInfo> friends{};
};

std::vector<int> wonLevels(int count, int score = 100) {
    return std::vector<int>(static_cast<std::size_t>(count), score);
}

// The generated tree with that profile, the test's star table, and a map opened at `level` (GlobalState)
// and stepped through its first load.
class MapWith {
  public:
    MapWith(Profile profile, int level, bool gotNewLevel = false, int width = 1280, int height = 720)
        : game({.width = width,
                .height = height,
                .generatedTree = true,
                .seed = [profile](test::ScriptedPlatform& p) {
                    PlayerStates row;
                    row.energy = 5;
                    row.maxEnergy = 5;
                    p.db.savePlayerStates(row);
                    std::vector<int> scores{0};
                    scores.insert(scores.end(), profile.scores.begin(), profile.scores.end());
                    p.db.saveScores(scores);
                    p.db.saveFriendInfos(profile.friends);
                }}) {
        if (!game.loaded) return;
        LevelsInfos::loadTable(test::starsTable(twoStars / 1000.0, threeStars / 1000.0));
        GlobalState::level = level;
        GlobalState::gotNewLevel = gotNewLevel;
        game.director().gotoLobbyScene();
        lobby = dynamic_cast<LobbyScene*>(game.director().currentScene().get());
        if (lobby) loaded = test::stepUntil(app(), [&] { return lobby->firstLoadingFinished(); });
    }

    rt::test::HeadlessApp& app() const { return game.app(); }
    AppDirector& director() const { return game.director(); }
    // The node's place on the strip: its table position.
    rt::Point place(int level) const {
        const MapStrip& strip = lobby->strip();
        return strip.nodePosition(strip.mapOfLevel(level), strip.indexOfLevel(level));
    }
    void tapNode(int level) {
        auto node = lobby->levelNode(level);
        ASSERT_NE(node, nullptr);
        const auto bounds = node->buttonBody()->getBounds(nullptr);
        const auto x = static_cast<float>(bounds.x + bounds.width / 2);
        const auto y = static_cast<float>(bounds.y + bounds.height / 2);
        app().pointer(0, rt::PointerPhase::Began, x, y);
        app().pointer(0, rt::PointerPhase::Ended, x, y);
        app().steps(2);
    }

    test::LoadedGame game;
    LobbyScene* lobby = nullptr;
    bool loaded = false;
};

int effectsPlayed(const std::string& asset) {
    const auto& history = rt::AudioEngine::shared().history();
    return static_cast<int>(std::count_if(history.begin(), history.end(), [&](const rt::AudioEvent& e) {
        return e.kind == rt::AudioEvent::Kind::EffectStarted && e.sound == asset;
    }));
}

// Level 1 scored 0, level 2 one point, 3 one below two stars, 4 two stars, 5 three stars; 6 is next.
struct NodeCase {
    int level;
    Unlocked state;
    int stars;
};

class MapNodesStars : public testing::TestWithParam<NodeCase> {};

TEST_P(MapNodesStars, NodesShowTheirStateAndStars) {
    const NodeCase c = GetParam();
    MapWith map({.scores = {0, 1, twoStars - 1, twoStars, threeStars}}, -1);
    ASSERT_TRUE(map.loaded);
    auto node = map.lobby->levelNode(c.level);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->unlockedState(), c.state);
    EXPECT_EQ(node->stars(), c.stars);
    EXPECT_EQ(node->starImage() != nullptr, c.stars > 0);
    EXPECT_EQ(node->label()->text(), std::to_string(c.level));
    EXPECT_EQ(node->enabled(), c.state != Unlocked::Locked);
    EXPECT_DOUBLE_EQ(node->alphaWhenDisabled(), 1);
    // Whatever the stars add above it, the body stands centred on the table position.
    const auto body = node->buttonBody()->getBounds(map.lobby->levelNodeLayer().get());
    EXPECT_NEAR(body.x + body.width / 2, map.place(c.level).x, 1e-6);
    EXPECT_NEAR(body.y + body.height / 2, map.place(c.level).y, 1e-6);
    EXPECT_EQ(node->getOffsetY() > 0, c.stars > 0);
}

INSTANTIATE_TEST_SUITE_P(MapNodes, MapNodesStars,
                         testing::Values(NodeCase{1, Unlocked::Passed, 1}, NodeCase{2, Unlocked::Passed, 1},
                                         NodeCase{3, Unlocked::Passed, 1}, NodeCase{4, Unlocked::Passed, 2},
                                         NodeCase{5, Unlocked::Passed, 3}, NodeCase{6, Unlocked::Current, 0},
                                         NodeCase{7, Unlocked::Locked, 0}));

TEST(MapNodes, StarsFollowTheThresholds) {
    // s < 0 has none; every other score at least one.
    EXPECT_EQ(LevelNode::starsFor(-1, twoStars, threeStars), 0);
    EXPECT_EQ(LevelNode::starsFor(0, twoStars, threeStars), 1);
    EXPECT_EQ(LevelNode::starsFor(twoStars - 1, twoStars, threeStars), 1);
    EXPECT_EQ(LevelNode::starsFor(twoStars, twoStars, threeStars), 2);
    EXPECT_EQ(LevelNode::starsFor(threeStars - 1, twoStars, threeStars), 2);
    EXPECT_EQ(LevelNode::starsFor(threeStars, twoStars, threeStars), 3);
}

struct StartCase {
    const char* name;
    int reached;
    int level;
    bool gotNewLevel;
    int currentLevel;
};

class MapNodesStart : public testing::TestWithParam<StartCase> {};

TEST_P(MapNodesStart, TheFirstViewCentresOnTheCurrentLevel) {
    const StartCase c = GetParam();
    MapWith map({.scores = wonLevels(c.reached)}, c.level, c.gotNewLevel);
    ASSERT_TRUE(map.loaded);
    EXPECT_EQ(map.lobby->unlockedStage(), c.reached + 1);
    EXPECT_EQ(map.lobby->currentLevel(), c.currentLevel);
    EXPECT_FALSE(GlobalState::gotNewLevel);
    // A new level is walked to first.
    ASSERT_TRUE(test::stepUntil(map.app(), [&] { return !map.lobby->isWalking(); }));
    // Away from the strip's ends the node stands at the screen's centre.
    const double scale = map.lobby->mainLayer()->scaleX();
    const double x = map.place(c.currentLevel).x * scale + map.lobby->mainLayer()->x();
    EXPECT_NEAR(x, GlobalState::screenWidth / 2, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(MapNodes, MapNodesStart,
                         testing::Values(StartCase{"NoLevelPlayed", 40, -1, false, 41},
                                         StartCase{"LevelZero", 40, 0, false, 41},
                                         StartCase{"TheLevelJustPlayed", 40, 33, false, 33},
                                         StartCase{"ANewLevelReached", 40, 40, true, 41}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MapNodes, WithEveryLevelWonNoNodeIsCurrentAndTheFirstWinOf180StartsNoWalk) {
    MapWith map({.scores = wonLevels(GameConfig::maxLevel)}, GameConfig::maxLevel, true);
    ASSERT_TRUE(map.loaded);
    EXPECT_EQ(map.lobby->unlockedStage(), 181);
    EXPECT_EQ(map.lobby->currentLevel(), 181);
    EXPECT_EQ(map.lobby->episode(), 12);
    EXPECT_EQ(map.lobby->playerMapProfilePicture(), nullptr);
    for (int level = 166; level <= 180; ++level) {
        auto node = map.lobby->levelNode(level);
        ASSERT_NE(node, nullptr) << level;
        EXPECT_EQ(node->unlockedState(), Unlocked::Passed) << level;
    }
    EXPECT_FALSE(map.lobby->isWalking());
    EXPECT_TRUE(map.lobby->isEnablingLevelNode());
    EXPECT_EQ(map.director().syncScene(), nullptr);
    EXPECT_EQ(map.director().huds()->state(), HUDs::LayoutState::ShowEverything);
}

// Holds a drag until done() (or 20 s), then lifts and lets the glide and loading end.
bool dragUntil(MapWith& map, float dx, const std::function<bool()>& done) {
    map.app().pointer(1, rt::PointerPhase::Began, 640, 360);
    map.app().step();
    map.app().pointer(1, rt::PointerPhase::Moved, 640 + dx, 360);
    const bool reached = test::stepUntil(map.app(), done);
    map.app().pointer(1, rt::PointerPhase::Ended, std::clamp(640 + dx, 0.0f, 1279.0f), 360);
    return reached &&
           test::stepUntil(map.app(), [&] { return map.lobby->velocity() == 0 && !map.lobby->isLoading(); });
}

TEST(MapNodes, PicturesStayOnePerFriendRivalAndPlayerAcrossAMapLeavingAndComingBack) {
    // Bo and Cy both play 176 next: only Bo, first in the list, stands there. Di stands at 179, in the
    // rival's place; the rivals keep 178 and 180.
    MapWith map({.scores = wonLevels(174),
                 .friends = {{"2001", "Bo", 175}, {"2002", "Cy", 175}, {"2003", "Di", 178}}},
                -1);
    ASSERT_TRUE(map.loaded);
    ASSERT_TRUE(test::stepUntil(map.app(), [&] { return !map.lobby->isLoading(); }));
    auto uids = [&] {
        std::map<int, std::string> byLevel;
        for (const auto& [level, picture] : map.lobby->friendProfilePictures())
            byLevel[level] = picture->uid();
        return byLevel;
    };
    const std::map<int, std::string> expected{{176, "2001"}, {178, "oflp3"}, {179, "2003"}, {180, "oflp1"}};
    EXPECT_EQ(uids(), expected);
    ASSERT_NE(map.lobby->playerMapProfilePicture(), nullptr);
    EXPECT_TRUE(map.lobby->playerMapProfilePicture()->isPlayer());
    // The player has no Facebook uid: the offline picture.
    EXPECT_EQ(map.lobby->playerMapProfilePicture()->uid(), "");
    const auto at = map.place(175);
    EXPECT_DOUBLE_EQ(map.lobby->playerMapProfilePicture()->scaleX(), LobbyScene::profilePictureScale);
    EXPECT_GT(map.lobby->playerMapProfilePicture()->x(), at.x);
    const int pictures = map.lobby->profilePictureLayer()->numChildren();
    EXPECT_EQ(pictures, 5);

    // Out to the strip's start, where the last episode is dropped, and back.
    ASSERT_TRUE(dragUntil(map, 600, [&] { return map.lobby->currentMapId() <= 3; }));
    EXPECT_FALSE(map.lobby->hasLevelNodes(12));
    ASSERT_TRUE(dragUntil(map, -600, [&] { return map.lobby->currentMapId() == 12; }));
    ASSERT_TRUE(map.lobby->hasLevelNodes(12));
    EXPECT_EQ(map.lobby->profilePictureLayer()->numChildren(), pictures);
    EXPECT_EQ(uids(), expected);
    EXPECT_EQ(map.lobby->levelNode(175)->unlockedState(), Unlocked::Current);
    EXPECT_EQ(map.lobby->levelNode(174)->unlockedState(), Unlocked::Passed);
    EXPECT_EQ(map.lobby->levelNode(176)->unlockedState(), Unlocked::Locked);
}

struct TapCase {
    const char* name;
    int energy;
    bool levelDialog;
};

class MapNodesTap : public testing::TestWithParam<TapCase> {};

TEST_P(MapNodesTap, ANodeTapOpensTheLevelOrTheEnergyDialog) {
    const TapCase c = GetParam();
    MapWith map({.scores = wonLevels(3)}, -1);
    ASSERT_TRUE(map.loaded);
    Player& player = *Player::singleton();
    while (player.energy() > c.energy && player.spentEnergy()) {
    }
    ASSERT_EQ(player.energy(), c.energy);
    rt::AudioEngine::shared().clearHistory();
    map.tapNode(2);
    const UIDialog* dialog = map.director().currentDialog().get();
    EXPECT_EQ(dynamic_cast<const SelectLevelDialog*>(dialog) != nullptr, c.levelDialog);
    EXPECT_EQ(dynamic_cast<const EnergyDialog*>(dialog) != nullptr, !c.levelDialog);
    EXPECT_EQ(effectsPlayed("select-sfx"), 1);
}

INSTANTIATE_TEST_SUITE_P(MapNodes, MapNodesTap,
                         testing::Values(TapCase{"WithEnergy", 1, true}, TapCase{"WithoutEnergy", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MapNodes, ALockedNodeTakesNoTap) {
    MapWith map({.scores = wonLevels(3)}, -1);
    ASSERT_TRUE(map.loaded);
    map.tapNode(6);
    EXPECT_EQ(map.director().currentDialog(), nullptr);
}

// Level 40 won for the first time: the walk from 40 to 41, both on map 3.
class MapNodesWalk : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(map.loaded);
        ASSERT_TRUE(map.lobby->isWalking());
        newNode = map.lobby->levelNode(41);
        picture = map.lobby->playerMapProfilePicture();
        ASSERT_NE(newNode, nullptr);
        ASSERT_NE(picture, nullptr);
    }

    // Where the player's picture stands beside a node.
    rt::Point pictureAt(int level) const {
        const auto node = map.place(level);
        const double share = LobbyScene::pictureOffsetShare;
        return {node.x + share * newNode->upState()->width(), node.y + share * newNode->upState()->height()};
    }

    MapWith map{{.scores = wonLevels(40)}, 40, true};
    std::shared_ptr<LevelNode> newNode;
    std::shared_ptr<MapProfilePicture> picture;
};

TEST_F(MapNodesWalk, ThePictureWalksThenTheNodePulsesAndItsDialogOpens) {
    AppDirector& director = map.director();
    EXPECT_EQ(newNode->unlockedState(), Unlocked::Locked);
    EXPECT_FALSE(map.lobby->isEnablingLevelNode());
    EXPECT_NE(director.syncScene(), nullptr);
    EXPECT_EQ(director.huds()->state(), HUDs::LayoutState::HideEverything);
    const rt::Point from = pictureAt(40);
    const rt::Point to = pictureAt(41);
    EXPECT_DOUBLE_EQ(picture->x(), from.x);
    EXPECT_DOUBLE_EQ(picture->y(), from.y);
    // The view starts on 40 and returns to 41.
    const double scale = map.lobby->mainLayer()->scaleX();
    const double target = GlobalState::screenWidth / 2 - map.place(41).x * scale;
    EXPECT_NEAR(map.lobby->mainLayer()->x(), GlobalState::screenWidth / 2 - map.place(40).x * scale, 1e-6);

    // Two seconds of ease-in-out: a quarter in, less than a quarter of the way; halfway, half; 60 frames
    // in, there.
    map.app().steps(15);
    EXPECT_LT((picture->x() - from.x) / (to.x - from.x), 0.25);
    map.app().steps(15);
    EXPECT_NEAR((picture->x() - from.x) / (to.x - from.x), 0.5, 1e-9);
    map.app().steps(29);
    EXPECT_NE(picture->x(), to.x);
    rt::AudioEngine::shared().clearHistory();
    map.app().step();
    EXPECT_DOUBLE_EQ(picture->x(), to.x);
    EXPECT_DOUBLE_EQ(picture->y(), to.y);
    EXPECT_NEAR(map.lobby->mainLayer()->x(), target, 1e-6);

    // The burst came behind the nodes.
    ASSERT_GT(map.lobby->levelNodeLayer()->numChildren(), 0);
    auto* burst = dynamic_cast<AnimationWithSound*>(map.lobby->levelNodeLayer()->getChildAt(0).get());
    ASSERT_NE(burst, nullptr);
    EXPECT_DOUBLE_EQ(burst->scaleX(), 2);

    // Burst and pulses joined the clock in the arrival frame and move from the next one: the burst shows
    // frame 2, with its sound, two frames on; each pulse ends after its frames (3, 3, 3, 3, 4), the next
    // starting on the following frame. So the scales are 0.89, 1.1, 0.97, 1.02 and 1 at frames 3, 6, 9, 12
    // and 16 after the arrival, the node turns current with 1.1, and the last pulse starts at frame 13.
    const std::map<int, double> pulseEnds{{3, 0.89}, {6, 1.1}, {9, 0.97}, {12, 1.02}, {16, 1}};
    for (int frame = 1; frame <= 16; ++frame) {
        map.app().step();
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame <= 2) {
            EXPECT_EQ(burst->currentFrame(), frame);
            EXPECT_EQ(effectsPlayed("new-level-sfx"), frame == 2 ? 1 : 0);
        }
        if (auto end = pulseEnds.find(frame); end != pulseEnds.end()) {
            EXPECT_NEAR(newNode->scaleX(), end->second, 1e-9);
        }
        EXPECT_DOUBLE_EQ(newNode->scaleY(), newNode->scaleX());
        EXPECT_EQ(newNode->unlockedState(), frame < 6 ? Unlocked::Locked : Unlocked::Current);
        EXPECT_EQ(director.currentDialog(), nullptr);
    }

    // 1000 ms from the last pulse's start at frame 13; the timer runs in the first frame at or past it.
    map.app().steps(13 + 29 - 16);
    EXPECT_EQ(director.currentDialog(), nullptr);
    EXPECT_NE(director.syncScene(), nullptr);
    map.app().steps(2);
    EXPECT_NE(dynamic_cast<SelectLevelDialog*>(director.currentDialog().get()), nullptr);
    EXPECT_EQ(director.syncScene(), nullptr);
    EXPECT_TRUE(map.lobby->isEnablingLevelNode());
    EXPECT_FALSE(map.lobby->isWalking());
}

TEST_F(MapNodesWalk, AMapFreedMidWalkLeavesNoTimerTweenOrSyncScreen) {
    AppDirector& director = map.director();
    map.app().steps(30);
    ASSERT_NE(director.syncScene(), nullptr);
    auto layer = map.lobby->mainLayer();
    ASSERT_TRUE(rt::Juggler::shared().containsTweens(layer));
    ASSERT_TRUE(rt::Juggler::shared().containsTweens(picture));
    director.exitGame();
    EXPECT_EQ(director.syncScene(), nullptr);
    map.app().step();
    EXPECT_FALSE(rt::Juggler::shared().containsTweens(layer));
    EXPECT_FALSE(rt::Juggler::shared().containsTweens(picture));
    map.app().steps(150);
    EXPECT_EQ(director.currentDialog(), nullptr);
    EXPECT_EQ(director.syncScene(), nullptr);
}

struct ShotSize {
    int width;
    int height;
    std::string suffix() const { return std::to_string(width) + "x" + std::to_string(height); }
};
constexpr ShotSize shotSizes[] = {{1280, 720}, {600, 1024}};

// A map in the middle of episode 4: stars of every count behind the player, friends ahead and behind. With
// BM_SHOTS_DIR set, kept as map-nodes-WxH.png.
TEST(MapShot, AMidEpisodeMapShowsStarsAndPictures) {
    std::vector<int> scores;
    for (int level = 1; level <= 51; ++level)
        scores.push_back(level % 3 == 0 ? threeStars : level % 3 == 1 ? twoStars : 10);
    for (const ShotSize& size : shotSizes) {
        SCOPED_TRACE(size.suffix());
        MapWith map(
            {.scores = scores, .friends = {{"2001", "Bo", 48}, {"2002", "Cy", 54}, {"2003", "Di", 56}}}, -1,
            false, size.width, size.height);
        ASSERT_TRUE(map.loaded);
        ASSERT_TRUE(test::stepUntil(map.app(), [&] { return !map.lobby->isLoading(); }));
        map.app().steps(30);
        EXPECT_EQ(map.lobby->friendProfilePictures().size(), 3u);
        EXPECT_NE(map.lobby->playerMapProfilePicture(), nullptr);
        const test::ShotFolder shots;
        EXPECT_TRUE(map.app().saveScreenshot(shots.file("map-nodes-" + size.suffix() + ".png")));
    }
}

// The walk from level 40 to 41, kept frame by frame as map-walk-NNN.png, up to the level's start dialog.
TEST(MapShot, TheWalkToANewLevelEndsWithItsStartDialog) {
    MapWith map({.scores = wonLevels(40), .friends = {{"2001", "Bo", 41}}}, 40, true);
    ASSERT_TRUE(map.loaded);
    ASSERT_TRUE(map.lobby->isWalking());
    const test::ShotFolder shots;
    int frame = 0;
    // The walk takes 60 frames, the pulses 16, the dialog 30 more and its slide 8: 150 is plenty.
    for (; frame < 150 && !map.director().currentDialog(); ++frame) {
        map.app().step();
        char file[32];
        std::snprintf(file, sizeof file, "map-walk-%03d.png", frame);
        EXPECT_TRUE(map.app().saveScreenshot(shots.file(file)));
    }
    ASSERT_NE(dynamic_cast<SelectLevelDialog*>(map.director().currentDialog().get()), nullptr);
    // The dialog's slide, to its rest.
    for (int i = 0; i < 12; ++i, ++frame) {
        map.app().step();
        char file[32];
        std::snprintf(file, sizeof file, "map-walk-%03d.png", frame);
        EXPECT_TRUE(map.app().saveScreenshot(shots.file(file)));
    }
    EXPECT_GT(frame, 100);
}

}  // namespace
}  // namespace bm
