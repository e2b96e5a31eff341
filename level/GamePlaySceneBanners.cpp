// The objective and quit banners, the dialog cover behind them and the tutorial dialog's way in and out.
#include <algorithm>

#include "level/GamePlayScene.h"
#include "level/LevelDirector.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/anim/Transitions.h"
#include "runtime/core/Log.h"
#include "runtime/display/Quad.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/Helper.h"
#include "shell/LevelHud.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

// More than half, so an object placed by its middle clears the screen edge by a tenth of its
// height.
constexpr double offScreenShare = 0.6;
constexpr int firstTutorialLevel = 1;
// The hint of the best move shows on the first frame after the lesson of level 1.
constexpr double hintRightAwayMs = 1;

void playSound(std::string_view name) {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX(name);
}

rt::Property yOf(const std::shared_ptr<rt::DisplayObject>& object) {
    return rt::Property::of(object, &rt::DisplayObject::y, &rt::DisplayObject::setY);
}

// A handler that does nothing once the scene is gone or disposed.
template <typename F>
auto whileLive(GamePlayScene& scene, F f) {
    // The handler holds the scene weakly, so a waiting tween or timer does not keep it alive. The
    // scene must already be owned by a shared_ptr here: otherwise the weak pointer is empty and
    // the handler does nothing.
    std::weak_ptr<rt::DisplayObject> weak = scene.weak_from_this();
    return [weak, f = std::move(f)](auto&&... args) {
        auto self = weak.lock();
        if (!self || self->isDisposed()) return;
        // weak_from_this gives the base type; the cast back holds because the pointer was taken
        // from a GamePlayScene.
        f(static_cast<GamePlayScene&>(*self), std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

// The start of a slide in from below. On a screen 1000 high, an object 200 high starts at 1000 +
// 0.6 * 200 = 1120.
double GamePlayScene::belowScreenY(double height) {
    return GlobalState::screenHeight + offScreenShare * height;
}

// The end of a slide out at the top: an object 200 high goes to -120.
double GamePlayScene::aboveScreenY(double height) {
    return -offScreenShare * height;
}

// ---- Objective banner ----

void GamePlayScene::showObjectiveDialog() {
    if (!_table || _objectiveDialog || _ending) return;
    playSound("ingame-dialog-in");
    auto banner = std::make_shared<ObjectiveDialog>(_levelType, _subLevelType);
    banner->setScale(_constantTableMaskScale);
    banner->setX(GlobalState::screenWidth / 2);
    // Placed below the screen before it joins the layer, so it is not drawn at its resting place
    // first.
    banner->setY(belowScreenY(banner->height()));
    _dialogLayer->addChild(banner);
    _objectiveDialog = banner;
    tweenTo(banner, bannerSlideSeconds, rt::Transitions::easeOut)
        ->animate(yOf(banner), GlobalState::screenHeight / 2)
        .setOnComplete(whileLive(*this, [](GamePlayScene& s) {
            playSound("level-intro-" + std::to_string(s._levelType));
            // The hold is counted from the banner's arrival. Until then the timer is null, so
            // hideObjectiveDialog returns early and a skip during the slide in does nothing.
            s._freezingObjectiveDialogTimer = Helper::delayThenCallback(
                bannerHoldMs, whileLive(s, [](GamePlayScene& scene, DataTimer& timer) {
                    scene.hideObjectiveDialog(&timer);
                }));
            s.keepTimer(s._freezingObjectiveDialogTimer);
        }));
    showDialogCover();
}

// Reached from the hold timer and from skipHoldingBanner; the argument is not used.
void GamePlayScene::hideObjectiveDialog(const DataTimer*) {
    auto banner = _objectiveDialog;
    // The timer doubles as the mark that the banner is holding. Clearing it below makes a second
    // call return here, so the slide out and its sound start once.
    if (!_freezingObjectiveDialogTimer || !banner) return;
    _freezingObjectiveDialogTimer->stop();
    _freezingObjectiveDialogTimer.reset();
    playSound("ingame-dialog-out");
    tweenTo(banner, bannerSlideSeconds, rt::Transitions::easeOut)
        ->animate(yOf(banner), aboveScreenY(banner->height()))
        .setOnComplete(whileLive(*this, [](GamePlayScene& s) { s.endObjectiveDialog(); }));
    // A quit meanwhile keeps the cover and the HUD as its own banner left them.
    if (_ending) return;
    fadeOutDialogCover();
    // With a tutorial the HUD waits: closeTutorialDialog updates it once the lesson is closed.
    if (!TutorialDialog::hasTutorial(level())) updateHudStates();
}

void GamePlayScene::endObjectiveDialog() {
    if (_objectiveDialog) _objectiveDialog->removeFromParent(true);
    _objectiveDialog.reset();
    // The banner is removed even after a quit, but play must not open then.
    if (_ending) return;
    // With a tutorial, the board stays locked until removeTutorialDialog and the music waits for
    // closeTutorialDialog. Without one, both happen below.
    if (TutorialDialog::hasTutorial(level())) {
        showTutorialDialog();
        return;
    }
    _swappable = true;
    _ingameUI->startAnimations();
    if (SoundManager* sound = SoundManager::singleton()) sound->playIngameBGM();
}

// ---- Quit ----

void GamePlayScene::exitGame() {
    _exited = true;
    LevelDirector* director = LevelDirector::shared();
    if (director && director->levelHud()) director->levelHud()->playHideEverything();
    // A quit records -1 for both values, where closeBuyMoveDialog passes the score and the moves
    // used.
    _record.lostGame(-1, -1);
    showEndGameDialog(Localizer::getLocalizedStringFor("You pressed the exit button"));
    if (SoundManager* sound = SoundManager::singleton()) sound->stopBGM();
    _swappable = false;
}

void GamePlayScene::showEndGameDialog(std::string text) {
    // Before the board exists the level goes on and starts as usual; an ending under way is the only one.
    if (!_table || _endGameDialog || _ending) return;
    // Set before the banner moves. From here on settle gives no win, offer or next move, and an
    // objective banner or tutorial still on its way out no longer unlocks the board.
    _ending = true;
    playSound("ingame-dialog-in");
    showDialogCover();
    auto banner = std::make_shared<EndGameDialog>(std::move(text));
    banner->setScale(_constantTableMaskScale);
    banner->setX(GlobalState::screenWidth / 2);
    banner->setY(belowScreenY(banner->height()));
    _dialogLayer->addChild(banner);
    _endGameDialog = banner;
    tweenTo(banner, bannerSlideSeconds, rt::Transitions::easeOut)
        ->animate(yOf(banner), GlobalState::screenHeight / 2)
        .setOnComplete(whileLive(*this, [](GamePlayScene& s) {
            playSound("lose-objective");
            // As with the objective banner, this timer exists only while the banner rests in the
            // middle, which is what makes it skippable.
            s._freezingEndGameDialogTimer = Helper::delayThenCallback(
                bannerHoldMs, whileLive(s, [](GamePlayScene& scene, DataTimer& timer) {
                    scene.hideEndGameDialog(&timer);
                }));
            s.keepTimer(s._freezingEndGameDialogTimer);
        }));
}

void GamePlayScene::hideEndGameDialog(const DataTimer*) {
    auto banner = _endGameDialog;
    if (!_freezingEndGameDialogTimer || !banner) return;
    _freezingEndGameDialogTimer->stop();
    _freezingEndGameDialogTimer.reset();
    playSound("ingame-dialog-out");
    // The cover stays: the lost dialog's closing fades it.
    tweenTo(banner, bannerSlideSeconds, rt::Transitions::easeOut)
        ->animate(yOf(banner), aboveScreenY(banner->height()))
        .setOnComplete(whileLive(*this, [](GamePlayScene& s) {
            if (s._endGameDialog) s._endGameDialog->removeFromParent(true);
            s._endGameDialog.reset();
            // The loss follows the slide out, whether the hold ran to its end or was skipped.
            s.loseTheGame();
        }));
}

// Returns true if it sent a banner away, false if none is holding, also while one is still
// sliding. If both timers run, the first call dismisses the objective banner and the next one the
// quit banner.
bool GamePlayScene::skipHoldingBanner() {
    if (_freezingObjectiveDialogTimer) {
        hideObjectiveDialog();
        return true;
    }
    if (_freezingEndGameDialogTimer) {
        hideEndGameDialog();
        return true;
    }
    return false;
}

// ---- Dialog cover ----

void GamePlayScene::setDialogCover(std::shared_ptr<rt::DisplayObject> cover) {
    // The old cover leaves before the new one is stored, so the layer holds one at most. Passing
    // null just clears it.
    if (_dialogCover) _dialogCover->removeFromParent(true);
    _dialogCover = std::move(cover);
    if (_dialogCover) _dialogCoverLayer->addChild(_dialogCover);
}

void GamePlayScene::showDialogCover() {
    if (!_dialogCover) {
        // One unit in size, so that its scale equals the size wanted: layOutBannersAndCover scales
        // it to the screen.
        auto cover = std::make_shared<rt::Quad>(1, 1, GameConfig::alphaColour);
        setDialogCover(cover);
        layOutBannersAndCover();
    }
    auto cover = _dialogCover;
    // A cover still in place is reused, and its fade starts again from clear.
    cover->setAlpha(0);
    // A fade out may still be running on this cover; left alone, it would work against the new
    // fade and then remove the cover.
    rt::Juggler::shared().removeTweens(cover);
    tweenTo(cover, dialogCoverFadeSeconds, rt::Transitions::easeOut)
        ->animate(rt::Property::of(cover, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha),
                  dialogCoverAlpha);
}

void GamePlayScene::fadeOutDialogCover() {
    auto cover = _dialogCover;
    if (!cover) return;
    rt::Juggler::shared().removeTweens(cover);
    std::weak_ptr<rt::DisplayObject> weakCover = cover;
    tweenTo(cover, dialogCoverFadeSeconds, rt::Transitions::easeOut)
        ->animate(rt::Property::of(cover, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha), 0)
        .setOnComplete(whileLive(*this, [weakCover](GamePlayScene& s) {
            auto faded = weakCover.lock();
            // The cover may have been replaced through setDialogCover meanwhile; the new one must
            // not be dropped by the old one's fade.
            if (!faded || faded != s._dialogCover) return;
            faded->removeFromParent(true);
            s._dialogCover.reset();
        }));
}

// ---- Tutorial dialog ----

void GamePlayScene::showTutorialDialog() {
    if (_tutorialDialog) return;
    showDialogCover();
    auto dialog = std::make_shared<TutorialDialog>(level());
    // Stored before layOutBannersAndCover, which ends in updateTutorialDialogSize. The height for
    // the start position is read after that call.
    _tutorialDialog = dialog;
    layOutBannersAndCover();
    dialog->setY(belowScreenY(dialog->height()));
    _dialogLayer->addChild(dialog);
    dialog->setDialogClosedCallback(whileLive(*this, [](GamePlayScene& s) { s.closeTutorialDialog(); }));
    playSound("ingame-dialog-in");
    tweenTo(dialog, bannerSlideSeconds, rt::Transitions::easeOut)
        ->animate(yOf(dialog), GlobalState::screenHeight / 2)
        .setOnComplete([weak = std::weak_ptr<TutorialDialog>(dialog)] {
            // The lesson starts when the dialog has arrived. The weak pointer keeps the tween from
            // holding a dialog that has been removed.
            if (auto shown = weak.lock(); shown && !shown->isDisposed()) shown->playTutorial();
        });
}

void GamePlayScene::closeTutorialDialog() {
    auto dialog = _tutorialDialog;
    if (!dialog) return;
    // Cleared first, so a second close signal during the slide cannot start another one.
    dialog->setDialogClosedCallback(nullptr);
    playSound("ingame-dialog-out");
    // It leaves by the bottom, the way it came, unlike the banners, which go out at the top.
    tweenTo(dialog, bannerSlideSeconds, rt::Transitions::easeOut)
        ->animate(yOf(dialog), belowScreenY(dialog->height()))
        .setOnComplete(whileLive(*this, [](GamePlayScene& s) { s.removeTutorialDialog(); }));
    // After a quit the cover belongs to the quit banner, and neither the music nor the HUD may
    // come back.
    if (_ending) return;
    fadeOutDialogCover();
    if (SoundManager* sound = SoundManager::singleton()) sound->playIngameBGM();
    updateHudStates();
    if (level() == firstTutorialLevel) _smallHintCountdown = hintRightAwayMs;
}

void GamePlayScene::removeTutorialDialog() {
    if (!_tutorialDialog) return;
    _tutorialDialog->removeFromParent(true);
    _tutorialDialog.reset();
    // The board unlocks when the dialog is gone, not when its closing begins.
    if (!_ending) _swappable = true;
}

void GamePlayScene::layOutBannersAndCover() {
    const double w = GlobalState::screenWidth;
    const double h = GlobalState::screenHeight;
    if (_dialogCover) {
        // A screen 1280 wide gives a scale of 1280. The lower bound of 1 keeps the scale from
        // being zero when the screen has no size yet.
        _dialogCover->setScaleX(std::max(w, 1.0));
        _dialogCover->setScaleY(std::max(h, 1.0));
    }
    updateTutorialDialogSize();
}

}  // namespace bm
