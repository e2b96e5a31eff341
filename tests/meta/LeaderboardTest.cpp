#include "meta/LeaderboardUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "player/FriendScoresHolder.h"
#include "player/LevelsInfos.h"
#include "player/PlayerScoresHolder.h"
#include "player/PlayerTest.h"
#include "runtime/display/EnterFrameEvent.h"
#include "shell/GameConfig.h"
#include "support/game/LevelObjects.h"
#include "support/runtime/PeerReply.h"

namespace bm::test {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> uidsOf(const std::vector<std::shared_ptr<LeaderBoardSlot>>& slots) {
    std::vector<std::string> uids;
    for (const auto& slot : slots)
        uids.push_back(slot->uid());
    return uids;
}

// --- The sort: the Part's heap sort and reversal, whose tie order the player sees as ranks.

struct SortCase {
    const char* name;
    std::vector<std::pair<std::string, int>> created;  // uid and score, in creation order
    std::vector<std::string> order;
};

class SortByScore : public ::testing::TestWithParam<SortCase> {
  protected:
    GlobalsGuard globals;
};

TEST_P(SortByScore, RanksRowsHighestFirstWithTheHeapSortsTieOrder) {
    std::vector<std::shared_ptr<LeaderBoardSlot>> slots;
    for (const auto& [uid, score] : GetParam().created)
        slots.push_back(std::make_shared<LeaderBoardSlot>(uid, score));
    LeaderboardUI::sortByScore(slots);
    EXPECT_EQ(uidsOf(slots), GetParam().order);
}

// Rivals "oflp3" 20,000, "oflp2" 10,000, "oflp1" 5,000 come first in creation order, the player ("") last.
// Four equal rows: building the heap moves nothing and no sift-down moves anything, so only the swaps of
// the root act: e=3 -> [d,b,c,a], e=2 -> [c,b,d,a], e=1 -> [b,c,d,a]; reversed: a, d, c, b.
INSTANTIATE_TEST_SUITE_P(
    Leaderboard, SortByScore,
    ::testing::Values(
        SortCase{"playerTiesTwoStars",
                 {{"oflp3", 20000}, {"oflp2", 10000}, {"oflp1", 5000}, {"", 10000}},
                 {"oflp3", "", "oflp2", "oflp1"}},
        SortCase{"playerTiesThreeStars",
                 {{"oflp3", 20000}, {"oflp2", 10000}, {"oflp1", 5000}, {"", 20000}},
                 {"oflp3", "", "oflp2", "oflp1"}},
        SortCase{"playerTiesHalf",
                 {{"oflp3", 20000}, {"oflp2", 10000}, {"oflp1", 5000}, {"", 5000}},
                 {"oflp3", "oflp2", "oflp1", ""}},
        SortCase{
            "friendsWithoutScores",
            {{"oflp3", 20000}, {"oflp2", 10000}, {"oflp1", 5000}, {"A", 0}, {"B", 0}, {"C", 0}, {"", -1}},
            {"oflp3", "oflp2", "oflp1", "B", "A", "C", ""}},
        SortCase{"allEqual", {{"a", 7}, {"b", 7}, {"c", 7}, {"d", 7}}, {"a", "d", "c", "b"}},
        SortCase{"none", {}, {}}, SortCase{"one", {{"a", 3}}, {"a"}},
        SortCase{"twoRising", {{"a", 3}, {"b", 9}}, {"b", "a"}},
        SortCase{"twoEqual", {{"a", 3}, {"b", 3}}, {"a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The rows, from the holder of a player over a real database, without the art.

class Leaderboard : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // Every level: two stars from 10,000 points, three from 20,000.
        LevelsInfos::loadTable(starsTable());
    }
    // A connected player ("me") with friends Ann (reached 20), Bo (reached 9) and Cy (reached 20), or the
    // player who never connected.
    Player& start(bool connected) {
        platform().db.saveFriendInfos({{"fa", "Ann", 20}, {"fb", "Bo", 9}, {"fc", "Cy", 20}});
        storeRow(row(5, 5, 0, -1, connected ? "me" : ""));
        return createPlayer();
    }
    static void frame(LeaderboardUI& panel) {
        rt::EnterFrameEvent event(1.0 / 30);
        panel.dispatchEvent(event);
    }
    static std::vector<std::string> texts(const LeaderboardUI& panel) {
        std::vector<std::string> out;
        for (const auto& slot : panel.leaderboardSlots())
            out.push_back(slot->nameLabel()->text() + " " + slot->scoreLabel()->text() + " #" +
                          std::to_string(slot->rank()) + "/" + std::to_string(slot->badgeNumber()));
        return out;
    }
};

TEST_F(Leaderboard, NotConnectedShowsTheLevelsRivalsAndYouAtOnce) {
    struct Case {
        int level;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {12, {"Sivel 20,000 #1/1", "Maruk 10,000 #2/2", "Tobrin 5,000 #3/3", "You - #4/4"}},
        {179, {"Sivel 20,000 #1/1", "Maruk 10,000 #2/2", "You - #3/3"}},
        {180, {"Sivel 20,000 #1/1", "You - #2/2"}},
    };
    start(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto panel = std::make_shared<LeaderboardUI>();
        EXPECT_TRUE(panel->loadingText()->visible());
        panel->setLevel(c.level);
        // The holder caches the stage empty on the first ask and hands it out on the next frame's.
        frame(*panel);
        EXPECT_TRUE(panel->builtLeaderBoard());
        EXPECT_FALSE(panel->loadingText()->visible());
        EXPECT_EQ(texts(*panel), c.rows);
    }
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(Leaderboard, AWonLevelShowsTheOwnBestScore) {
    Player& player = start(false);
    player.getScoresHolder()->saveScoreForStage(12345, 1);
    auto panel = std::make_shared<LeaderboardUI>();
    panel->setLevel(1);
    frame(*panel);
    EXPECT_EQ(texts(*panel), (std::vector<std::string>{"Sivel 20,000 #1/1", "You 12,345 #2/2",
                                                       "Maruk 10,000 #3/3", "Tobrin 5,000 #4/4"}));
}

TEST_F(Leaderboard, RivalsKeepTheirThresholdsAndTheHoldersMapIsLeftAsItIs) {
    Player& player = start(true);
    peer.on("POST", "/get_stage_friends_scores",
            PeerReply::respond(200, R"({"mt":"gsfss","sid":12,"sfss":{"oflp2":99999,"fa":700,"fc":15000}})",
                               "application/json"));
    auto panel = std::make_shared<LeaderboardUI>();
    panel->setLevel(12);
    EXPECT_FALSE(panel->builtLeaderBoard());
    ASSERT_TRUE(pumpUntil(
        [&] {
            frame(*panel);
            return panel->builtLeaderBoard();
        },
        5000ms));
    // Bo has not reached level 12; the own row has the own uid, and no name until a server login.
    EXPECT_EQ(texts(*panel),
              (std::vector<std::string>{"Sivel 20,000 #1/1", "Cy 15,000 #2/2", "Maruk 10,000 #3/3",
                                        "Tobrin 5,000 #4/4", "Ann 700 #5/4", " - #6/4"}));
    EXPECT_EQ(panel->leaderboardSlots().back()->uid(), "me");
    auto held = player.getFriendScoresHolder()->getFriendScoresFromStageId(12);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*held, (FriendScoresHolder::StageScores{{"oflp2", 99999}, {"fa", 700}, {"fc", 15000}}));
}

TEST_F(Leaderboard, WaitsForALateReplyBuildsOnceAndIgnoresALaterOne) {
    Player& player = start(true);
    peer.on("POST", "/get_stage_friends_scores",
            PeerReply::respond(200, R"({"mt":"gsfss","sid":5,"sfss":{"fa":300}})", "application/json")
                .after(300ms));
    auto panel = std::make_shared<LeaderboardUI>();
    panel->setLevel(5);
    int waitingFrames = 0;
    ASSERT_TRUE(pumpUntil(
        [&] {
            frame(*panel);
            if (!panel->builtLeaderBoard()) ++waitingFrames;
            return panel->builtLeaderBoard();
        },
        5000ms));
    EXPECT_GT(waitingFrames, 0);
    EXPECT_EQ(peer.requestCount(), 1u);  // asked every frame, sent once
    const auto built = texts(*panel);
    EXPECT_EQ(built[3], "Ann 300 #4/4");

    peer.on("POST", "/get_stage_friends_scores",
            PeerReply::respond(200, R"({"mt":"gsfss","sid":5,"sfss":{"fa":90000}})", "application/json"));
    player.getFriendScoresHolder()->requestFriendScoresFromStageId(5);
    ASSERT_TRUE(settle());
    for (int i = 0; i < 3; ++i)
        frame(*panel);
    EXPECT_EQ(player.getFriendScoresHolder()->getFriendScoresFromStageId(5)->at("fa"), 90000);
    EXPECT_EQ(texts(*panel), built);
    EXPECT_EQ(static_cast<std::size_t>(panel->rowLayer()->numChildren()), built.size());
}

TEST_F(Leaderboard, WhileTheHolderAnswersNothingThePanelKeepsWaiting) {
    start(true);
    peer.on("POST", "/get_stage_friends_scores", PeerReply::respond(502, ""));
    auto panel = std::make_shared<LeaderboardUI>();
    panel->setLevel(5);
    ASSERT_TRUE(settle());
    frame(*panel);
    EXPECT_FALSE(panel->builtLeaderBoard());
    EXPECT_TRUE(panel->loadingText()->visible());
    EXPECT_TRUE(panel->leaderboardSlots().empty());
}

// --- The kinetic rule, on its own.

struct KineticCase {
    const char* name;
    bool canScroll;
    std::vector<std::pair<double, double>> moves;  // (ms, dy) after a touch-down at 0
    double window;
    double content;
    double start;
    double restPosition;
    int framesToRest;
};

class KineticScroll : public ::testing::TestWithParam<KineticCase> {};

TEST_P(KineticScroll, CoastsByHalvingAndStaysBetweenItsEnds) {
    const KineticCase& c = GetParam();
    KineticScroller scroller;
    scroller.touchBegan(0, c.canScroll);
    EXPECT_EQ(scroller.dragging(), c.canScroll);
    for (const auto& [ms, dy] : c.moves)
        scroller.touchMoved(ms, 0, dy);
    scroller.touchEnded(1000);
    EXPECT_FALSE(scroller.dragging());
    double position = c.start;
    int frames = 0;
    while (scroller.moving() && frames < 100) {
        position = scroller.step(KineticScroller::Axis::Y, position, c.window, c.content);
        ++frames;
    }
    EXPECT_DOUBLE_EQ(position, c.restPosition);
    EXPECT_EQ(frames, c.framesToRest);
    EXPECT_EQ(scroller.velocityY(), 0);
}

// 400 per frame halves 12 times before it falls below 0.1 (400 / 2^12 < 0.1).
// A flick of 10 at 100 ms gives 4 units per frame: 4 + 2 + 1 + 0.5 + 0.25 + 0.125 = 7.875 over six frames,
// the seventh speed (0.0625) being below the rest speed.
INSTANTIATE_TEST_SUITE_P(
    Leaderboard, KineticScroll,
    ::testing::Values(KineticCase{"flickHalvesToRest", true, {{100, 10}}, 100, 500, 0, -7.875, 6},
                      KineticCase{"atThe300msGate", true, {{300, 10}}, 100, 500, 0, -7.875, 6},
                      KineticCase{"afterARestAddsNothing", true, {{301, 10}}, 100, 500, 0, 0, 0},
                      // Each quick movement adds: (10 + 10) x 0.4 = 8 per frame, then halving.
                      KineticCase{"movesAddUp", true, {{100, 10}, {200, 10}}, 100, 500, 0, -15.875, 7},
                      KineticCase{"clampedAtTheEnd", true, {{100, 1000}}, 100, 500, -350, -400, 12},
                      KineticCase{"clampedAtTheStart", true, {{100, -1000}}, 100, 500, -10, 0, 12},
                      KineticCase{"contentEqualToTheWindow", true, {{100, 50}}, 100, 100, 0, 0, 8},
                      KineticCase{"notGrabbed", false, {{100, 50}}, 100, 50, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LeaderboardScroller, ATouchDownDuringADragChangesNothing) {
    KineticScroller scroller;
    scroller.touchBegan(0, true);
    scroller.touchMoved(200, 0, 10);
    scroller.touchBegan(250, true);
    EXPECT_DOUBLE_EQ(scroller.velocityY(), 4);
    EXPECT_DOUBLE_EQ(scroller.lastTimeTouched(), 200);
    scroller.reset();
    EXPECT_FALSE(scroller.dragging());
    EXPECT_FALSE(scroller.moving());
}

}  // namespace
}  // namespace bm::test
