/*
 * Runs one spin of a prize wheel whose result arrives while the wheel is already turning. spin
 * starts the motion and asks the player for a result; moveWheel then speeds up, holds top speed
 * until spinSyncCallback has stored an answer, slows down and seeks the chosen angle. A failed
 * answer skips the slowing and the seeking. The frame listener drives this through updateFrame,
 * with the flags telling which phase is due. _endedSpinning is never cleared, so a dialog gives
 * one completed spin at most.
 */
#include "meta/LuckyWheelDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "director/AppDirector.h"
#include "player/Player.h"
#include "runtime/app/Clock.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"
#include "runtime/display/EnterFrameEvent.h"
#include "shell/GameAssets.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

constexpr const char* title = "Daily Lucky Wheel";
constexpr const char* goodLuck = "Good Luck!";
constexpr const char* congratulations = "Congratulations!";

// Layout as shares of the background's height (the wheel's own for the pointer): the wheel just above the
// middle, the pointer's tip over its rim at the top, Spin and the status below it.
constexpr double wheelY = -0.02;
constexpr double pointerTipY = -0.4;
constexpr double spinY = 0.38;
constexpr double statusWidth = 0.6;
constexpr double statusHeight = 0.1;

void playSFX(const char* name) {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX(name);
}

// [-pi, pi] into [0, 2 pi).
double positive(double radians) {
    return radians < 0 ? radians + 2 * LuckyWheelDialog::pi : radians;
}

}  // namespace

LuckyWheelDialog::LuckyWheelDialog() : ClosableDialog(DialogSize::Large) {
    bg()->setTitleText(Localizer::getLocalizedStringFor(title));
    const double height = bg()->height();
    GameAssets& assets = GameAssets::shared();

    _wheel = assets.newImageFromTextureAtlas("huds", "wheel");
    if (_wheel) {
        _wheel->alignPivot();
        _wheel->setY(height * wheelY);
        addChild(_wheel);
    }
    _pointer = assets.newImageFromTextureAtlas("huds", "pointer-wheel");
    if (_pointer) {
        _pointer->alignPivot(rt::HAlign::Center, rt::VAlign::Bottom);
        const double wheelHeight = _wheel ? _wheel->height() : 0;
        // The pivot is the pointer's bottom edge, so this y places its tip. A background 1000 high
        // and a wheel 500 high give -20 - 200 = -220, which is 50 below the wheel's top edge at
        // -270.
        _pointer->setY(height * wheelY + wheelHeight * pointerTipY);
        _pointer->setColor(spinningPointerColour);
        addChild(_pointer);
    }
    _spinButton = assets.newUIButtonFromTextureAtlas("huds", "button-support");
    if (_spinButton) {
        _spinButton->createText(Localizer::getLocalizedStringFor("Spin!"), "button-support", 0.5, 0.5);
        _spinButton->alignAllToCenter();
        _spinButton->setY(height * spinY);
        addChild(_spinButton);
    }
    _statusText = std::make_shared<UIText>(bg()->width() * statusWidth, height * statusHeight,
                                           Localizer::getLocalizedStringFor(goodLuck), "spinning");
    _statusText->alignPivot();
    _statusText->setY(height * spinY);
    addChild(_statusText);

    addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event& event) {
        auto* frame = dynamic_cast<rt::EnterFrameEvent*>(&event);
        updateFrame(frame ? frame->passedTime() : 0.0);
    });
    updateFrame(0);
}

std::string LuckyWheelDialog::countdownText(double secondsLeft) {
    // Fractions are dropped and a negative time counts as zero. 3725.9 seconds give 1 hour, 62 %
    // 60 = 2 minutes and 3725 % 60 = 5 seconds, so "01:02:05".
    const auto whole = [](double value) { return static_cast<long long>(std::max(0.0, value)); };
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole(secondsLeft / 3600),
                  whole(secondsLeft / 60) % 60, whole(secondsLeft) % 60);
    return text;
}

