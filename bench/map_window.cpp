// The map frame in which the current map changes: one episode picture with its 15 nodes leaves the window
// and one is built, then the frame is drawn. Target: under 3 ms. Headless at 1280x720 over the build's
// generated tree, with every image of both windows already loaded.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSupport.h"
#include "meta/LobbyScene.h"
#include "player/PlayerStates.h"
#include "shell/GlobalState.h"
#include "support/game/DirectorTestSupport.h"

namespace {

using bm::LobbyScene;

// The main layer's x that puts the screen's left edge a little inside map `mapId`.
double xOnMap(const LobbyScene& lobby, int mapId) {
    return -(lobby.strip().leftEdge(mapId) + 10) * lobby.mainLayer()->scaleX();
}

// range(0): 1 draws the frame, 0 only rebuilds the window; range(1): 1 moves the window, 0 keeps it.
void mapWindowChange(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    const bool move = state.range(1) != 0;
    bm::test::LoadedGame game(
        {.generatedTree = true, .seed = [](bm::test::ScriptedPlatform& p) {
             bm::PlayerStates row;
             row.energy = 5;
             row.maxEnergy = 5;
             p.db.savePlayerStates(row);
             p.db.saveScores(std::vector<int>(56, 1000));
             // Friends on the maps that come and go.
             p.db.saveFriendInfos({{"2001", "Bo", 3}, {"2002", "Cy", 110}, {"2003", "Di", 112}});
         }});
    if (!game.loaded) {
        state.SkipWithError("the game did not load");
        return;
    }
    bm::GlobalState::level = 60;
    game.director().gotoLobbyScene();
    auto* lobby = dynamic_cast<LobbyScene*>(game.director().currentScene().get());
    auto settled = [&] { return lobby->firstLoadingFinished() && !lobby->isLoading(); };
    if (!lobby || !bm::test::stepUntil(game.app(), settled)) {
        state.SkipWithError("the map did not load");
        return;
    }
    // Both windows' images in: maps 1 to 8.
    for (int m : {5, 4}) {
        lobby->mainLayer()->setX(xOnMap(*lobby, m));
        lobby->updateSize();
        if (!bm::test::stepUntil(game.app(), settled) || lobby->currentMapId() != m) {
            state.SkipWithError("the window did not move");
            return;
        }
    }
    int next = 5;
    for (auto _ : state) {
        lobby->mainLayer()->setX(xOnMap(*lobby, next));
        lobby->updateSize();
        if (draw) game.app().step();
        if (lobby->currentMapId() != next || lobby->isLoading()) {
            state.SkipWithError("the window change waited for an image");
            return;
        }
        if (move) next = next == 5 ? 4 : 5;
    }
}

// {1, 1} is the measured frame; the others split it into the rebuild and the drawing.
BENCHMARK(mapWindowChange)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->ArgNames({"draw", "move"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bm::bench::runOverGeneratedTree(argc, argv);
    return 0;
}
