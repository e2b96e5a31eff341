/*
 * Builds the ward from atlas pictures and plays its working animation. Plays may overlap, so a
 * counter of running animations decides when the still picture is hidden, when it returns and
 * which plays have sound.
 */
#include "board/Ward.h"

#include <string>

#include "board/BoardArt.h"
#include "shell/SH.h"

namespace bm {

namespace {
constexpr int workingSoundFrame = 2;
}

Ward::Ward(int type) : _wardType(type) {
    _body = BoardArt::centredImage("tiles", "ward");
    if (_body) addChild(_body);
    // The emblem is optional art: a type without one shows the ward alone.
    const std::string emblem = "ward-component-" + std::to_string(type);
    auto atlas = BoardArt::atlas("tiles");
    if (auto texture = atlas && atlas->hasTexture(emblem) ? atlas->getTexture(emblem) : nullptr) {
        _wardComponent = std::make_shared<rt::Image>(std::move(texture));
        _wardComponent->alignPivot();
        _wardComponent->setScaleX(componentScale);
        _wardComponent->setScaleY(componentScale);
        _wardComponent->setY(_body ? -_body->height() * componentRise : 0);
        addChild(_wardComponent);
    }
}

void Ward::playWardWorkingAnimation() {
    if (isDisposed()) return;
    if (_body) _body->setVisible(false);
    ++_workingAnimationCount;
    auto animation = SH::newAnimation(BoardArt::atlas("tiles"), "ward-working-");
    // The counter already includes this play, so a third overlapping one is silent.
    if (_workingAnimationCount <= soundingAnimations)
        animation->setSoundAtFrame("ward-working", workingSoundFrame);
    // Weak, so a running animation does not keep the ward alive.
    std::weak_ptr<Ward> weak = std::static_pointer_cast<Ward>(weak_from_this().lock());
    animation->addEventListener(rt::MovieClip::COMPLETE, [weak](rt::Event&) {
        auto self = weak.lock();
        if (!self || self->isDisposed()) return;
        // With two plays overlapping, the first end leaves 1 and the second brings the picture
        // back.
        if (--self->_workingAnimationCount == 0 && self->_body) self->_body->setVisible(true);
    });
    addChildAt(animation, 0);
    SH::startAnimation(animation, true);
}

}  // namespace bm