void LuckyWheelDialog::onTriggered(rt::Event& event) {
    if (_spinButton && event.target() == _spinButton.get()) {
        spin();
        return;
    }
    ClosableDialog::onTriggered(event);
}

void LuckyWheelDialog::updateFrame(double passedTime) {
    if (_spinning) {
        moveWheel(passedTime);
        return;
    }
    if (_endedSpinning) {
        showSpinButton(false);
        return;
    }
    const Player* player = Player::singleton();
    const double now = rt::Clock::current().runMs();
    if (player && player->spinWaitingTime() >= now) {
        _statusText->setText(countdownText((player->spinWaitingTime() - now) / 1000));
        showSpinButton(false);
        return;
    }
    showSpinButton(true);
}

void LuckyWheelDialog::showSpinButton(bool shown) {
    _statusText->setVisible(!shown);
    if (_spinButton) _spinButton->setVisible(shown);
}

void LuckyWheelDialog::spin() {
    if (_spinning || _endedSpinning) return;
    _statusText->setText(Localizer::getLocalizedStringFor(goodLuck));
    // Set before the request goes out, because spinSyncCallback drops a result that arrives while
    // _spinning is false, even one delivered from inside the call.
    _spinning = true;
    _spinningVelocity = startVelocity;
    showSpinButton(false);
    playSFX("select");

    Player* player = Player::singleton();
    if (!player) {
        rt::log().error("LuckyWheelDialog::spin: there is no player to spin for; the spin fails");
        // Recorded as a failure but not shown yet: the wheel first climbs to top speed, which
        // takes (3 - 0.2) / 0.6, about 4.7 seconds, and then moveWheel ends the spin.
        spinSyncCallback(0, 0);
        return;
    }
    // Held weakly: a reply after the dialog has gone reaches nothing (the player still credits the prize).
    std::weak_ptr<LuckyWheelDialog> weak = std::static_pointer_cast<LuckyWheelDialog>(shared_from_this());
    player->spinLuckyWheel([weak](int gold, int hammers) {
        auto self = weak.lock();
        if (self && !self->isDisposed()) self->spinSyncCallback(gold, hammers);
    });
    if (AppDirector* director = AppDirector::singleton()) {
        // A sync screen that was already up belongs to someone else; only one raised here is
        // remembered and later removed.
        const bool alreadyUp = director->syncScene() != nullptr;
        director->showSyncScene();
        if (!alreadyUp) _syncScene = director->syncScene();
    }
}

void LuckyWheelDialog::spinSyncCallback(int gold, int hammers) {
    if (!_spinning || hasResult()) return;
    if (gold == 0 && hammers == 0) {
        // Stored as -1 and -1 because hasResult reads two zeros as no answer yet. The next
        // moveWheel that reaches top speed turns it into the failed ending.
        _earnedGold = -1;
        _earnedHammer = -1;
        return;
    }
    _earnedGold = gold;
    _earnedHammer = hammers;
    chooseDestination(gold, hammers);
    if (_spinningVelocity >= topVelocity) beginStopping();
}

// The first matching test wins, so 1 hammer with 3 gold goes to a hammer angle. Where several
// angles serve one prize, the random number chooses: for 1 gold, 0.7 gives 1.5 pi, 0.5 gives pi
// and 0.1 gives 0.25 pi. A prize that matches no test ends at 0, like 9 gold.
void LuckyWheelDialog::chooseDestination(int gold, int hammers) {
    const double r = rt::Random::shared().next();
    if (gold == 9)
        _destinationRotation = 0;
    else if (hammers == 1)
        _destinationRotation = r >= 0.5 ? 1.75 * pi : 0.5 * pi;
    else if (gold == 1)
        _destinationRotation = r >= 0.66 ? 1.5 * pi : r >= 0.33 ? pi : 0.25 * pi;
    else if (hammers == 2)
        _destinationRotation = 1.25 * pi;
    else if (gold == 3)
        _destinationRotation = 0.75 * pi;
    else
        _destinationRotation = 0;
}

