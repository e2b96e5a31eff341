// The won road (banner, title float, bonus bombs, cash-in, record) and the out-of-moves offer with its
// purchase and the loss.
#include <algorithm>
#include <cmath>

#include "board/Ore.h"
#include "level/GamePlayScene.h"
#include "level/LevelDirector.h"
#include "player/Player.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/anim/Transitions.h"
#include "runtime/app/Random.h"
#include "runtime/display/Quad.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/Helper.h"
#include "shell/LevelHud.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

// Bonus bombs get the type codes 1 to 4.
constexpr int bonusBombTypes = 4;

void playSound(std::string_view name) {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX(name);
}

// Null when there is no director or it has no HUD, so callers check the result.
LevelHud* levelHud() {
    LevelDirector* director = LevelDirector::shared();
    return director ? director->levelHud() : nullptr;
}

rt::Property yOf(const std::shared_ptr<rt::DisplayObject>& object) {
    return rt::Property::of(object, &rt::DisplayObject::y, &rt::DisplayObject::setY);
}

rt::Property alphaOf(const std::shared_ptr<rt::DisplayObject>& object) {
    return rt::Property::of(object, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha);
}

// The list must not be empty, since size() - 1 would wrap round; both callers return first in that
// case. With 5 items, r = 0.5 gives 2.5 and so index 2. Should r reach 1, the index 5 is cut to 4.
template <typename T>
const T& pickUniformly(const std::vector<T>& items) {
    const double r = rt::Random::shared().next();
    const auto index =
        std::min(items.size() - 1, static_cast<std::size_t>(r * static_cast<double>(items.size())));
    return items[index];
}

}  // namespace

// The wait after n shortenings, never under minBonusDelayMs. scheduleBonus applies the same factor
// and floor one step at a time.
double GamePlayScene::bonusDelay(int n) {
    return std::max(firstBonusDelayMs * std::pow(bonusDelayFactor, n), minBonusDelayMs);
}

// ---- The won road ----

void GamePlayScene::wonStep() {
    // Called by settle when the board comes to rest on a won level. The state goes from 0 (banner
    // due) to 1 (banner and title), 2 (bonus bombs) and 3 (cash-in).
    switch (_wonGameState) {
        case 0:
            if (!_wonObjectiveDialog) showWonObjectiveDialog();
            // Moves on at once, so another settle while the banner is up does not show it again.
            _wonGameState = 1;
            return;
        case 2:
            // Moves can be left here when genBomb found no jewel to turn and set off the bombs
            // instead; the refilled board is then tried again.
            if (_usedMoves < _limitMoves) {
                genBomb();
            } else if (_winTriggerBombCount == 0) {
                // One more round for bombs that the cascades left behind. The count lets it happen
                // once: the next settle goes to the cash-in. If there is nothing to set off, no
                // settle would follow, so the victory starts here.
                _winTriggerBombCount = 1;
                if (!setOffAllBombs()) endGameWithVictoryTween();
            } else {
                _wonGameState = 3;
                // The bonus steps have shortened the delay; the cash-in starts again from the slow
                // pace.
                _genBombDelay = firstBonusDelayMs;
                genScoreFromBomb();
            }
            return;
        default:
            // 1: the banner's timers lead on; 3: the cash-in runs on its own timers.
            return;
    }
}

void GamePlayScene::showWonObjectiveDialog() {
    if (!_table || _ending) return;
    _ingameUI->showWon();
    // Taken before genBomb raises _usedMoves, so it keeps the number of moves used up to the win.
    _usedMovesSnapshot = _usedMoves;
    playSound("ingame-dialog-in");
    auto banner = std::make_shared<WonObjectiveDialog>(_levelType, _subLevelType);
    banner->setScale(_constantTableMaskScale);
    banner->setX(GlobalState::screenWidth / 2);
    banner->setY(belowScreenY(banner->height()));
    _dialogLayer->addChild(banner);
    _wonObjectiveDialog = banner;
    tweenTo(banner, bannerSlideSeconds, rt::Transitions::easeOut)
        ->animate(yOf(banner), GlobalState::screenHeight / 2)
        .setOnComplete(guarded([](GamePlayScene& s) {
            if (!s._wonObjectiveDialog) return;
            s._wonObjectiveDialog->playAnimation();
            playSound("victory");
            // Not skippable: no tap reaches this timer.
            s._freezingWonObjectiveDialogTimer = Helper::delayThenCallback(
                wonBannerHoldMs,
                s.guarded([](GamePlayScene& scene, DataTimer&) { scene.hideWonObjectiveDialog(); }));
            s.keepTimer(s._freezingWonObjectiveDialogTimer);
        }));
    if (SoundManager* sound = SoundManager::singleton()) sound->stopBGM();
    showDialogCover();
    if (LevelHud* hud = levelHud()) hud->playHideEverything();
    // The board stays locked from here on; nothing on the won road unlocks it.
    _swappable = false;
}

