/*
 * Keeps an obstacle's picture and its appear animation from showing together: starting the
 * animation hides the picture, and the animation's completion shows it again. Disposal takes a
 * running animation off the clock.
 */
#include "board/Blocker.h"

#include "board/BoardArt.h"
#include "shell/SH.h"

namespace bm {

namespace {
constexpr int appearSoundFrame = 2;
}

Blocker::Blocker(std::string atlas, int level) : _atlas(std::move(atlas)), _level(level) {}

void Blocker::decreaseLevel() {
    --_level;
}

void Blocker::hideBody() {
    if (_body) _body->setVisible(false);
}

void Blocker::setBody(const std::string& textureName) {
    // A first picture starts visible. Later ones inherit the flag, so a redraw during the appear
    // animation stays hidden.
    const bool visible = !_body || _body->visible();
    if (_body) _body->removeFromParent(true);
    _body = BoardArt::centredImage(_atlas, textureName);
    if (!_body) return;
    _body->setVisible(visible);
    addChild(_body);
}

void Blocker::playAppear(const std::string& prefix, const std::string& sound) {
    if (isDisposed()) return;
    // A newer appearance replaces one still playing, so only one completion shows the picture.
    if (auto running = _appearAnimation.lock()) {
        SH::stopAndRemoveFromClock(running);
        running->removeFromParent(true);
    }
    hideBody();
    auto animation = SH::newAnimation(BoardArt::atlas(_atlas), prefix);
    if (!sound.empty()) animation->setSoundAtFrame(sound, appearSoundFrame);
    // A shared_ptr must already own the blocker, otherwise this reference is empty and the
    // completion never shows the body.
    std::weak_ptr<Blocker> weak = std::static_pointer_cast<Blocker>(weak_from_this().lock());
    animation->addEventListener(rt::MovieClip::COMPLETE, [weak](rt::Event&) {
        auto self = weak.lock();
        if (!self || self->isDisposed()) return;
        // The body is looked up only now, so a picture swapped in during the animation is the one
        // shown.
        if (self->_body) self->_body->setVisible(true);
    });
    addChild(animation);
    _appearAnimation = animation;
    SH::startAnimation(animation, true);
}

void Blocker::onDispose() {
    if (auto running = _appearAnimation.lock()) SH::stopAndRemoveFromClock(running);
    _body.reset();
    rt::Sprite::onDispose();
}

}  // namespace bm
