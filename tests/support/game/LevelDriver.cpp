#include "support/game/LevelDriver.h"

#include <fstream>
#include <utility>

#include "board/Table.h"
#include "board/TileObject.h"
#include "level/TutorialDialog.h"
#include "meta/LoseGameDialog.h"
#include "meta/WonGameDialog.h"
#include "player/Player.h"
#include "runtime/app/Random.h"
#include "shell/GameAssets.h"
#include "support/game/BoardPicture.h"

namespace bm::test {

using nlohmann::json;

LevelDriver::LevelDriver(json level, Options options)
    : _game(std::move(options.setup)), _level(options.level), _seedAtPlay(options.seed) {
    if (!_game.loaded) return;
    GameAssets::shared().setJsonObjectForTests("level-" + std::to_string(_level),
                                               std::make_shared<const json>(std::move(level)));
    if (options.beforeStart) options.beforeStart(_game);
    rt::Random::shared().clearScript();
    rt::Random::shared().seed(options.seed);
    rt::Random::shared().script(options.draws);
    director().goToGamePlayLevel(_level);
}

std::unique_ptr<LevelDriver> LevelDriver::fromFile(const std::filesystem::path& file, Options options) {
    std::ifstream in(file);
    return std::make_unique<LevelDriver>(json::parse(in, nullptr, false), std::move(options));
}

GamePlayScene* LevelDriver::scene() const {
    if (!_game.loaded) return nullptr;
    return dynamic_cast<GamePlayScene*>(director().currentScene().get());
}

const std::shared_ptr<Table>& LevelDriver::table() const {
    static const std::shared_ptr<Table> none;
    return scene() ? scene()->table() : none;
}

void LevelDriver::restart(int level, std::uint64_t seed) {
    if (!_game.loaded) return;
    // The last ending's dialog is closed as a player closes it, back to the map, before the next start.
    for (int i = 0; i < 600 && (director().currentDialog() || scene()); ++i) {
        const auto& dialog = director().currentDialog();
        if (auto close = dialog ? dialog->closeButton() : nullptr; close && i % 30 == 0) {
            rt::Event closed(rt::Event::TRIGGERED, true);
            close->dispatchEvent(closed);
        }
        step();
    }
    _level = level;
    _seedAtPlay = seed;
    Player::singleton()->gotEnergyFromWonGame(1);
    rt::Random::shared().clearScript();
    rt::Random::shared().seed(seed);
    director().goToGamePlayLevel(level);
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

bool LevelDriver::runUntilPlayable(int limit) {
    runUntilRevealed();
    const TutorialDialog* pressed = nullptr;
    for (int i = 0; i < limit; ++i) {
        if (!scene() || ending() != Ending::None) return false;
        if (scene()->swappable() && !scene()->animatingFalling()) {
            if (_seedAtPlay) rt::Random::shared().seed(*std::exchange(_seedAtPlay, std::nullopt));
            return true;
        }
        // A lesson is closed once, as a player presses Play!.
        const auto& lesson = scene()->tutorialDialog();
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
    const auto* dialog = director().currentDialog().get();
    if (dynamic_cast<const WonGameDialog*>(dialog)) return Ending::Won;
    if (dynamic_cast<const LoseGameDialog*>(dialog)) return Ending::Lost;
    return Ending::None;
}

std::vector<std::string> LevelDriver::picture() const {
    std::vector<std::string> rows;
    const auto& board = table();
    if (!board) return rows;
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