void GamePlayScene::hideWonObjectiveDialog() {
    auto banner = _wonObjectiveDialog;
    if (!banner) return;
    // No stop is needed, because this runs from that very timer.
    _freezingWonObjectiveDialogTimer.reset();
    playSound("ingame-dialog-out");
    tweenTo(banner, bannerSlideSeconds, rt::Transitions::easeOut)
        ->animate(yOf(banner), aboveScreenY(banner->height()))
        .setOnComplete(guarded([](GamePlayScene& s) { s.endWonObjectiveDialog(); }));
    fadeOutDialogCover();
}

void GamePlayScene::endWonObjectiveDialog() {
    if (_wonObjectiveDialog) _wonObjectiveDialog->removeFromParent(true);
    _wonObjectiveDialog.reset();
    // The bonus needs unused moves or bombs on the board. With neither, the level goes straight to
    // its victory.
    if (_usedMoves < _limitMoves || _table->hasAnyBombs()) {
        playTitleFloat();
        // Counted from the start of the title's float, not from its end; the two run side by side.
        keepTimer(Helper::delayThenCallback(
            bonusStartMs, guarded([](GamePlayScene& s, DataTimer&) { s.startBonusLoop(); })));
        return;
    }
    endGameWithVictoryTween();
}

void GamePlayScene::playTitleFloat() {
    const double w = GlobalState::screenWidth;
    const double h = GlobalState::screenHeight;
    // A cover of its own in another layer, apart from _dialogCover, whose fade out may still be
    // running.
    auto cover = std::make_shared<rt::Quad>(std::max(w, 1.0), std::max(h, 1.0), GameConfig::alphaColour);
    cover->setAlpha(0);
    _greatMoveLayer->addChild(cover);
    _greatMoveCover = cover;
    if (GameConfig::needGameNameVoice) playSound("game-name");

    auto title = GameAssets::shared().newImage("game-name-float");
    std::shared_ptr<rt::DisplayObject> floating = title;
    if (!title) {
        // The cover still dims and clears on time without the picture.
        floating = std::make_shared<rt::Sprite>();
    } else {
        title->alignPivot();
        title->setScale(_constantTableMaskScale);
    }
    floating->setX(w / 2);
    floating->setY(belowScreenY(floating->height()));
    _greatMoveLayer->addChild(floating);

    tweenTo(cover, titleRiseSeconds, rt::Transitions::easeOut)->animate(alphaOf(cover), dialogCoverAlpha);
    tweenTo(floating, titleRiseSeconds, rt::Transitions::easeOut)
        ->animate(yOf(floating), h / 2)
        .setOnComplete(guarded([floating, cover](GamePlayScene& s) {
            s.tweenTo(floating, titleLeaveSeconds, rt::Transitions::easeIn)
                ->animate(yOf(floating), aboveScreenY(floating->height()))
                .setDelay(titleHoldSeconds)
                .setOnComplete([floating] { floating->removeFromParent(true); });
            // Waits as long as the title does, then clears over its own duration.
            s.tweenTo(cover, titleCoverOutSeconds, rt::Transitions::easeOut)
                ->animate(alphaOf(cover), 0)
                .setDelay(titleHoldSeconds)
                .setOnComplete(s.guarded([cover](GamePlayScene& scene) {
                    cover->removeFromParent(true);
                    // The member may point to a newer cover by now, which must stay.
                    if (scene._greatMoveCover == cover) scene._greatMoveCover.reset();
                }));
        }));
}

void GamePlayScene::startBonusLoop() {
    if (_ending) return;
    // Set before the board moves: in state 1 wonStep ignores a settle, and the road would stop
    // there.
    _wonGameState = 2;
    if (_usedMoves < _limitMoves) {
        genBomb();
        return;
    }
    // Not counted: the settle of this cascade may still set off what it leaves.
    if (!setOffAllBombs()) endGameWithVictoryTween();
}

// True means a cascade has begun and its settle will lead on through wonStep. False means nothing
// moves, so the caller has to carry the level on itself.
bool GamePlayScene::setOffAllBombs() {
    if (!_table->triggerAllBombs()) return false;
    // Same order as in isBoardBusy: the emptied cells are resolved before the bombs go off.
    _table->startResolvingNullTileObjects();
    _table->performAllBombs();
    _animatingFalling = true;
    return true;
}

