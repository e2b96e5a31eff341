#pragma once

#include <functional>
#include <utility>

#include "player/ResultCode.h"

namespace bm {

class Player;

// One attempt at one level: the permission to start, which spends one energy, and the outcome.
class GameRecord {
  public:
    using StartCallback = std::function<void(ResultCode)>;

    // `player` outlives the record (the profile lives for the whole process).
    GameRecord(Player& player, int level);

    int getLevel() const { return _level; }

    void setStartGameInfoCallback(StartCallback callback) { _startGameInfoCallback = std::move(callback); }
    // Spends one energy and tells the callback Success before returning. At 0 energy the start is
    // refused: the callback is told Refused and nothing is spent.
    void requestEnergyForStartOneGame();

    // Stores the score for the level (a new best or the first score of the next stage) and gives back
    // the energy this attempt spent, once. The number of moves is not used.
    void wonGameWithScoreAndMove(int score, int moves);
    // Records nothing and sends nothing.
    void lostGame(int score, int moves);
    // A level that could not be set up: gives back the energy this attempt spent, once; records nothing.
    void cancelStart();

  private:
    Player& _player;
    int _level;
    StartCallback _startGameInfoCallback;
    bool _spentEnergy = false;  // this attempt holds one spent energy not yet given back
};

}  // namespace bm
