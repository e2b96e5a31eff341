/*
 * Builds the banner hidden and then plays it as a chain of tweens: beginAnimation starts pop at
 * step 0, the end of each step starts the next, and the last leads to fadeOut, which removes the
 * banner. The callbacks hold weak pointers, so a banner dropped early is not kept alive by them. A
 * shared_ptr must own the object before beginAnimation is called, because the chain takes its
 * pointers from it.
 */
#include "level/GreatMoveAnimation.h"

#include <string>

#include "runtime/anim/Juggler.h"
#include "runtime/anim/Property.h"
#include "runtime/anim/Transitions.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"
#include "shell/GameAssets.h"
#include "shell/GlobalState.h"
#include "shell/SH.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

// The label's box relative to the plate: a plate of 200 by 100 gives 180 by 90.
constexpr double labelShare = 0.9;

// The constructor draws once for each axis, so the burst appears in one of four orientations.
double mirrored(double scale) {
    return rt::Random::shared().next() < 0.5 ? -scale : scale;
}

// Runs in the initialiser list, so _number is a valid index before the word, the label name or the
// sound name is built from it.
int validNumber(int number) {
    if (number >= 0 && number < static_cast<int>(GreatMoveAnimation::words.size())) return number;
    rt::log().warn("GreatMoveAnimation: no word {}; the first is shown", number);
    return 0;
}

}  // namespace

GreatMoveAnimation::GreatMoveAnimation(int number) : _number(validNumber(number)) {
    setTouchable(false);
    GameAssets& assets = GameAssets::shared();
    _particles = SH::newAnimation(assets.getTextureAtlas("ingame-ui-1"), "ingame-great-move-particles-");
    _particles->setScaleX(mirrored(particlesScale));
    _particles->setScaleY(mirrored(particlesScale));
    _particles->setVisible(false);
    addChild(_particles);

    _front = std::make_shared<rt::Sprite>();
    addChild(_front);
    double w = 0, h = 0;
    if (auto plate = assets.newImageFromTextureAtlas("ingame-ui-1", "ingame-great-move-bg")) {
        plate->alignPivot();
        w = plate->width();
        h = plate->height();
        _front->addChild(plate);
    }
    _label = std::make_shared<UIText>(w * labelShare, h * labelShare,
                                      std::string(words[static_cast<std::size_t>(_number)]),
                                      "gmove-" + std::to_string(_number));
    _label->alignPivot();
    _front->addChild(_label);
    // The pop starts from nothing: the first step grows the front from 0 to 0.672 by 1.124.
    _front->setScale(0);
}

void GreatMoveAnimation::beginAnimation() {
    _particles->setVisible(true);
    SH::startAnimation(_particles, true);
    pop(0);
}

void GreatMoveAnimation::pop(std::size_t step) {
    // The weak pointer can still lock after disposal while someone holds the banner, so this is
    // tested separately.
    if (isDisposed()) return;
    if (step == popSteps.size()) {
        fadeOut();
        return;
    }
    if (step == soundStep)
        if (SoundManager* sound = SoundManager::singleton())
            sound->playSFX("great-move-" + std::to_string(_number));
    const PopStep& target = popSteps[step];
    const std::shared_ptr<rt::DisplayObject> front = _front;
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    // A step of 3 frames at 1/30 s lasts 0.1 s; all five take 13 frames, about 0.43 s.
    rt::Juggler::shared()
        .tween(front, target.frames * GlobalState::secondPerFrame, rt::Transitions::linear)
        ->animate(rt::Property::of(front, &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX),
                  target.scaleX)
        .animate(rt::Property::of(front, &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY),
                 target.scaleY)
        .setOnComplete([weak, step] {
            if (auto self = weak.lock()) static_cast<GreatMoveAnimation&>(*self).pop(step + 1);
        });
}

void GreatMoveAnimation::fadeOut() {
    const std::shared_ptr<rt::DisplayObject> self = shared_from_this();
    std::weak_ptr<rt::DisplayObject> weak = self;
    // The delay is the hold: 0.8 s at full opacity, then 0.6 s of fading, so the banner goes 1.4 s
    // after the pop ends.
    rt::Juggler::shared()
        .tween(self, fadeSeconds, rt::Transitions::easeIn)
        ->animate(rt::Property::of(self, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha), 0)
        .setDelay(holdSeconds)
        .setOnComplete([weak] {
            if (auto banner = weak.lock()) banner->removeFromParent(true);
        });
}

}  // namespace bm