// Runs the step after the current delay, then shortens the delay for the next one. With a factor
// of 0.9, a wait of 500 ms would be followed by one of 450. A quit before the timer fires cancels
// the step.
void GamePlayScene::scheduleBonus(void (GamePlayScene::*step)()) {
    keepTimer(Helper::delayThenCallback(_genBombDelay, guarded([step](GamePlayScene& s, DataTimer&) {
                                            if (!s._ending) (s.*step)();
                                        })));
    _genBombDelay = std::max(bonusDelayFactor * _genBombDelay, minBonusDelayMs);
}

void GamePlayScene::genBomb() {
    playSound("end-of-level-bonus");
    const auto jewels = _table->getAllNonBombs();
    if (jewels.empty()) {
        if (setOffAllBombs()) return;
        // Nothing to turn and nothing to set off: no settle would come, so the level goes on to its end.
        _wonGameState = 3;
        genScoreFromBomb();
        return;
    }
    const auto& jewel = pickUniformly(jewels);
    // r = 0.74 gives floor(2.96) = 2 and so type 3. The clamp below covers r = 1, which would give
    // 5.
    const int type = 1 + static_cast<int>(std::floor(bonusBombTypes * rt::Random::shared().next()));
    jewel->setBombTypeNeedAnimation(static_cast<BombType>(std::clamp(type, 1, bonusBombTypes)), true);
    // A bonus bomb costs one unused move, which ends the chain. With a limit of 20 and 17 used,
    // three jewels turn, and the third goes on to the set-off.
    ++_usedMoves;
    _ingameUI->updateRemainingMove(_limitMoves - _usedMoves);
    // Scored with the combo at 1, so a bonus point is not multiplied.
    increaseScoreSingle(bonusJewelPoints);
    if (_usedMoves < _limitMoves) {
        scheduleBonus(&GamePlayScene::genBomb);
        return;
    }
    // The moves are used up now, so the settle of this cascade takes wonStep to its last set-off
    // round.
    setOffAllBombs();
}

void GamePlayScene::genScoreFromBomb() {
    // Read anew at each step. A cashed bomb becomes a plain jewel, so the list shrinks until the
    // victory is due.
    const auto bombs = _table->getAllBombs();
    if (bombs.empty()) {
        keepTimer(Helper::delayThenCallback(victoryAfterCashInMs, guarded([](GamePlayScene& s, DataTimer&) {
                                                s.endGameWithVictoryTween();
                                            })));
        return;
    }
    const auto& bomb = pickUniformly(bombs);
    const int type = bombTypeCode(bomb->getBombType());
    bomb->setBombTypeNeedAnimation(BombType::None, true);
    // Worth its type code: a bomb of code 3 brings three times the points of code 1.
    increaseScoreSingle(cashInPointsPerBombType * type);
    scheduleBonus(&GamePlayScene::genScoreFromBomb);
    playSound("end-of-level-bonus");
}

// ---- Out of moves ----

void GamePlayScene::showOutOfMovesOffer() {
    showBuyMoveDialog();
}

void GamePlayScene::showBuyMoveDialog() {
    // One offer at a time, and none once a quit is under way.
    if (!_table || _buyMoveDialog || _ending) return;
    playSound("ingame-dialog-in");
    const std::string type = std::to_string(_levelType);
    // The text depends on the kind of level and on whether the HUD reports closed: for _levelType
    // 2 the key is "failCloseDescription2" or "endGameDesc2".
    const std::string key = (_ingameUI->isClosed() ? "failCloseDescription" : "endGameDesc") + type;
    auto dialog = std::make_shared<BuyMoveDialog>(_numOfBuyMoveTimes, Localizer::getLocalizedStringFor(key));
    dialog->setScale(_constantTableMaskScale);
    dialog->setX(GlobalState::screenWidth / 2);
    dialog->setY(belowScreenY(dialog->height()));
    dialog->setBuyMoveCallback(guarded([](GamePlayScene& s) { s.buyExtraMoves(); }));
    dialog->setDialogClosedCallback(guarded([](GamePlayScene& s) { s.closeBuyMoveDialog(); }));
    _dialogLayer->addChild(dialog);
    _buyMoveDialog = dialog;
    // No hold timer here: the offer stays until a purchase succeeds or it is closed.
    tweenTo(dialog, bannerSlideSeconds, rt::Transitions::easeOut)
        ->animate(yOf(dialog), GlobalState::screenHeight / 2);
    showDialogCover();
    updateHudStates();
    playSound("lose-objective");
}

