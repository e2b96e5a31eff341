// Before every move: fire and lightning spread, the best swap is found (or the board shuffled) and kept for
// the idle hint; the first swap found hands over to the objective banner.
#include <numbers>

#include "level/GamePlayScene.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/anim/Transitions.h"
#include "runtime/core/Log.h"
#include "shell/GlobalState.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

// Prepares the board between two moves and decides whether the player may swap.
// checkForPossibleMoves is the centre: it lets pending fire and lightning spread, looks for the
// best swap, and then opens input, shows the objective banner the first time, or shuffles when
// there is no swap. A successful shuffle comes back to the same method. The swap it finds is kept
// in _biggestMove, from which the countdown later starts the idle hint.
constexpr double offScreenShare = 0.6;

rt::Property propertyOf(const std::shared_ptr<rt::DisplayObject>& object,
                        double (rt::DisplayObject::*get)() const, void (rt::DisplayObject::*set)(double)) {
    return rt::Property::of(object, get, set);
}

// The label's turns after its arrival: +15, 0, -15, 0 degrees.
constexpr std::array<double, 4> shuffleTurns{1, 0, -1, 0};

}  // namespace

void GamePlayScene::checkForPossibleMoves() {
    if (!_table || _animatingFalling || _shuffling || _ending) return;
    // Play starts from the reveal's end; a settle before it only leaves the board at rest.
    if (!_revealed || (!_startedTheGame && _table->alpha() < 1)) return;
    // Spreading comes before the search because it changes the board: a swap found earlier might
    // no longer be possible. Both calls use up their request, so coming here again after a shuffle
    // does not spread twice.
    spreadFire();
    spreadLightning();
    _biggestMove = _table->getBiggestMoves();
    if (!_biggestMove) {
        startShuffle();
        return;
    }
    // Armed again after each successful search, which allows one hint for each swap found.
    _smallHintCountdown = hintCountdownMs;
    if (!_startedTheGame) {
        // Set before the banner opens, so the next call goes past this branch and can give input.
        _startedTheGame = true;
        showObjectiveDialog();
        return;
    }
    _table->clearNewBombFlags();
    // Under the objective banner or the lesson, their own end gives input.
    if (_objectiveDialog || _tutorialDialog) return;
    _swappable = true;
}

// Spreads once for each request; destroyedFire withdraws the request, so destroying fire spares
// the player the spread. The counter goes back only if the number of fires really rose.
void GamePlayScene::spreadFire() {
    if (!_gonnaSpreadFire) return;
    _gonnaSpreadFire = false;
    if (!_table->anyFireLeft()) return;
    const int before = _table->getNumberOfFires();
    // A fire that only turned blue reports no success and leaves the counter.
    if (_table->increaseFire() && _table->getNumberOfFires() > before) _ingameUI->backwardProgress();
}

// Works as spreadFire does, with a number as the request: anything from 1 up causes one spread and
// is then set to 0.
void GamePlayScene::spreadLightning() {
    if (_gonnaSpreadLightning < 1) return;
    _gonnaSpreadLightning = 0;
    if (!_table->anyLightningLeft()) return;
    const int before = _table->getNumberOfLightnings();
    if (_table->increaseLightning() && _table->getNumberOfLightnings() > before)
        _ingameUI->backwardProgress();
}

void GamePlayScene::startShuffle() {
    _shuffling = true;
    // _shuffling is already true here and holds off checkForPossibleMoves until doneShuffling
    // clears it.
    ++_shuffleCount;
    _table->gatherTileObjectsForShufflingWithCallback(
        guarded([](GamePlayScene& s, bool hasMove) { s.doneShuffling(hasMove); }));
    showShuffleLabel();
}

void GamePlayScene::doneShuffling(bool hasMove) {
    // Cleared before anything else, as checkForPossibleMoves would otherwise return at once and
    // never give input back.
    _shuffling = false;
    if (_ending) return;
    if (hasMove) {
        checkForPossibleMoves();
        return;
    }
    // Waiting on would leave the level without input for ever.
    rt::log().error("level {}: the board has no move and no shuffle gives it one; the level is lost",
                    level());
    // The result is recorded before loseTheGame starts the ending.
    _record.lostGame(_score, _usedMoves);
    loseTheGame();
}

// ---- The "SHUFFLE!" label ----

