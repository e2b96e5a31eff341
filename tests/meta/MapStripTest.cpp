/*
 * Checks the map strip twice: first as plain geometry, on tables built in code, then inside a
 * running lobby scene driven by scripted touches. The geometry tests build a MapStrip with
 * fromTable() and ask it for levels, edges and clamping. The scene tests open a MapScreen at a
 * level, wait for its first load, move the strip by pointer events and frame steps, and read back
 * position, velocity and pictures. Image requests are counted in the log, so the LogCapture has to
 * exist before the scene does. Map ids start at 1, as entry 0 of the table is a placeholder.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "meta/LobbyScene.h"
#include "meta/MapStrip.h"
#include "shell/GlobalState.h"
#include "shell/LoadingScene.h"
#include "shell/UIButton.h"
#include "support/game/DirectorTestSupport.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using rt::PointerPhase;

// Null both without a scene and with a scene of another type, since dynamic_cast passes a null
// pointer through. A test can therefore also use it to check that the lobby has gone.
LobbyScene* lobbyOf(const AppDirector& director) {
    return dynamic_cast<LobbyScene*>(director.currentScene().get());
}

// Node k sits at (10 * (k + 1), 20) in the table's own pixels, so a third node is at x 30. The
// expected node places in the tests are worked out from this.
nlohmann::json mapEntry(double width, double height, int nodes) {
    // Starts as an array so that a map without nodes gets an empty list; a default json value
    // would stay null.
    nlohmann::json positions = nlohmann::json::array();
    for (int k = 0; k < nodes; ++k)
        positions.push_back({10.0 * (k + 1), 20.0});
    return {{"width", width}, {"height", height}, {"positions", positions}};
}

// The shipped shape: a placeholder, twelve episodes of 15 nodes and the coming-soon page.
MapStrip shippedShape() {
    // The placeholder at index 0 makes the index of each later entry equal to its map id.
    nlohmann::json maps = nlohmann::json::array({mapEntry(0, 0, 0)});
    for (int m = 1; m <= 12; ++m)
        maps.push_back(mapEntry(1920, 1080, 15));
    // A width without nodes: the page lengthens the strip and counts as a map, but adds no level
    // and no episode. Hence 13 maps and 12 episodes.
    maps.push_back(mapEntry(1920, 1080, 0));
    return MapStrip::fromTable({{"maps", maps}}, 1);
}

// Two episodes and the coming-soon page, all of different widths, at half resolution.
MapStrip threeMaps() {
    // The maps hold 2, 3 and 0 nodes, so levels 1 and 2 lie on map 1 and levels 3 to 5 on map 2.
    nlohmann::json maps = nlohmann::json::array(
        {mapEntry(0, 0, 0), mapEntry(100, 80, 2), mapEntry(200, 80, 3), mapEntry(50, 80, 0)});
    return MapStrip::fromTable({{"maps", maps}}, 0.5);
}

// Levels and maps count from 1, the index on a map from 0.
struct LevelPlace {
    int level;
    int map;
    int index;
};

class MapStripLevels : public testing::TestWithParam<LevelPlace> {};

TEST_P(MapStripLevels, LevelsLieOnTheirMapAndIndex) {
    const MapStrip strip = shippedShape();
    const LevelPlace place = GetParam();
    EXPECT_EQ(strip.mapOfLevel(place.level), place.map);
    EXPECT_EQ(strip.indexOfLevel(place.level), place.index);
}

// With 15 nodes a map, level 100 has 99 levels before it: 6 full maps and 9 more, so map 7, index
// 9. Levels below 1 are held at the first node and 181 at the last, so a caller still gets a place
// that exists.
INSTANTIATE_TEST_SUITE_P(MapStrip, MapStripLevels,
                         testing::Values(LevelPlace{1, 1, 0}, LevelPlace{15, 1, 14}, LevelPlace{16, 2, 0},
                                         LevelPlace{100, 7, 9}, LevelPlace{180, 12, 14}, LevelPlace{0, 1, 0},
                                         LevelPlace{-5, 1, 0}, LevelPlace{181, 12, 14}));

TEST(MapStrip, NodesGiveTheirLevelBack) {
    const MapStrip strip = shippedShape();
    EXPECT_EQ(strip.episodeCount(), 12);
    EXPECT_EQ(strip.mapCount(), 13);
    // A round trip over all levels; ASSERT ends it at the first wrong one instead of reporting
    // each that follows.
    for (int level = 1; level <= 180; ++level)
        ASSERT_EQ(strip.levelOfNode(strip.mapOfLevel(level), strip.indexOfLevel(level)), level);
    const MapStrip small = threeMaps();
    // Maps of unequal size: the 2 nodes of map 1 are used up, so level 3 opens map 2. Dividing by
    // a fixed node count would fail here.
    EXPECT_EQ(small.mapOfLevel(3), 2);
    EXPECT_EQ(small.indexOfLevel(3), 0);
    EXPECT_EQ(small.levelOfNode(2, 2), 5);
    // Level 6 is one past the last of the 5 levels and is held at level 5's place.
    EXPECT_EQ(small.mapOfLevel(6), 2);
    EXPECT_EQ(small.indexOfLevel(6), 2);
}

TEST(MapStrip, PicturesOverlapByOnePixelAndClampAtBothEnds) {
    const MapStrip strip = threeMaps();
    // Widths at half resolution: 50, 100 and 25.
    EXPECT_DOUBLE_EQ(strip.leftEdge(1), 0);
    // Each edge is the previous edge plus the previous width less the shared pixel: 0 + 50 - 1 =
    // 49, then 49 + 100 - 1 = 148. The total follows the same rule: 148 + 25 - 1 = 172.
    EXPECT_DOUBLE_EQ(strip.leftEdge(2), 49);
    EXPECT_DOUBLE_EQ(strip.leftEdge(3), 148);
    EXPECT_DOUBLE_EQ(strip.totalLength(), 172);
    EXPECT_DOUBLE_EQ(strip.leftEdge(1) + strip.map(1)->width - strip.leftEdge(2), 1);
    // Index 1 is at (20, 20) in the table, halved to (10, 10). Only x gets the left edge of its
    // map added.
    EXPECT_DOUBLE_EQ(strip.nodePosition(2, 1).x, 49 + 10);
    EXPECT_DOUBLE_EQ(strip.nodePosition(2, 1).y, 10);

    // At scale 2 on a screen 100 wide the strip is 344 long.
    EXPECT_DOUBLE_EQ(strip.clampX(10, 2, 100), 0);
    // The offset runs from 0 down to the screen width less the scaled length, 100 - 344 = -244.
    // Values in between pass unchanged.
    EXPECT_DOUBLE_EQ(strip.clampX(-100, 2, 100), -100);
    EXPECT_DOUBLE_EQ(strip.clampX(-1000, 2, 100), -244);

    EXPECT_EQ(strip.currentMap(0, 1), 1);
    // With the edge of map 2 (49) exactly at offset -49, map 1 still counts; one pixel further it
    // changes. The offset is in scaled pixels, so -100 at scale 2 is again 50 strip pixels.
    EXPECT_EQ(strip.currentMap(-49, 1), 1);
    EXPECT_EQ(strip.currentMap(-50, 1), 2);
    EXPECT_EQ(strip.currentMap(-100, 2), 2);
    // Under the coming-soon page the current map stays the last episode.
    EXPECT_EQ(strip.currentMap(-160, 1), 2);
    EXPECT_EQ(strip.currentMap(-172, 1), 2);
}

TEST(MapStrip, ATableOfTheWrongShapeIsLogged) {
    test::LogCapture log;
    // A table without the list gives an empty strip and a log line, not an exception.
    EXPECT_EQ(MapStrip::fromTable({{"levels", 1}}, 1).mapCount(), 0);
    EXPECT_TRUE(log.contains("no \"maps\" list"));
    nlohmann::json maps =
        nlohmann::json::array({mapEntry(0, 0, 0), mapEntry(100, 80, 2), mapEntry(100, 80, 0)});
    // One bad position empties the whole entry, not just that node: map 1 is left with no nodes
    // and no width, so map 2 starts at 0 + 0 - 1 = -1. The entry keeps its slot, so the ids of
    // later maps do not shift.
    maps[1]["positions"][1] = {1, "two"};
    const MapStrip strip = MapStrip::fromTable({{"maps", maps}}, 1);
    EXPECT_TRUE(log.contains("entry 1 of the node table"));
    ASSERT_EQ(strip.mapCount(), 2);
    EXPECT_EQ(strip.numOfNodes(1), 0);
    EXPECT_DOUBLE_EQ(strip.leftEdge(2), -1);
    // No map has a node left at this point, and the lookup falls back to map 1.
    EXPECT_EQ(strip.mapOfLevel(5), 1);
}

// A map screen of the generated tree, opened at a level and stepped through its first load.
class MapScreen {
  public:
    // `loaded` stays false if the game does not load, the scene is not a lobby or the first load
    // does not end. Tests have to assert it before they use lobby, x() or settle(), which
    // dereference the pointer unchecked.
    explicit MapScreen(int level, test::LoadedGame::Setup setup = {.generatedTree = true})
        : game(std::move(setup)) {
        if (!game.loaded) return;
        // Has to be set before gotoLobbyScene(), as the scene opens with the strip placed at this
        // level.
        GlobalState::level = level;
        game.director().gotoLobbyScene();
        lobby = dynamic_cast<LobbyScene*>(game.director().currentScene().get());
        if (lobby) loaded = test::stepUntil(app(), [&] { return lobby->firstLoadingFinished(); });
    }

    rt::test::HeadlessApp& app() const { return game.app(); }
    double x() const { return lobby->mainLayer()->x(); }
    // Steps until the scene has no load pending.
    bool settle() {
        // Waited for on top of firstLoadingFinished() where a test needs the full set of pictures
        // in place.
        return test::stepUntil(app(), [&] { return !lobby->isLoading(); });
    }

    test::LoadedGame game;
    // Not owned: the director holds the scene, so this is of use only while that scene is the
    // current one.
    LobbyScene* lobby = nullptr;
    bool loaded = false;
};

constexpr float y0 = 360;

// Holds a drag of dx stage pixels until done() (or 20 s), then lifts and lets the glide end.
bool dragUntil(MapScreen& s, float dx, const std::function<bool()>& done) {
    // The press gets a frame of its own before the move, since the velocity is measured from where
    // the finger went down.
    s.app().pointer(1, PointerPhase::Began, 640, y0);
    s.app().step();
    // One move is enough. The strip keeps moving by a fifth of dx in each frame while the finger
    // stays away from its start, so dx 300 means 60 a frame.
    s.app().pointer(1, PointerPhase::Moved, 640 + dx, y0);
    const bool reached = test::stepUntil(s.app(), done);
    // A release outside the window would not reach it.
    s.app().pointer(1, PointerPhase::Ended, std::clamp(640 + dx, 0.0f, 1279.0f), y0);
    // The glide after the release can carry the strip past the point where done() was met and
    // start loads for new maps, so both have to end before the caller looks at anything.
    const bool stopped = test::stepUntil(s.app(), [&] { return s.lobby->velocity() == 0; });
    const bool settled = s.settle();
    return reached && stopped && settled;
}

int builtPictures(const LobbyScene& lobby) {
    int count = 0;
    for (int m = 1; m <= 13; ++m)
        count += lobby.picture(m) != nullptr;
    return count;
}

TEST(MapStrip, TheRightEndShowsTheLastEpisodeWithTheComingSoonPage) {
    MapScreen screen(180);
    ASSERT_TRUE(screen.loaded);
    ASSERT_TRUE(screen.settle());
    LobbyScene& lobby = *screen.lobby;
    const double scale = lobby.mapScale();
    // The lobby opens with the node of its level, here index 14 of map 12, in the middle of the
    // screen.
    EXPECT_DOUBLE_EQ(screen.x(),
                     -lobby.strip().nodePosition(12, 14).x * scale + GlobalState::screenWidth / 2);
    EXPECT_EQ(lobby.currentMapId(), 12);
    // The strip is held at its right end, so the condition is met by equality; the exact check
    // below proves that it did not overshoot.
    ASSERT_TRUE(dragUntil(screen, -1000, [&] {
        return screen.x() <= -lobby.totalLength() * scale + GlobalState::screenWidth;
    }));
    EXPECT_DOUBLE_EQ(screen.x(), -lobby.totalLength() * scale + GlobalState::screenWidth);
    EXPECT_EQ(lobby.currentMapId(), 12);
    // Pictures exist for three maps on either side of the current one. Around map 12 that is 9 to
    // 13, as the strip ends there.
    for (int m = 1; m <= 13; ++m)
        EXPECT_EQ(lobby.picture(m) != nullptr, m >= 9) << "map " << m;
    EXPECT_NE(lobby.facebookButton(), nullptr);
    EXPECT_NE(lobby.twitterButton(), nullptr);
}

// One scripted touch sequence and what the strip must do with it.
struct ScrollCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    int level;
    std::function<void(MapScreen&)> run;
    int width = 1280;
    int height = 720;
};

class MapStripScroll : public testing::TestWithParam<ScrollCase> {};

TEST_P(MapStripScroll, TouchesMoveTheStrip) {
    MapScreen screen(GetParam().level,
                     {.width = GetParam().width, .height = GetParam().height, .generatedTree = true});
    ASSERT_TRUE(screen.loaded);
    ASSERT_TRUE(screen.settle());
    GetParam().run(screen);
}

// press(), moveTo() and lift() each run one frame, so a check after them sees the state at the end
// of that frame. Cases that must watch the first frame send the pointer event themselves.
void press(MapScreen& s, float x) {
    s.app().pointer(0, PointerPhase::Began, x, y0);
    s.app().step();
}
void moveTo(MapScreen& s, float x) {
    s.app().pointer(0, PointerPhase::Moved, x, y0);
    s.app().step();
}
void lift(MapScreen& s, float x) {
    s.app().pointer(0, PointerPhase::Ended, x, y0);
    s.app().step();
}

INSTANTIATE_TEST_SUITE_P(
    MapStrip, MapStripScroll,
    testing::Values(ScrollCase{"DragVelocityFollowsTheFingerUndamped", 100,
                               [](MapScreen& s) {
                                   press(s, 600);
                                   moveTo(s, 550);
                                   // A fifth of the finger's distance from its press: (550 - 600)
                                   // * 0.2 = -10 pixels a frame.
                                   EXPECT_DOUBLE_EQ(s.lobby->velocity(), -10);
                                   // No further event is sent. The held distance acts as a speed,
                                   // so the strip goes on moving under a finger that stands still.
                                   for (int i = 0; i < 5; ++i) {
                                       const double before = s.x();
                                       s.app().step();
                                       EXPECT_DOUBLE_EQ(s.x() - before, -10);
                                   }
                                   EXPECT_DOUBLE_EQ(s.lobby->velocity(), -10);
                                   lift(s, 550);
                               }},
                    ScrollCase{"ALongDragIsCappedBelowAFifthOfTheScreen", 100,
                               [](MapScreen& s) {
                                   // Only a stage wider than the design width lets a finger
                                   // travel more than one design width.
                                   const double w = GlobalState::screenWidth;
                                   // Guards the case itself: the raw speed is a fifth of 2540 and
                                   // the limit a fifth of w, so the cap only has work to do while
                                   // w is the smaller.
                                   ASSERT_GT(2540, w);
                                   s.app().pointer(1, PointerPhase::Began, 2550, y0);
                                   s.app().step();
                                   s.app().pointer(1, PointerPhase::Moved, 10, y0);
                                   s.app().step();
                                   // The raw speed of 508 loses a tenth at a time until it is
                                   // under the limit. With w = 2000, for example, the limit is 400
                                   // and the steps are 508, 457.2, 411.5 and 370.3.
                                   double expected = -0.2 * 2540;
                                   while (std::abs(expected) >= 0.2 * w)
                                       expected *= 0.9;
                                   EXPECT_NEAR(s.lobby->velocity(), expected, 0.05);
                                   EXPECT_LT(std::abs(s.lobby->velocity()), 0.2 * w);
                                   // The last reduction takes off only a tenth, so the result
                                   // cannot end below 0.9 of the limit. The 0.05 leaves room for
                                   // rounding.
                                   EXPECT_GE(std::abs(s.lobby->velocity()), 0.2 * w * 0.9 - 0.05);
                                   s.app().pointer(1, PointerPhase::Ended, 100, y0);
                                   s.app().step();
                               },
                               2560, 1440},
                    ScrollCase{"AGlideSlowsByAFifthEachFrameUntilBelowOne", 100,
                               [](MapScreen& s) {
                                   press(s, 600);
                                   moveTo(s, 550);
                                   double velocity = -10;
                                   // Sent directly, as lift() would also run a frame and the first
                                   // step of the glide would go uncounted.
                                   s.app().pointer(0, PointerPhase::Ended, 550, y0);
                                   int frames = 0;
                                   // The bound on frames ends the loop if the glide never stops.
                                   while (s.lobby->velocity() != 0 && frames < 100) {
                                       const double before = s.x();
                                       s.app().step();
                                       ++frames;
                                       // A frame moves the strip by the present velocity and slows
                                       // it afterwards, so the first frame of the glide still
                                       // covers the full -10.
                                       EXPECT_NEAR(s.x() - before, velocity, 1e-9) << "frame " << frames;
                                       velocity *= 0.8;
                                   }
                                   // 10 x 0.8^11 is the first below 1.
                                   EXPECT_EQ(frames, 11);
                                   const double rest = s.x();
                                   s.app().steps(5);
                                   EXPECT_DOUBLE_EQ(s.x(), rest);
                               }},
                    ScrollCase{"AGlideStopsInTheFrameTheStripHitsTheLeftEnd", 1,
                               [](MapScreen& s) {
                                   EXPECT_DOUBLE_EQ(s.x(), 0);
                                   press(s, 600);
                                   moveTo(s, 500);  // -20 a frame
                                   s.app().steps(3);
                                   // 40 is a fifth of 800 - 600: the distance counts from the
                                   // press, not from the finger's last place at 500.
                                   moveTo(s, 800);  // +40 a frame: the glide outruns the way back
                                   lift(s, 800);
                                   int framesAtTheEnd = 0;
                                   for (int i = 0; i < 40 && s.lobby->velocity() != 0; ++i) {
                                       s.app().step();
                                       if (s.x() == 0 && s.lobby->velocity() != 0) ++framesAtTheEnd;
                                   }
                                   EXPECT_DOUBLE_EQ(s.lobby->velocity(), 0);
                                   EXPECT_DOUBLE_EQ(s.x(), 0);
                                   // The frame that reached the end moved the strip; the next one stopped it.
                                   EXPECT_LE(framesAtTheEnd, 1);
                               }},
                    ScrollCase{"ADragHeldAtAnEndKeepsItsVelocityUntilLifted", 1,
                               [](MapScreen& s) {
                                   press(s, 600);
                                   moveTo(s, 700);
                                   s.app().steps(10);
                                   // Ten frames at 20 would carry the strip 200 pixels to the
                                   // right, but it is held at 0. The velocity survives that as
                                   // long as the finger is down; the first frame after the release
                                   // clears it.
                                   EXPECT_DOUBLE_EQ(s.x(), 0);
                                   EXPECT_DOUBLE_EQ(s.lobby->velocity(), 20);
                                   lift(s, 700);
                                   EXPECT_DOUBLE_EQ(s.lobby->velocity(), 0);
                               }},
                    ScrollCase{"AFingerRestingOnAGlideKeepsItsSpeed", 100,
                               [](MapScreen& s) {
                                   press(s, 600);
                                   moveTo(s, 500);
                                   lift(s, 500);
                                   s.app().steps(2);
                                   press(s, 500);
                                   // Read, not worked out, because the glide has already slowed
                                   // the initial -20 by several frames. From here on the resting
                                   // finger has to suspend the slowing, as no move event comes to
                                   // set a new speed.
                                   const double held = s.lobby->velocity();
                                   ASSERT_NE(held, 0);
                                   for (int i = 0; i < 10; ++i) {
                                       const double before = s.x();
                                       s.app().step();
                                       EXPECT_NEAR(s.x() - before, held, 1e-9);
                                   }
                                   EXPECT_DOUBLE_EQ(s.lobby->velocity(), held);
                                   lift(s, 500);
                               }}),
    [](const testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST(MapImages, AScrollAcrossTheStripAsksForEachMapOnceByName) {
    test::LogCapture log;
    MapScreen screen(1);
    ASSERT_TRUE(screen.loaded);
    LobbyScene& lobby = *screen.lobby;
    AppDirector& director = screen.game.director();
    EXPECT_EQ(log.count("map: asking for map-"), 4) << "the window of map 1 is maps 1 to 4";
    int most = 0;
    ASSERT_TRUE(dragUntil(screen, -1000, [&] {
        // Sampled at each check of the condition, so the peak during the scroll is caught and not
        // just the count at its end.
        most = std::max(most, builtPictures(lobby));
        return lobby.currentMapId() == 12;
    }));
    // The current map and three on either side.
    EXPECT_LE(most, 7);
    // The "-v" after the number keeps the search for map-1 from also counting map-10, map-11 and
    // map-12.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(log.count("map: asking for map-" + std::to_string(m) + "-v"), 1) << "map " << m;
    EXPECT_EQ(log.count("map: asking for map-soon-v0004"), 1);
    // Pictures left the window one map at a time, so each dropped within five maps of the current one and
    // its image stays loaded for the way back.
    for (int m = 1; m <= 8; ++m) {
        EXPECT_EQ(lobby.picture(m), nullptr) << m;
        EXPECT_TRUE(director.isImageLoaded("map-" + std::to_string(m))) << m;
    }
    EXPECT_TRUE(director.isImageLoaded("map-soon"));
    // Back by two maps: map 7 and 8 come back from their loaded images.
    const int before = log.count("map: asking for");
    ASSERT_TRUE(dragUntil(screen, 300, [&] { return lobby.currentMapId() <= 10; }));
    EXPECT_EQ(log.count("map: asking for"), before);
    EXPECT_NE(lobby.picture(7), nullptr);

    // Has to reach the images of maps 1 to 6 too, whose pictures left the window long before.
    lobby.unloadAllMaps();
    for (int m = 1; m <= 12; ++m)
        EXPECT_FALSE(director.isImageLoaded("map-" + std::to_string(m))) << m;
    EXPECT_FALSE(director.isImageLoaded("map-soon"));
}

TEST(MapImages, TheLoadFinishesOnceAndNothingIsAskedAfterUnloadingAll) {
    test::LogCapture log;
    MapScreen screen(1);
    ASSERT_TRUE(screen.loaded);
    LobbyScene& lobby = *screen.lobby;
    // Gives a second finish some frames in which to show up in the log.
    screen.app().steps(10);
    EXPECT_EQ(log.count("map: the window of map 1 is in"), 1);
    EXPECT_FALSE(lobby.isLoading());

    lobby.unloadAllMaps();
    EXPECT_TRUE(lobby.didUnloadAll());
    EXPECT_FALSE(lobby.loadingScene()->visible());
    for (const char* name : {"map-1", "map-2", "map-3", "map-4", "map-soon"})
        EXPECT_FALSE(screen.game.director().isImageLoaded(name)) << name;
    // Around map 4 the window is maps 1 to 7, so without the stop that comes with unloading, the
    // drag below would raise this count.
    const int asked = log.count("map: asking for");
    // The finger lands on the loading screen (pictures take no touches): shown again for this scroll.
    lobby.loadingScene()->setVisible(true);
    ASSERT_TRUE(dragUntil(screen, -1000, [&] { return lobby.currentMapId() >= 4; }));
    EXPECT_EQ(log.count("map: asking for"), asked);
    EXPECT_FALSE(lobby.isLoading());
}

TEST(MapImages, AMapOpenedAgainFinishesItsFirstLoadInsideTheConstructor) {
    // 19 levels lie before level 20, one full map and 4 more, so it is on map 2, whose picture is
    // checked at the end.
    MapScreen screen(20);
    ASSERT_TRUE(screen.loaded);
    ASSERT_TRUE(screen.settle());
    AppDirector& director = screen.game.director();
    director.exitGame();
    // From here on screen.lobby belongs to the scene that was left; the test goes on with `again`
    // only.
    ASSERT_EQ(lobbyOf(director), nullptr);
    director.gotoLobbyScene();
    auto* again = lobbyOf(director);
    ASSERT_NE(again, nullptr);
    // No frame has been stepped since gotoLobbyScene(), so this can only hold if the load ended
    // within that call.
    EXPECT_TRUE(again->firstLoadingFinished());
    EXPECT_TRUE(again->isEnablingLevelNode());
    EXPECT_FALSE(again->isLoading());
    EXPECT_EQ(again->currentMapId(), again->strip().currentMap(again->mainLayer()->x(), again->mapScale()));
    EXPECT_NE(again->picture(2), nullptr);
}

TEST(MapImages, AMissingMapFileLeavesTheMapUsableAndIsAskedAgainAtMostThreeTimes) {
    test::LogCapture log;
    MapScreen screen(1, {.generatedTree = true, .withoutTextures = {"map-2-"}});
    ASSERT_TRUE(screen.loaded);
    LobbyScene& lobby = *screen.lobby;
    EXPECT_TRUE(log.contains("the picture of episode 2 is missing"));
    EXPECT_TRUE(lobby.isEnablingLevelNode());
    EXPECT_EQ(lobby.picture(2), nullptr);
    EXPECT_NE(lobby.picture(1), nullptr);
    EXPECT_NE(lobby.picture(3), nullptr);
    // The level nodes are there without the picture, which keeps the episode usable.
    EXPECT_TRUE(lobby.hasLevelNodes(2));
    EXPECT_TRUE(lobby.loadingMapIds().empty());
    EXPECT_EQ(log.count("map: asking for map-2-v"), 1);

    // Every window change asks again, three times at most.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(dragUntil(screen, -600, [&] { return lobby.currentMapId() == 2; }));
        ASSERT_TRUE(dragUntil(screen, 600, [&] { return lobby.currentMapId() == 1; }));
    }
    // The rounds change the window at least six times, yet the count stops at the first request
    // plus three repeats.
    EXPECT_EQ(log.count("map: asking for map-2-v"), 4);
    // Shows that only the missing picture is asked for again, not its neighbours.
    EXPECT_EQ(log.count("map: asking for map-3-v"), 1);
    EXPECT_FALSE(lobby.isLoading());
}

TEST(MapImages, APortraitResizeBeforeTheFirstLoadKeepsTheStartMap) {
    // Not a MapScreen, whose constructor steps through the first load and would leave no time to
    // resize before it.
    test::LoadedGame game({.generatedTree = true});
    ASSERT_TRUE(game.loaded);
    GlobalState::level = 100;
    game.director().gotoLobbyScene();
    auto* lobby = lobbyOf(game.director());
    ASSERT_NE(lobby, nullptr);
    ASSERT_FALSE(lobby->firstLoadingFinished());
    game.app().resize(600, 1024);
    // 99 levels lie before level 100, 6 * 15 + 9, so it is index 9 of map 7, the node checked
    // below.
    EXPECT_EQ(lobby->currentMapId(), 7);
    ASSERT_TRUE(
        test::stepUntil(game.app(), [&] { return lobby->firstLoadingFinished() && !lobby->isLoading(); }));
    EXPECT_EQ(lobby->currentMapId(), 7);
    ASSERT_NE(lobby->picture(7), nullptr);
    const rt::Point node = lobby->strip().nodePosition(7, 9);
    // Strip position times scale plus the layer's offset is the node's place on screen. The resize
    // alters scale and width, so the offset has to be worked out anew to keep the node in the
    // middle.
    EXPECT_NEAR(node.x * lobby->mapScale() + lobby->mainLayer()->x(), GlobalState::screenWidth / 2, 1e-6);
}

}  // namespace
}  // namespace bm
