#pragma once

#include <string>

#include "runtime/display/Sprite.h"

namespace bm {

// The in-level panel: the level's goal, the moves left, the score and the objective counter that the
// scene moves and the out-of-moves offer and the lost dialog read.
class IngameUI : public rt::Sprite {
  public:
    explicit IngameUI(int level);

    void setLevelType(int levelType, int colour = -1);
    void updateRemainingMove(int moves);
    void updateScore(int score);
    void setMaxProgress(int goal, bool countsUp);
    void forwardProgress();
    void backwardProgress();
    void updateProgressInstantly(int value);
    // The goal is one step away or reached.
    bool isClosed() const;
    // The counter's text as shown: "3/5" counting up, "2" counting down.
    std::string getObjectiveCountString() const;
    void startAnimations() {}

    int level() const { return _level; }
    int levelType() const { return _levelType; }
    int subLevelType() const { return _subLevelType; }
    int remainingMoves() const { return _remainingMoves; }
    int score() const { return _score; }
    int progress() const { return _progress; }
    int maxProgress() const { return _maxProgress; }
    bool countsUp() const { return _countsUp; }

  private:
    int _level;
    int _levelType = 0;
    int _subLevelType = 0;
    int _remainingMoves = 0;
    int _score = 0;
    int _progress = 0;
    int _maxProgress = 0;
    bool _countsUp = true;
};

}  // namespace bm
