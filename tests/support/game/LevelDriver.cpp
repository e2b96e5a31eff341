/*
 * Runs a level of the real game by stepping frames and watching state. Starting a level loads the
 * scripted draws and the seed into the shared random generator and then sends the director to it,
 * while the waiting methods step the application until the scene, the board or a result dialog
 * shows what they look for. Whatever is asked about the level is read afresh from the director's
 * current scene and dialog, so nothing here goes stale when a scene is replaced. A caller normally
 * waits for play, swaps, then waits for rest.
 */
#include "support/game/LevelDriver.h"

#include <fstream>
#include <utility>

#include "board/Table.h"
#include "board/TileObject.h"
#include "level/TutorialDialog.h"
#include "meta/LobbyScene.h"
#include "meta/LoseGameDialog.h"
#include "meta/WonGameDialog.h"
#include "player/Player.h"
#include "runtime/app/Random.h"
#include "shell/GameAssets.h"
#include "support/game/BoardPicture.h"

namespace bm::test {

using nlohmann::json;

LevelDriver::LevelDriver(json level, Options options)
    : _game(std::move(options.setup)),
      _level(options.level),
      _draws(std::move(options.draws)),
      _seed(options.seed) {
    // After a failed start-up the driver still exists: scene() is null and ending() is None, so
    // the counts read 0 and the picture is empty.
    if (!_game.loaded) return;
    app().setDrawing(options.drawn);
    // The object has to be in place before startLevel(), which gives the director nothing but the
    // level number.
    GameAssets::shared().setJsonObjectForTests("level-" + std::to_string(_level),
                                               std::make_shared<const json>(std::move(level)));
    if (options.beforeStart) options.beforeStart(_game);
    startLevel();
}

std::unique_ptr<LevelDriver> LevelDriver::fromFile(const std::filesystem::path& file, Options options) {
    // Parsing is told not to throw, so a missing or malformed file gives a discarded JSON value,
    // which is passed on as the level.
    std::ifstream in(file);
    return std::make_unique<LevelDriver>(json::parse(in, nullptr, false), std::move(options));
}

GamePlayScene* LevelDriver::scene() const {
    if (!_game.loaded) return nullptr;
    return dynamic_cast<GamePlayScene*>(director().currentScene().get());
}

const std::shared_ptr<Table>& LevelDriver::table() const {
    // The function returns a reference, so the empty pointer must outlive the call.
    static const std::shared_ptr<Table> none;
    return scene() ? scene()->table() : none;
}

void LevelDriver::playAgain() {
    if (!_game.loaded) return;
    // The result dialog's slide-away goes to the map: a level started under it would be left at once.
    if (ending() != Ending::None) leaveToMap();
    startLevel();
}

bool LevelDriver::leaveToMap() {
    if (!_game.loaded) return false;
    if (auto dialog = director().currentDialog(); dialog && dialog->closeButton()) {
        rt::Event close(rt::Event::TRIGGERED, true);
        dialog->closeButton()->dispatchEvent(close);
    }
    // Both conditions count, since the dialog can still be in front when the scene behind it is
    // already the map. The test is run again after the stepping to tell arrival from a time-out.
    const auto atMap = [this] {
        return !director().currentDialog() &&
               dynamic_cast<const LobbyScene*>(director().currentScene().get());
    };
    stepUntil(app(), atMap);
    return atMap();
}

// Clearing comes first so that draws left over from an earlier attempt cannot leak into this one.
// Setting _seedAtPlay arms the second seeding, which runUntilPlayable() carries out.
void LevelDriver::startLevel() {
    rt::Random::shared().clearScript();
    rt::Random::shared().seed(_seed);
    rt::Random::shared().script(_draws);
    _seedAtPlay = _seed;
    director().goToGamePlayLevel(_level);
}

void LevelDriver::restart(int level, std::uint64_t seed) {
    if (!_game.loaded) return;
    // From the map with no dialog there is nothing to leave, so the wait is skipped.
    if (director().currentDialog() || scene()) leaveToMap();
    _level = level;
    _seed = seed;
    Player::singleton()->gotEnergyFromWonGame(1);
    startLevel();
    // Out of the map, the level scene comes up after the loading screen.
    stepUntil(app(), [this] { return scene() != nullptr; });
}

void LevelDriver::step(int frames) {
    app().steps(frames);
}

bool LevelDriver::runUntilRevealed() {
    stepUntil(app(), [this] { return !scene() || ending() != Ending::None || scene()->revealed(); });
    return scene() && scene()->revealed();
}

// `limit` counts the frames after the reveal; the wait for the reveal has its own time-out. State
// is checked before each step, so a board that is already playable costs no frame.
bool LevelDriver::runUntilPlayable(int limit) {
    runUntilRevealed();
    const TutorialDialog* pressed = nullptr;
    for (int i = 0; i < limit; ++i) {
        if (!scene() || ending() != Ending::None) return false;
        if (scene()->swappable() && !scene()->animatingFalling()) {
            // The exchange empties _seedAtPlay, so the generator is seeded here once per start.
            // Later calls between moves leave the sequence of refills running.
            if (_seedAtPlay) rt::Random::shared().seed(*std::exchange(_seedAtPlay, std::nullopt));
            return true;
        }
        // A lesson is closed once, as a player presses Play!.
        const auto& lesson = scene()->tutorialDialog();
        // A pressed lesson may stay in place for some frames, so its address is remembered and the
        // same dialog is not pressed twice.
        if (lesson && lesson.get() != pressed && lesson->playButton()) {
            pressed = lesson.get();
            rt::Event play(rt::Event::TRIGGERED, true);
            lesson->playButton()->dispatchEvent(play);
        }
        step();
    }
    return false;
}

bool LevelDriver::swap(int r1, int c1, int r2, int c2) {
    const auto& board = table();
    // A board implies a scene, because table() is empty without one; that makes the second test
    // safe to evaluate.
    if (!board || !scene()->swappable()) return false;
    auto from = board->getTileAtRowColumn(r1, c1);
    auto to = board->getTileAtRowColumn(r2, c2);
    if (!from || !to || !from->isPhysicalAdjacentTile(*to) || !from->canBeSelected() || !to->canBeSelected())
        return false;
    auto a = from->getTileObject(), b = to->getTileObject();
    if (!a || !b || !a->isSwappable() || !b->isSwappable()) return false;
    scene()->swapBetweenTiles(from, to);
    return true;
}

// The step comes before the check, so success is at least 1 and 0 is free to mean that the limit
// ran out. A level that ended also returns its frame count, so ask ending() which it was.
int LevelDriver::runUntilRest(int limit) {
    for (int i = 1; i <= limit; ++i) {
        step();
        if (!scene() || ending() != Ending::None) return i;
        if (!scene()->animatingFalling() && scene()->swappable()) return i;
    }
    return 0;
}

int LevelDriver::movesLeft() const {
    return scene() ? scene()->ingameUI()->remainingMoves() : 0;
}

int LevelDriver::score() const {
    return scene() ? scene()->score() : 0;
}

std::string LevelDriver::counter() const {
    return scene() ? scene()->ingameUI()->getObjectiveCountString() : "";
}

LevelDriver::Ending LevelDriver::ending() const {
    if (!_game.loaded) return Ending::None;
    // With no dialog the pointer is null, both casts give null and the answer is None, as it is
    // for a dialog of another kind.
    const auto* dialog = director().currentDialog().get();
    if (dynamic_cast<const WonGameDialog*>(dialog)) return Ending::Won;
    if (dynamic_cast<const LoseGameDialog*>(dialog)) return Ending::Lost;
    return Ending::None;
}

std::vector<std::string> LevelDriver::picture() const {
    std::vector<std::string> rows;
    const auto& board = table();
    if (!board) return rows;
    // Row 0 is the bottom of the board, so a board of 9 rows is written from row 8 down to 0.
    for (int r = board->getNumberOfRows() - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < board->getNumberOfColumns(); ++c) {
            if (c > 0) line += ' ';
            auto tile = board->getTileAtRowColumn(r, c);
            line += tile ? BoardPicture::token(*tile) : "#";
        }
        rows.push_back(line);
    }
    return rows;
}

}  // namespace bm::test
