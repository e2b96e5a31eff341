#include <algorithm>

#include "board/Ore.h"
#include "board/Tile.h"
#include "level/GamePlayScene.h"
#include "level/LevelDirector.h"
#include "shell/Helper.h"
#include "shell/LevelHud.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

constexpr double oreDropFallPerMs = 0.525;
constexpr double oreDropFloor = -1000;
constexpr double oreDropRearm = 200;
constexpr int maxComboMultiplier = 5;
constexpr double outOfMovesOfferDelayMs = 1500;

}  // namespace

void GamePlayScene::cascadeStep(double ms) {
    paceOreDropSFX(ms);
    if (!isBoardBusy(ms)) settle();
}

// At most one drop sound per about 381 ms of cascading; the countdown keeps its value between cascades.
void GamePlayScene::paceOreDropSFX(double ms) {
    if (_table->isWatingForOreDropSFX()) return;
    _oreDropSFXCountdown = std::max(oreDropFloor, _oreDropSFXCountdown - oreDropFallPerMs * ms);
    if (_oreDropSFXCountdown > 0) return;
    _table->waitForOreDropSFX();
    _oreDropSFXCountdown = oreDropRearm;
}

bool GamePlayScene::isBoardBusy(double ms) {
    Table& table = *_table;
    bool busy = table.isProcessingBomb();
    // A copy: landings may refill, but the cells stay the same. Every cell moves on, even after one did.
    const auto tiles = table.tiles();
    for (const auto& tile : tiles)
        busy = tile->animateTileObjectFalling(ms) || busy;
    if (busy) return true;
    if (table.performAllTimeBombs()) return true;
    table.retrieveAndMarkAllMatches();
    table.clearAllMatchedMark();
    if (!table.hasAnyPendingMatches()) return false;
    table.performAllPendingMatches();
    table.startResolvingNullTileObjects();
    table.performAllBombs();
    return true;
}

void GamePlayScene::settle() {
    _animatingFalling = false;
    // After a quit the cascade only runs out: no win, no offer, no next move.
    if (_ending) {
        _scoreCombo = 1;
        return;
    }
    if (didWin()) {
        _scoreCombo = 1;
        if (!_geningBomb) {
            // The bonus refills may bring the first excluded colour again.
            Ore::decreaseExcludeOreColoursByOne();
            _geningBomb = true;
        }
        if (_gotObjectiveAnimationCount > 0) {
            _animatingFalling = true;
            return;
        }
        wonStep();
        return;
    }
    if (_usedMoves >= _limitMoves) {
        _scoreCombo = 1;
        if (_gotObjectiveAnimationCount > 0) {
            _animatingFalling = true;
            return;
        }
        if (SoundManager* sound = SoundManager::singleton()) sound->stopBGM();
        LevelDirector* director = LevelDirector::shared();
        if (director && director->levelHud()) director->levelHud()->playHideEverything();
        keepTimer(Helper::delayThenCallback(
            outOfMovesOfferDelayMs, guarded([](GamePlayScene& s, DataTimer&) { s.showOutOfMovesOffer(); })));
        return;
    }
    checkGreatMove();
    _scoreCombo = 1;
    tryToUpdateTableFocus();
}

void GamePlayScene::increaseScore(int points) {
    if (!_table) return;
    _score += points * std::min(_scoreCombo, maxComboMultiplier);
    ++_scoreCombo;
    _ingameUI->updateScore(_score);
}

void GamePlayScene::increaseScoreSingle(int points) {
    _scoreCombo = 1;
    increaseScore(points);
    _scoreCombo = 1;
}

void GamePlayScene::playMatchSFX(int size) {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX(size <= 3 ? "match-3" : "match-4");
}

}  // namespace bm
