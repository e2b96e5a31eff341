/*
 * Keeps the panel's figures and one objective counter that runs up to a goal or down to zero. The
 * progress methods branch on the direction that setMaxProgress stores, so it has to run before
 * them.
 */
#include "level/IngameUI.h"

#include <algorithm>
#include <cstdlib>

namespace bm {

IngameUI::IngameUI(int level) : _level(level) {}

void IngameUI::setLevelType(int levelType, int colour) {
    _levelType = levelType;
    _subLevelType = colour;
}

void IngameUI::updateRemainingMove(int moves) {
    _remainingMoves = moves;
}

void IngameUI::updateScore(int score) {
    _score = score;
}

void IngameUI::setMaxProgress(int goal, bool countsUp) {
    _maxProgress = goal;
    _countsUp = countsUp;
    // Counting down starts at the full goal; counting up leaves _progress as it was.
    if (!countsUp) _progress = goal;
}

void IngameUI::forwardProgress() {
    _progress = _countsUp ? std::min(_progress + 1, _maxProgress) : std::max(_progress - 1, 0);
}

void IngameUI::backwardProgress() {
    // Counting down it may pass the starting goal: fire and lightning can grow.
    _progress = _countsUp ? std::max(_progress - 1, 0) : _progress + 1;
}

void IngameUI::updateProgressInstantly(int value) {
    _progress = _countsUp ? std::min(value, _maxProgress) : std::max(value, 0);
}

// With a goal of 5, 4 is closed counting up; counting down, 1 left is.
bool IngameUI::isClosed() const {
    return _countsUp ? std::abs(_progress - _maxProgress) <= 1 : _progress <= 1;
}

std::string IngameUI::getObjectiveCountString() const {
    if (!_countsUp) return std::to_string(_progress);
    return std::to_string(_progress) + "/" + std::to_string(_maxProgress);
}

}  // namespace bm
