/*
 * Runs one level attempt against the player: a granted start raises a flag, and a win or a
 * cancelled start gives the energy back and lowers it.
 */
#include "player/GameRecord.h"

#include "player/Player.h"
#include "player/PlayerScoresHolder.h"
#include "runtime/core/Log.h"

namespace bm {

GameRecord::GameRecord(Player& player, int level) : _player(player), _level(level) {}

void GameRecord::requestEnergyForStartOneGame() {
    const bool granted = _player.spentEnergy();
    // A refused repeat must not erase an earlier grant, whose energy is still owed.
    _spentEnergy = _spentEnergy || granted;
    if (!granted) rt::log().info("level {}: start refused, no energy left", _level);
    if (_startGameInfoCallback) _startGameInfoCallback(granted ? ResultCode::Success : ResultCode::Refused);
}

void GameRecord::wonGameWithScoreAndMove(int score, int /*moves*/) {
    if (auto scores = _player.getScoresHolder()) scores->saveScoreForStage(score, _level);
    // Only an energy this attempt spent comes back, and only once.
    if (!_spentEnergy) {
        rt::log().warn("level {}: won without a granted start; no energy is given back", _level);
        return;
    }
    cancelStart();
}

void GameRecord::lostGame(int /*score*/, int /*moves*/) {}

void GameRecord::cancelStart() {
    if (!_spentEnergy) return;
    // Lowered first, so a second call returns early. With 3 energy left the player is then passed
    // the new total, 4.
    _spentEnergy = false;
    _player.gotEnergyFromWonGame(_player.energy() + 1);
}

}  // namespace bm
