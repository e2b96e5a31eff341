/*
 * Builds and times one beam of the colour bomb. The constructor lays the looping pieces and crops
 * them with a mask, and updateDistance() stretches and crops them again as the victim moves.
 * startAnimation() schedules explode(), whose clip leads to fadeAndHit(); that calls the hit
 * callback and, once the fade is over, the end callback. The owner calls release() at the end,
 * which takes the pieces off the clock and drops both callbacks.
 */
#include "board/BombOneColourLine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/BoardArt.h"
#include "runtime/anim/DisplayProperties.h"
#include "runtime/anim/Juggler.h"
#include "runtime/core/Log.h"
#include "runtime/display/Quad.h"
#include "shell/AnimationWithSound.h"
#include "shell/SH.h"

namespace bm {

BombOneColourLine::BombOneColourLine(double requiredHeight, std::uint32_t targetColour)
    : _requiredHeight(std::max(0.0, requiredHeight)),
      _distance(_requiredHeight),
      _targetColour(targetColour),
      _partLayer(std::make_shared<rt::Sprite>()) {
    addChild(_partLayer);
    const auto atlas = BoardArt::atlas("bombs-3");
    double covered = 0;
    double across = 0;
    // One piece more than needed when the length is an exact multiple of a piece.
    do {
        // Each piece goes half its own length beyond what is already covered. With pieces of 40
        // and a required height of 100, they sit at -20, -60 and -100 and cover 120.
        auto part = SH::newAnimation(atlas, "bomb-one-colour-line-", true);
        part->setColor(_targetColour);
        part->setRotation(std::numbers::pi / 2);
        const double along = part->width();
        across = std::max(across, part->height());
        part->setY(-(covered + along / 2));
        _partLayer->addChild(part);
        SH::startAnimation(part, false);
        _parts.push_back(part);
        // A piece without length would never advance the covered distance, and the loop would not
        // end.
        if (along <= 0) break;
        covered += along;
    } while (covered <= _requiredHeight);
    _stripWidth = across;
    // The mask sits beside the strip, in the beam's space, so stretching the strip leaves it alone.
    _partLayerMask = std::make_shared<rt::Quad>(std::max(_stripWidth, 1.0), 1.0);
    _partLayerMask->setX(-_stripWidth / 2);
    addChild(_partLayerMask);
    _partLayer->setMask(_partLayerMask);
    setMaskLength(_requiredHeight);
}

// The mask is 1 high, so its scale equals its length; moving it up by the same amount keeps its
// lower edge at the beam's origin.
void BombOneColourLine::setMaskLength(double length) {
    _partLayerMask->setY(-length);
    _partLayerMask->setScaleY(length);
}

void BombOneColourLine::updateDistance(double distance) {
    _distance = std::max(0.0, distance);
    const double length = std::max(_requiredHeight, _distance);
    // With a first length of 100, a distance of 150 gives scale 1.5 and a mask of 150, while a
    // distance of 60 keeps scale 1 and only shortens the mask. A first length of 0 is kept out of
    // the division.
    _partLayer->setScaleY(_requiredHeight > 0 ? length / _requiredHeight : 1);
    setMaskLength(_distance);
}

// Needs a beam already owned by a shared_ptr, because of shared_from_this(). The start and wait
// durations only add up to the time of the explosion; the end duration sets the fade.
void BombOneColourLine::startAnimation(double delayTime, double startDuration, double waitDuration,
                                       double endDuration, Callback bombCallback,
                                       Callback endAnimationCallback) {
    _delayTime = delayTime;
    _startDuration = startDuration;
    _waitDuration = waitDuration;
    _endDuration = endDuration;
    _bombCallback = std::move(bombCallback);
    _endAnimationCallback = std::move(endAnimationCallback);
    std::weak_ptr<BombOneColourLine> weak = std::static_pointer_cast<BombOneColourLine>(shared_from_this());
    rt::Juggler::shared().delayCall(std::static_pointer_cast<BombOneColourLine>(shared_from_this()),
                                    delayTime + startDuration + waitDuration, [weak] {
                                        if (auto self = weak.lock()) self->explode();
                                    });
}

void BombOneColourLine::explode() {
    // The explosion goes on the beam's parent, so the beam's rotation and fade do not touch it.
    auto* layer = parent();
    auto boom = SH::newAnimation(BoardArt::atlas("bombs-3"), "bomb-one-colour-bomb-");
    boom->setScale(effectScale);
    // The far end of the turned beam: its up direction, `distance` away from the origin.
    boom->setX(x() + std::sin(rotation()) * _distance);
    boom->setY(y() - std::cos(rotation()) * _distance);
    // A beam hidden because its victim left the display explodes without a sound.
    if (visible()) boom->setSoundAtFrame("bomb-one-colour-bomb", soundFrameId);
    std::weak_ptr<BombOneColourLine> weak = std::static_pointer_cast<BombOneColourLine>(shared_from_this());
    auto next = [weak] {
        if (auto self = weak.lock()) self->fadeAndHit();
    };
    // Frames count from 0, so frame 14 exists only in a clip of at least 15. A shorter clip
    // triggers the hit on completion, as otherwise the beam would never return and the bomb would
    // never finish.
    if (boom->numFrames() > fadeFrameId) {
        boom->addFrameAction(fadeFrameId, next);
    } else {
        rt::log().error(
            "BombOneColourLine: its explosion has {} frames, fewer than the {} it needs; the hit "
            "comes at its end",
            boom->numFrames(), fadeFrameId + 1);
        boom->addEventListener(rt::MovieClip::COMPLETE, [next](rt::Event&) { next(); });
    }
    if (layer) layer->addChild(boom);
    SH::startAnimation(boom, true);
}

void BombOneColourLine::fadeAndHit() {
    auto self = std::static_pointer_cast<BombOneColourLine>(shared_from_this());
    std::weak_ptr<BombOneColourLine> weak = self;
    auto& juggler = rt::Juggler::shared();
    auto fade = juggler.tween(self, _endDuration / 2);
    fade->animate(rt::prop::alpha(self), 0);
    fade->setOnComplete([weak] {
        auto beam = weak.lock();
        if (beam && beam->_endAnimationCallback) beam->_endAnimationCallback(*beam);
    });
    // The hit goes through the juggler rather than being called inside the explosion's frame
    // action. The callback is tested when it fires, because release() may have cleared it by then.
    juggler.delayCall(self, 0, [weak] {
        auto beam = weak.lock();
        if (beam && beam->_bombCallback) beam->_bombCallback(*beam);
    });
}

void BombOneColourLine::release() {
    for (const auto& part : _parts)
        SH::stopAndRemoveFromClock(part);
    _parts.clear();
    _partLayer->setMask(nullptr);
    // Without its callbacks, a call still pending on the juggler can no longer reach the bomb.
    _bombCallback = nullptr;
    _endAnimationCallback = nullptr;
    removeFromParent(true);
}

}  // namespace bm