void LuckyWheelDialog::beginStopping() {
    if (_stopping || !_spinning) return;
    if (!failed()) {
        _stopping = true;
        return;
    }
    // A failure has no target to seek, so the wheel jumps to a fixed angle without slowing down.
    _spinning = false;
    _endedSpinning = true;
    removeOwnSyncScene();
    showStatus(connectionLost);
    setWheelRotation(failureRotation);
}

void LuckyWheelDialog::moveWheel(double passedTime) {
    const double step = pi * _spinningVelocity * passedTime;
    if (!_stopping) {
        turnWheel(step);
        _spinningVelocity = std::min(topVelocity, _spinningVelocity + acceleration * passedTime);
        if (_spinningVelocity >= topVelocity && hasResult()) beginStopping();
        return;
    }
    // Slowing from 3 to 0.5 at 0.8 per second takes about 3.1 seconds. The clamp leaves the speed
    // at exactly seekVelocity, which ends this phase; from then on a full turn takes 4 seconds.
    if (_spinningVelocity > seekVelocity) {
        turnWheel(step);
        _spinningVelocity = std::max(seekVelocity, _spinningVelocity - deceleration * passedTime);
        return;
    }
    // How far the destination lies ahead before this frame's turn, in [0, 2 pi).
    const double ahead = std::fmod(_destinationRotation - _rotation + 4 * pi, 2 * pi);
    turnWheel(step);
    if (!_readyToStop) {
        // The target can be as large as 1.75 pi and is wrapped like the wheel's own angle, to
        // -0.25 pi in that case. This is done once, on the first frame at seek speed; the stop is
        // tested from the next frame on.
        _destinationRotation = rt::DisplayObject::normalizeAngle(_destinationRotation);
        _readyToStop = true;
        return;
    }
    // A long frame can carry the wheel over the whole stopping window; it would then turn on for good
    // whenever its steps keep missing that window.
    const bool passed = step >= ahead;
    // At 60 frames a second a step is about 0.008 pi, well within the 0.02 pi allowed on either
    // side. For a target of 0, a wheel at -0.01 pi reads as 1.99 pi, so there it is the crossing
    // that ends the spin.
    if (std::abs(positive(_rotation) - positive(_destinationRotation)) <= stopTolerance || passed)
        endWithPrize();
}

void LuckyWheelDialog::turnWheel(double radians) {
    setWheelRotation(_rotation + radians);
}

void LuckyWheelDialog::setWheelRotation(double radians) {
    _rotation = rt::DisplayObject::normalizeAngle(radians);
    if (_wheel) _wheel->setRotation(_rotation);
}

void LuckyWheelDialog::endWithPrize() {
    setWheelRotation(_destinationRotation);
    _spinning = false;
    playSFX("victory");
    showStatus(congratulations);
    _endedSpinning = true;
    removeOwnSyncScene();
    if (_pointer) _pointer->setColor(wonPointerColour);
}

void LuckyWheelDialog::showStatus(const char* key) {
    _statusText->setText(Localizer::getLocalizedStringFor(key));
    _statusText->setVisible(true);
}

void LuckyWheelDialog::removeOwnSyncScene() {
    auto scene = _syncScene.lock();
    _syncScene.reset();
    AppDirector* director = AppDirector::singleton();
    // Another sync screen may have taken the place of this one, so it is removed only while it is
    // still the current one.
    if (scene && director && director->syncScene() == scene) director->removeSyncScene();
}

void LuckyWheelDialog::onDispose() {
    // Gone before its end (the back key dismisses it under the sync screen): the screen goes with it, or it
    // would take every touch for good.
    removeOwnSyncScene();
    ClosableDialog::onDispose();
}

}  // namespace bm
