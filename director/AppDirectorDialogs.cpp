// The dialog model of the director: openers, the dimming cover, parking, dismissal and what follows it.
#include <algorithm>
#include <utility>

#include "director/AppDirector.h"
#include "level/GamePlayScene.h"
#include "meta/BuyItemDialog.h"
#include "meta/EnergyDialog.h"
#include "meta/GoldShopDialog.h"
#include "meta/HUDs.h"
#include "meta/InboxDialog.h"
#include "meta/InfoDialog.h"
#include "meta/LobbyScene.h"
#include "meta/LoseGameDialog.h"
#include "meta/LuckyWheelDialog.h"
#include "meta/PurchaseFeedbackDialog.h"
#include "meta/SelectLevelDialog.h"
#include "meta/SelectableDialog.h"
#include "meta/StartMenuScene.h"
#include "meta/WonGameDialog.h"
#include "player/PlatformWrapper.h"
#include "player/Player.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/anim/Transitions.h"
#include "runtime/core/Log.h"
#include "runtime/display/TouchEvent.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/SoundManager.h"
#include "shell/UIDialog.h"

namespace bm {

namespace {

void playSFX(const char* name) {
    if (auto* sound = SoundManager::singleton()) sound->playSFX(name);
}

template <class D>
D* as(const std::shared_ptr<UIDialog>& dialog) {
    return dynamic_cast<D*>(dialog.get());
}

}  // namespace

// --- Openers

std::function<void()> AppDirector::closerFor(const std::shared_ptr<UIDialog>& dialog,
                                             void (AppDirector::*close)()) {
    rt::LifeToken::Watch alive = _alive.watch();
    std::weak_ptr<UIDialog> weak = dialog;
    // A dialog still sliding away, or parked, must not close the one in front.
    return [this, alive, weak, close] {
        auto d = weak.lock();
        if (!alive || !d || d != _currentDialog.dialog) return;
        (this->*close)();
    };
}

template <class D, class... Args>
std::shared_ptr<D> AppDirector::open(DialogClose close, HudTransition hud, DialogOptions<D> options,
                                     Args&&... args) {
    // A dialog that must register itself once it is shared (a listener) is made by its own create.
    std::shared_ptr<D> dialog;
    if constexpr (requires { D::create(std::forward<Args>(args)...); })
        dialog = D::create(std::forward<Args>(args)...);
    else
        dialog = std::make_shared<D>(std::forward<Args>(args)...);
    auto closed = closerFor(dialog, close);
    dialog->setDialogClosedCallback(closed);
    if (options.prepare) options.prepare(*dialog);
    openDialog({dialog, std::move(closed), hud, options.cover, options.delay});
    return dialog;
}

template <class D>
void AppDirector::offerGoldShop(D& dialog) {
    dialog.setInsufficientGoldCallback(closerFor(
        std::static_pointer_cast<UIDialog>(dialog.shared_from_this()), &AppDirector::showGoldShopDialog));
}

template <class D>
AppDirector::DialogOptions<D> AppDirector::resultDialogOptions() {
    // Over the level's own cover, after a pause; the HUD leaves the level first.
    return {.cover = false, .delay = resultDialogDelaySeconds, .prepare = [this](D&) {
                if (_huds) _huds->setInGamePlay(false);
            }};
}

void AppDirector::showSelectLevelDialog(int level) {
    dismissForOpener();
    open<SelectLevelDialog>(&AppDirector::closeSelectLevelDialog, &HUDs::playHideEverything, {}, level);
}

void AppDirector::showInfoDialog() {
    dismissForOpener();
    open<InfoDialog>(&AppDirector::closeInfoDialog, &HUDs::playHideEverything, {});
}

void AppDirector::showGoldShopDialog() {
    if (as<GoldShopDialog>(_currentDialog.dialog)) {
        dismissCurrentDialog();
        return;
    }
    if (as<EnergyDialog>(_currentDialog.dialog)) _needGoldToRefillEnergies = true;
    if (auto* buyItem = as<BuyItemDialog>(_currentDialog.dialog)) _needGoldToBuyItemId = buyItem->itemId();
    stackCurrentDialog();
    open<GoldShopDialog>(&AppDirector::closeGoldShopDialog, &HUDs::playShowGoldTabOnlyTransition, {});
}

void AppDirector::showEnergyDialog() {
    Player* player = Player::singleton();
    const bool hasEnergy = player && player->energy() > 0;
    open<EnergyDialog>(&AppDirector::closeEnergyDialog,
                       hasEnergy ? &HUDs::playHideEverything : &HUDs::playShowGoldTabOnlyTransition,
                       {.prepare = [this](EnergyDialog& dialog) { offerGoldShop(dialog); }});
}

void AppDirector::showBuyItemDialog(int itemId) {
    Player* player = Player::singleton();
    const bool canBuy = player && player->canBuyItemWithGold(itemId);
    open<BuyItemDialog>(&AppDirector::closeBuyItemDialog,
                        canBuy ? &HUDs::playShowGoldTabOnlyTransition : &HUDs::playHideEverything,
                        {.prepare = [this](BuyItemDialog& dialog) { offerGoldShop(dialog); }}, itemId);
}

void AppDirector::showLuckyWheelDialog() {
    dismissForOpener();
    open<LuckyWheelDialog>(&AppDirector::closeLuckyWheelDialog, &HUDs::playHideEverything, {});
}

namespace {

bool hasFriendsInGame() {
    Player* player = Player::singleton();
    return player && player->getNumberOfFriends() > 0;
}

}  // namespace

void AppDirector::showSendEnergiesDialog() {
    dismissForOpener();
    open<SelectableDialog>(&AppDirector::closeSelectableDialog, &HUDs::playHideEverything,
                           {.prepare = [](SelectableDialog& dialog) {
                               if (hasFriendsInGame()) {
                                   dialog.buildAppFriends();
                                   dialog.sendEnergy();
                               } else {
                                   dialog.buildInvitableFriends();
                               }
                           }});
}

void AppDirector::showRequestEnergyDialog() {
    _needGoldToRefillEnergies = false;
    dismissForOpener();
    open<SelectableDialog>(&AppDirector::closeSelectableDialog, &HUDs::playHideEverything,
                           {.prepare = [](SelectableDialog& dialog) {
                               if (hasFriendsInGame())
                                   dialog.buildAppFriends();
                               else
                                   dialog.buildInvitableFriends();
                           }});
}

void AppDirector::showInviteFriendsDialog() {
    if (as<WonGameDialog>(_currentDialog.dialog) || as<LoseGameDialog>(_currentDialog.dialog))
        stackCurrentDialog();
    else
        dismissForOpener();
    open<SelectableDialog>(&AppDirector::closeSelectableDialog, &HUDs::playHideEverything,
                           {.prepare = [](SelectableDialog& dialog) { dialog.buildInvitableFriends(); }});
}

void AppDirector::showInboxDialog() {
    dismissForOpener();
    open<InboxDialog>(&AppDirector::closeInboxDialog, &HUDs::playHideEverything, {})
        ->createInboxRequestSlots();
}

void AppDirector::wonGame(int level, int, int score) {
    open<WonGameDialog>(&AppDirector::closeWonGameDialog, &HUDs::playHideEverything,
                        resultDialogOptions<WonGameDialog>(), level, score);
}

void AppDirector::loseGame(int level, int levelType, int unusedA, int unusedB, std::string progressText) {
    open<LoseGameDialog>(&AppDirector::closeLoseGameDialog, &HUDs::playHideEverything,
                         resultDialogOptions<LoseGameDialog>(), level, levelType, unusedA, unusedB,
                         std::move(progressText));
}

void AppDirector::dismissForOpener() {
    // The new dialog takes the front: a parked one coming back would be lost behind it.
    dropStackedDialog();
    dismissCurrentDialog();
}

void AppDirector::dropStackedDialog() {
    if (!_stackedDialog) return;
    _stackedDialog.dialog->removeFromParent(true);
    _stackedDialog = {};
}

void AppDirector::openDialog(DialogOpening opening) {
    auto& dialog = opening.dialog;
    if (!_dialogLayer) {
        rt::log().error("director: a dialog was asked for before loading ended; not shown");
        return;
    }
    if (_currentDialog) {
        // Openers that keep an open dialog are called only with none open; one left would be unreachable.
        rt::log().warn("director: a dialog opened over another that it keeps; the other is dismissed");
        dismissForOpener();
    }
    dialog->setX(GlobalState::screenWidth / 2);
    dialog->setY(hiddenBelowY(*dialog));
    _dialogLayer->addChild(dialog);
    _currentDialog = {dialog, std::move(opening.closed)};
    updateDialogSize();
    dialog->setX(dialogRestX());
    slideDialog(dialog, dialogRestY(), dialogSlideSeconds, opening.delay, &AppDirector::onDialogSlidIn);
    if (_huds && opening.hud) (_huds.get()->*opening.hud)();
    if (opening.cover && !_baseSceneCover) createBaseSceneCover();
    playSFX("dialog-in");
}

void AppDirector::onDialogSlidIn(const std::shared_ptr<UIDialog>& dialog) {
    dialog->onSlidIn();
}

void AppDirector::slideDialog(const std::shared_ptr<UIDialog>& dialog, double toY, double seconds,
                              double delay, void (AppDirector::*done)(const std::shared_ptr<UIDialog>&)) {
    // One slide at a time: an earlier one still running (or still delayed) would pull the dialog back.
    rt::Juggler::shared().removeTweens(dialog);
    auto tween = rt::Juggler::shared().tween(dialog, seconds, rt::Transitions::easeOut);
    tween->animate(rt::Property::of(dialog, &rt::DisplayObject::y, &rt::DisplayObject::setY), toY);
    if (delay > 0) tween->setDelay(delay);
    if (!done) return;
    rt::LifeToken::Watch alive = _alive.watch();
    std::weak_ptr<UIDialog> weak = dialog;
    tween->setOnComplete([this, alive, weak, done] {
        auto d = weak.lock();
        if (alive && d && !d->isDisposed()) (this->*done)(d);
    });
}

// --- Size and place

double AppDirector::hiddenBelowY(const UIDialog& dialog) const {
    return GlobalState::screenHeight + dialog.height() * hiddenDialogShare;
}

void AppDirector::updateDialogSize() {
    const auto& dialog = _currentDialog.dialog;
    if (!dialog) return;
    double w = dialog->bg()->width();
    double h = dialog->bg()->height();
    dialog->layOutForScreen();
    w += dialog->sidePanelWidth();
    h += dialog->sidePanelHeight();
    if (w <= 0 || h <= 0) {
        rt::log().error("director: a dialog without a background size is shown unscaled");
        dialog->setScale(1);
        return;
    }
    const double ratio = GameConfig::dialogSizeRatio;
    dialog->setScale(std::min(GlobalState::screenWidth * ratio / w, GlobalState::screenHeight * ratio / h));
}

double AppDirector::dialogRestX() const {
    const double centre = GlobalState::screenWidth / 2;
    const auto& dialog = _currentDialog.dialog;
    if (!dialog || GlobalState::isVertical) return centre;
    return centre - dialog->scaleX() * dialog->sidePanelWidth() * 0.5;
}

double AppDirector::dialogRestY() const {
    const double centre = GlobalState::screenHeight / 2;
    const auto& dialog = _currentDialog.dialog;
    if (!dialog || !GlobalState::isVertical) return centre;
    return centre - dialog->scaleY() * dialog->sidePanelHeight() * 0.5;
}

void AppDirector::updateDialogPosition() {
    const auto& dialog = _currentDialog.dialog;
    if (!dialog) return;
    dialog->setX(dialogRestX());
    dialog->setY(dialogRestY());
}

void AppDirector::resizeCurrentDialog() {
    updateDialogSize();
    updateDialogPosition();
}

void AppDirector::resizeDialogCover() {
    if (!_baseSceneCover) return;
    _baseSceneCover->setWidth(GlobalState::screenWidth);
    _baseSceneCover->setHeight(GlobalState::screenHeight);
}

// --- The dimming cover

void AppDirector::createBaseSceneCover() {
    if (!_baseSceneCoverLayer) return;
    _baseSceneCover = std::make_shared<rt::Quad>(GlobalState::screenWidth, GlobalState::screenHeight,
                                                 GameConfig::alphaColour);
    _baseSceneCover->setAlpha(0);
    rt::LifeToken::Watch alive = _alive.watch();
    _baseSceneCover->addEventListener(rt::Event::TOUCH, [this, alive](rt::Event& event) {
        if (alive) onCoverTouched(event);
    });
    _baseSceneCoverLayer->addChild(_baseSceneCover);
    rt::Juggler::shared()
        .tween(_baseSceneCover, dialogSlideSeconds, rt::Transitions::easeOut)
        ->animate(rt::Property::of(_baseSceneCover, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha),
                  coverAlpha);
}

void AppDirector::onCoverTouched(rt::Event& event) {
    auto* touch = event.as<rt::TouchEvent>();
    if (!touch || !_baseSceneCover || !touch->getTouch(*_baseSceneCover, rt::TouchPhase::Ended)) return;
    // A result dialog closes by what it shows, not by who opened it: an item bought closes as an item result,
    // anything else as a gold result, which also resumes a refill or item that waited for the gold.
    if (auto* result = as<PurchaseFeedbackDialog>(_currentDialog.dialog)) {
        if (result->itemId() >= 1)
            closePurchaseItemFeedbackDialog();
        else
            closePurchaseGoldFeedbackDialog();
        return;
    }
    // The close the director set on the dialog in front: each other dialog has exactly one.
    if (auto closed = _currentDialog.closed) closed();
}

void AppDirector::removeBaseSceneCoverIfAny() {
    if (!_baseSceneCover) return;
    auto cover = std::move(_baseSceneCover);
    cover->removeEventListeners(rt::Event::TOUCH);
    rt::Juggler::shared().removeTweens(cover);
    std::weak_ptr<rt::Quad> weak = cover;
    rt::Juggler::shared()
        .tween(cover, dialogSlideSeconds, rt::Transitions::easeOut)
        ->animate(rt::Property::of(cover, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha), 0)
        .setOnComplete([weak] {
            if (auto c = weak.lock()) c->removeFromParent(true);
        });
}

// --- Parking and dismissal

void AppDirector::stackCurrentDialog() {
    if (!_currentDialog) return;
    // One parks at a time: an older parked dialog would otherwise be lost above the screen for good.
    dropStackedDialog();
    auto dialog = _currentDialog.dialog;
    slideDialog(dialog, -dialog->height() * hiddenDialogShare, dialogSlideSeconds, 0, nullptr);
    _stackedDialog = std::move(_currentDialog);
    _currentDialog = {};
}

void AppDirector::dismissCurrentDialog(bool keepHud, bool instant) {
    if (!_currentDialog) return;
    const double seconds = instant               ? dialogInstantSeconds
                           : _goldPackageId >= 0 ? dialogSlideWithPackageSeconds
                                                 : dialogSlideSeconds;
    auto dialog = _currentDialog.dialog;
    slideDialog(dialog, hiddenBelowY(*dialog), seconds, 0, &AppDirector::removeGarbageDialog);

    if (_stackedDialog && _goldPackageId < 0 && !_isGonnaRefillEnergies) {
        _currentDialog = std::move(_stackedDialog);
        _stackedDialog = {};
        updateDialogSize();
        slideDialog(_currentDialog.dialog, GlobalState::screenHeight / 2, dialogSlideSeconds, 0, nullptr);
    } else {
        dropStackedDialog();
        // Forgotten first, and the cover with it: a dialog that a level hook opens stays open, covered.
        _currentDialog = {};
        removeBaseSceneCoverIfAny();
        if (auto* level = currentSceneAs<GamePlayScene>()) {
            if (as<PurchaseFeedbackDialog>(dialog))
                level->gotGold();
            else if (!as<BuyItemDialog>(dialog))
                level->updateHudStates();
        } else if (!keepHud && _huds) {
            _huds->playShowEverything();
        }
    }
    if (!instant) playSFX("dialog-out");
}

void AppDirector::removeGarbageDialog(const std::shared_ptr<UIDialog>& dialog) {
    if (_goldPackageId >= 0) {
        const int package = std::exchange(_goldPackageId, -1);
        if (PlatformWrapper::platform) PlatformWrapper::platform->buyGoldBars(package);
    } else if (_isGonnaRefillEnergies) {
        _isGonnaRefillEnergies = false;
        if (Player* player = Player::singleton()) {
            rt::LifeToken::Watch alive = _alive.watch();
            player->setRefillEnergyCallback([this, alive](int energy, ResultCode code) {
                if (alive) refilledEnergyFeedback(energy, code);
            });
            player->refillEnergies();
        }
    } else if (as<WonGameDialog>(dialog) || as<LoseGameDialog>(dialog)) {
        leaveFinishedLevel(*dialog);
    }
    dialog->removeFromParent(true);
}

void AppDirector::leaveFinishedLevel(const UIDialog& dialog) {
    Player* player = Player::singleton();
    if (player) player->cleanHammerListeners();
    auto* lost = dynamic_cast<const LoseGameDialog*>(&dialog);
    auto* won = dynamic_cast<const WonGameDialog*>(&dialog);
    const bool retry = lost && lost->didClickRetry();
    const bool next = won && won->didClickNext();
    const bool newLevel = GlobalState::gotNewLevel;
    if (next) GlobalState::level = std::min(GlobalState::level + 1, GameConfig::maxLevel);
    if (retry && player && player->energy() > 0) {
        goToGamePlayLevel(GlobalState::level);
        return;
    }
    showLobby();
    if (retry) {
        showEnergyDialog();
    } else if (newLevel) {
        // The map walks to the new level and opens its start dialog itself.
    } else if (next) {
        showSelectLevelDialog(GlobalState::level);
    } else if (_huds) {
        _huds->playEnterLobbyTransition();
    }
}

void AppDirector::clearPurchaseMarks() {
    // Nothing will answer a purchase or refill that no longer starts.
    if (_goldPackageId >= 0 || _isGonnaRefillEnergies) removeSyncScene();
    _goldPackageId = -1;
    _isGonnaRefillEnergies = false;
    _needGoldToRefillEnergies = false;
    _needGoldToBuyItemId = -1;
}

void AppDirector::dismissCurrentDialogPlainly() {
    clearPurchaseMarks();
    dismissCurrentDialog();
}

void AppDirector::dismissDialogForLevelStart() {
    if (_currentDialog) _currentDialog.dialog->onLevelStart();
    dismissCurrentDialog();
}

void AppDirector::dropDialogForLogin() {
    clearPurchaseMarks();
    _currentDialog = {};
    _stackedDialog = {};
    // Dialogs still sliding away go too: their follow-ups must not run over the new map.
    if (_dialogLayer)
        while (_dialogLayer->numChildren() > 0)
            _dialogLayer->getChildAt(_dialogLayer->numChildren() - 1)->removeFromParent(true);
    removeBaseSceneCoverIfAny();
}

// --- Closers

void AppDirector::closeInfoDialog() {
    dismissCurrentDialog(true);
    if (!_huds) return;
    if (currentSceneAs<StartMenuScene>())
        _huds->playShowOnlyInfoButton();
    else
        _huds->playShowEverything();
}

void AppDirector::closeEnergyDialog() {
    _needGoldToRefillEnergies = false;
    dismissCurrentDialog();
}

void AppDirector::closeBuyItemDialog() {
    _needGoldToBuyItemId = -1;
    dismissCurrentDialog();
    playShowOnlyOptionButtonTransition();
}

void AppDirector::closePurchaseItemFeedbackDialog() {
    dismissCurrentDialog();
    playShowOnlyOptionButtonTransition();
}

void AppDirector::closeWonGameDialog() {
    closeFinishedLevelDialog();
}

void AppDirector::closeLoseGameDialog() {
    closeFinishedLevelDialog();
}

void AppDirector::closeFinishedLevelDialog() {
    auto dialog = _currentDialog.dialog;
    if (!dialog) return;
    slideDialog(dialog, hiddenBelowY(*dialog), dialogSlideSeconds, 0, &AppDirector::checkInterstitial);
    if (auto* level = currentSceneAs<GamePlayScene>()) level->fadeOutDialogCover();
    playSFX("dialog-out");
}

void AppDirector::checkInterstitial(const std::shared_ptr<UIDialog>& dialog) {
    // The back key may have dismissed it during the slide; then it has moved on already.
    if (dialog != _currentDialog.dialog) return;
    rt::LifeToken::Watch alive = _alive.watch();
    std::weak_ptr<UIDialog> weak = dialog;
    const bool shown =
        PlatformWrapper::platform && PlatformWrapper::platform->showInterstitial([this, alive, weak] {
            if (alive) doneShowingInterstitial(weak);
        });
    if (!shown) dismissCurrentDialog(false, true);
}

void AppDirector::doneShowingInterstitial(const std::weak_ptr<UIDialog>& dialog) {
    auto d = dialog.lock();
    if (d && d == _currentDialog.dialog) dismissCurrentDialog(false, true);
}

// --- Purchases

void AppDirector::gonnaBuyGoldPackage(int package) {
    if (package < 0 || package > 4) {
        rt::log().error("director: gold package {} does not exist; nothing bought", package);
        return;
    }
    showSyncScene();
    _goldPackageId = package;
}

void AppDirector::gonnaRefillEnergies() {
    showSyncScene();
    _isGonnaRefillEnergies = true;
}

void AppDirector::showPurchaseFeedback(std::function<void(PurchaseFeedbackDialog&)> form, DialogClose close,
                                       HudTransition hud) {
    dismissForOpener();
    open<PurchaseFeedbackDialog>(close, hud, {.prepare = [this, &form](PurchaseFeedbackDialog& dialog) {
                                     form(dialog);
                                     removeSyncScene();
                                 }});
}

void AppDirector::onPurchaseGoldFeedback(int gold, ResultCode code) {
    showPurchaseFeedback(
        [gold, code](PurchaseFeedbackDialog& dialog) {
            if (gold > 0) {
                dialog.purchasedSuccessWithEarnedGoldBars(gold);
                if (Player* player = Player::singleton()) player->purchasedGold(gold);
            } else {
                dialog.purchasedGoldFailWithErrorCode(static_cast<int>(code));
            }
        },
        &AppDirector::closePurchaseGoldFeedbackDialog, &HUDs::playShowGoldTabOnlyTransition);
}

void AppDirector::refilledEnergyFeedback(int energy, ResultCode code) {
    // The sync screen goes before the dialog in front is dismissed.
    removeSyncScene();
    showPurchaseFeedback(
        [energy, code](PurchaseFeedbackDialog& dialog) {
            if (energy > 0)
                dialog.purchasedSuccessWithEarnedEnergies(energy);
            else
                dialog.purchasedEnergyFailWithErrorCode(static_cast<int>(code));
        },
        &AppDirector::closeRefillEnergyFeedbackDialog, &HUDs::playHideEverything);
    if (Player* player = Player::singleton()) player->setRefillEnergyCallback(nullptr);
}

void AppDirector::onPurchaseItemFeedback(int itemId, int amount, ResultCode code) {
    showPurchaseFeedback(
        [itemId, amount, code](PurchaseFeedbackDialog& dialog) {
            if (amount > 0)
                dialog.purchasedSuccessWithEarnedItem(itemId, amount);
            else
                dialog.purchasedItemFailWithErrorCode(static_cast<int>(code));
        },
        &AppDirector::closePurchaseItemFeedbackDialog, &HUDs::playShowGoldTabOnlyTransition);
}

void AppDirector::handleFailPurchaseMove() {
    // Shown as "Purchase failed!": the level's own code is not passed on.
    constexpr int failedMovePurchase = 3;
    showPurchaseFeedback(
        [](PurchaseFeedbackDialog& dialog) { dialog.purchasedItemFailWithErrorCode(failedMovePurchase); },
        &AppDirector::closePurchaseItemFeedbackDialog, &HUDs::playHideEverything);
}

void AppDirector::onFacebookUICallback(const FacebookUIResult& result) {
    // Forgotten before the call: the listener may open the next dialog and register again.
    std::shared_ptr<FacebookUIListener> listener = std::exchange(_facebookUIListener, {}).lock();
    if (!listener) return rt::log().info("director: a Facebook dialog result with no listener; dropped");
    listener->facebookUICallback(result);
}

void AppDirector::closePurchaseGoldFeedbackDialog() {
    Player* player = Player::singleton();
    if (_needGoldToRefillEnergies) {
        _needGoldToRefillEnergies = false;
        if (player && player->canRefillEnergiesWithGold()) gonnaRefillEnergies();
    } else if (_needGoldToBuyItemId >= 0) {
        const int item = std::exchange(_needGoldToBuyItemId, -1);
        if (player && player->canBuyItemWithGold(item)) {
            showSyncScene();
            const auto resultDialog = _currentDialog.dialog;
            rt::LifeToken::Watch alive = _alive.watch();
            player->buyItem(item, [this, alive](int id, int amount, ResultCode code) {
                if (alive) onPurchaseItemFeedback(id, amount, code);
            });
            // Answered at once (a local player): its result has replaced this dialog already.
            if (_currentDialog.dialog != resultDialog) return;
        }
    }
    dismissCurrentDialog();
}

}  // namespace bm