void GamePlayScene::gotGold() {
    if (!_table || _buyingMove) return;
    if (!_buyMoveDialog) {
        updateHudStates();
        return;
    }
    Player* player = Player::singleton();
    // The one purchase that starts without a tap: gold was bought in the shop that this offer opened.
    // A closed failure dialog only returns to the offer.
    if (_buyMoveDialog->openedGoldShop() && player && player->canBuyMovesWithGold(_numOfBuyMoveTimes)) {
        // Cleared before the purchase, so further gold cannot start a second one from the same
        // shop visit.
        _buyMoveDialog->clearGoldShopVisit();
        // After the purchase-result dialog's close has run to its end, so a refusal opens its own.
        keepTimer(
            Helper::delayThenCallback(0, guarded([](GamePlayScene& s, DataTimer&) { s.buyExtraMoves(); })));
        return;
    }
    _buyMoveDialog->updateHudStates();
}

void GamePlayScene::buyExtraMoves() {
    Player* player = Player::singleton();
    // Checked here again, since the call may come from a tap or from gotGold's timer, and the
    // offer may have closed in between.
    if (!_table || !_buyMoveDialog || _buyingMove || _ending || !player) return;
    if (!player->canBuyMovesWithGold(_numOfBuyMoveTimes)) {
        _buyMoveDialog->updateHudStates();
        return;
    }
    _buyMoveDialog->clearGoldShopVisit();
    if (LevelDirector* director = LevelDirector::shared()) director->showSyncSceneWithAlpha(1);
    // Set before the request, because an answer that came at once would clear it first and leave
    // it stuck. While set, it blocks another purchase and the closing of the offer.
    _buyingMove = true;
    player->buyMoves(level(), _numOfBuyMoveTimes, guarded([](GamePlayScene& s, int moves, ResultCode code) {
                         s.buyMovesSuccess(moves, code);
                     }));
}

// Takes failures as well as successes. The flag and the sync scene are cleared for both before the
// code is looked at.
void GamePlayScene::buyMovesSuccess(int moves, ResultCode code) {
    _buyingMove = false;
    fadeOutDialogCover();
    LevelDirector* director = LevelDirector::shared();
    if (director) director->removeSyncScene();
    if (code != ResultCode::Success) {
        // The offer stays, at the same price; only a new tap on Buy tries again.
        if (director) director->handleFailPurchaseMove();
        return;
    }
    // The count is passed to canBuyMovesWithGold and buyMoves, so it goes up only after a success.
    ++_numOfBuyMoveTimes;
    // With 20 of 20 moves used and 5 bought, the limit becomes 25 and the HUD shows 5.
    _limitMoves += moves;
    _ingameUI->updateRemainingMove(_limitMoves - _usedMoves);
    if (SoundManager* sound = SoundManager::singleton()) sound->playIngameBGM();
    // Must come before updateHudStates, which would otherwise still turn to the offer instead of
    // the level's HUD.
    removeBuyMoveDialog(_buyMoveDialog, false);
    updateHudStates();
    // Play resumes as it does at the end of an ordinary settle.
    tryToUpdateTableFocus();
}

void GamePlayScene::closeBuyMoveDialog() {
    if (_buyingMove || !_buyMoveDialog) return;
    // Recorded at once, while the loss itself waits until the dialog has slid out.
    _record.lostGame(_score, _usedMoves);
    removeBuyMoveDialog(_buyMoveDialog, true);
}

// Taken by value because callers pass _buyMoveDialog itself: a reference would be empty after the
// reset below. The copy in the completion handler then keeps the dialog alive through its slide.
void GamePlayScene::removeBuyMoveDialog(std::shared_ptr<BuyMoveDialog> dialog, bool lost) {
    _buyMoveDialog.reset();
    dialog->setBuyMoveCallback(nullptr);
    dialog->setDialogClosedCallback(nullptr);
    // Its Buy would still open the gold shop, over a level that goes on or is lost.
    dialog->setTouchable(false);
    playSound("ingame-dialog-out");
    tweenTo(dialog, bannerSlideSeconds, rt::Transitions::easeOut)
        ->animate(yOf(dialog), belowScreenY(dialog->height()))
        .setOnComplete(guarded([dialog, lost](GamePlayScene& s) {
            dialog->removeFromParent(true);
            if (lost) s.loseTheGame();
        }));
}

void GamePlayScene::updateHudStates() {
    // An open offer takes the update for itself; otherwise the level's HUD shows just the option
    // button.
    if (_buyMoveDialog) {
        _buyMoveDialog->updateHudStates();
        return;
    }
    if (LevelDirector* director = LevelDirector::shared()) director->playShowOnlyOptionButtonTransition();
}

}  // namespace bm