void GamePlayScene::showShuffleLabel() {
    if (_shuffleLabel) _shuffleLabel->removeFromParent(true);
    const double w = shuffleLabelWidthShare * GlobalState::screenWidth;
    const double h = shuffleLabelHeightShare * GlobalState::screenHeight;
    auto label = std::make_shared<UIText>(w, h, "SHUFFLE!", "shuffle");
    label->setPivotX(w / 2);
    label->setPivotY(h / 2);
    label->setScale(_constantTableMaskScale);
    const double scaledWidth = w * _constantTableMaskScale;
    // The pivot is the label's centre, so 0.6 of its width puts all of it outside. On a screen
    // 1000 wide a 400-wide label starts at 1240 with its left edge at 1040; it later leaves to
    // -240 with its right edge at -40.
    label->setX(GlobalState::screenWidth + offScreenShare * scaledWidth);
    label->setY(_constantTableMaskY + _constantTableMaskHeight / 2);
    _greatMoveLayer->addChild(label);
    _shuffleLabel = label;
    tweenTo(label, shuffleLabelInSeconds, rt::Transitions::easeOut)
        ->animate(propertyOf(label, &rt::DisplayObject::x, &rt::DisplayObject::setX),
                  _constantTableMaskX + _constantTableMaskWidth / 2)
        .setOnComplete(guarded([](GamePlayScene& s) { s.turnShuffleLabel(0); }));
}

// Each finished turn calls the next step. Steps 0 to 3 take their angle from shuffleTurns, and
// step 4, the array's size, sends the label out to the left while it fades.
void GamePlayScene::turnShuffleLabel(std::size_t step) {
    auto label = _shuffleLabel;
    if (!label) return;
    if (step == shuffleTurns.size()) {
        const double scaledWidth = label->width();
        tweenTo(label, shuffleLabelOutSeconds, rt::Transitions::easeIn)
            ->animate(propertyOf(label, &rt::DisplayObject::x, &rt::DisplayObject::setX),
                      -offScreenShare * scaledWidth)
            .animate(propertyOf(label, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha), 0)
            .setOnComplete(guarded([weak = std::weak_ptr<UIText>(label)](GamePlayScene& s) {
                auto gone = weak.lock();
                // A newer shuffle may have put its own label here in the meantime; the old one's
                // end must not clear that.
                if (!gone || gone != s._shuffleLabel) return;
                gone->removeFromParent(true);
                s._shuffleLabel.reset();
            }));
        return;
    }
    if (step == 0)
        if (SoundManager* sound = SoundManager::singleton()) sound->playSFX("shuffling");
    // The table holds factors of the turn angle, converted here to radians: 15 degrees become
    // about 0.262.
    const double angle = shuffleTurns[step] * shuffleLabelTurnDegrees * std::numbers::pi / 180;
    tweenTo(label, shuffleLabelTurnSeconds, rt::Transitions::easeOut)
        ->animate(propertyOf(label, &rt::DisplayObject::rotation, &rt::DisplayObject::setRotation), angle)
        .setOnComplete(guarded([step](GamePlayScene& s) { s.turnShuffleLabel(step + 1); }));
}

// ---- The idle hint ----

std::array<TileObject::Heading, 2> GamePlayScene::hintHeadings(const Tile& first, const Tile& second) {
    using Heading = TileObject::Heading;
    // Two cells in one row swap sideways, and each piece leans towards the other: for columns 4
    // and 3 the first heads left and the second right.
    if (first.getRow() == second.getRow()) {
        const bool firstHigher = first.getColumn() > second.getColumn();
        return firstHigher ? std::array{Heading::Left, Heading::Right}
                           : std::array{Heading::Right, Heading::Left};
    }
    // Rows grow upwards on the board, so for rows 5 and 4 the first piece heads down and the
    // second up.
    const bool firstHigher = first.getRow() > second.getRow();
    return firstHigher ? std::array{Heading::Down, Heading::Up} : std::array{Heading::Up, Heading::Down};
}

// Counts only while the board takes swaps: dialogs, cascades and focus moves do not count.
void GamePlayScene::runHintCountdown(double ms) {
    if (!_biggestMove || !_swappable || _smallHintCountdown <= 0) return;
    _smallHintCountdown -= ms;
    if (_smallHintCountdown > 0) return;
    // A negative value marks the hint as given, so later frames stop at the first test. With 40 ms
    // left, a frame of 50 ms reaches -10 and starts the hint.
    _smallHintCountdown = -1;
    startHint();
}

// Needs _biggestMove to be set, which runHintCountdown has tested. The two pieces to be swapped
// lean towards each other; the remaining highlighted pieces hint without a heading.
void GamePlayScene::startHint() {
    const auto& move = _biggestMove->move;
    if (move.size() != 2 || !move[0] || !move[1]) return;
    const auto headings = hintHeadings(*move[0], *move[1]);
    for (const auto& cell : _biggestMove->highlight) {
        auto piece = cell ? cell->getTileObject() : nullptr;
        if (!piece) continue;
        if (cell == move[0])
            piece->startHinting(headings[0]);
        else if (cell == move[1])
            piece->startHinting(headings[1]);
        else
            piece->startHinting(std::nullopt);
    }
}

}  // namespace bm
