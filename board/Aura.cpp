#include "board/Aura.h"

#include "board/BoardArt.h"
#include "shell/SH.h"
#include "shell/SoundManager.h"

namespace bm {

int Aura::numOfPlayingSFX = 0;

Aura::Aura(int /*parity*/, bool animated) {
    if (animated)
        startAppear();
    else
        showAura();
}

Aura::~Aura() {
    if (auto animation = _animation.lock()) animation->dispose();
    if (!_released) release();
}

void Aura::startAppear() {
    auto animation = SH::newAnimation(BoardArt::atlas("tiles"), "aura-appear-");
    // Raw `this`: the actions live in the clip, which the aura disposes when it goes.
    animation->addFrameAction(releaseFrame, [this] { release(); });
    animation->addFrameAction(showFrame, [this] { showAura(); });
    // A clip that ends (or is cut off) before its eleventh frame must not keep the sound counted.
    animation->addEventListener(rt::MovieClip::COMPLETE, [this](rt::Event&) {
        if (!_released) release();
        showAura();
    });
    addChild(animation);
    _animation = animation;
    SH::startAnimation(animation, true);
    _released = false;
    if (numOfPlayingSFX < 1) {
        if (auto* sound = SoundManager::singleton()) sound->playSFX("aura-appear");
        numOfPlayingSFX = 1;
    }
}

void Aura::release() {
    _released = true;
    releaseSfxCount();
}

void Aura::showAura() {
    if (_still || isDisposed()) return;
    _still = BoardArt::centredImage("tiles", "aura");
    if (_still) addChild(_still);
}

void Aura::onDispose() {
    if (!_released) release();
    if (auto animation = _animation.lock()) SH::stopAndRemoveFromClock(animation);
    _still.reset();
    rt::Sprite::onDispose();
}

}  // namespace bm
