/*
 * Builds frame animations from an atlas and puts them on or takes them off the shared clock.
 * Creating does not start anything: a caller passes the result to startAnimation, and either
 * autoRemove or stopAndRemoveFromClock ends its time on the clock.
 */
#include "shell/SH.h"

#include "runtime/anim/Juggler.h"
#include "runtime/core/Log.h"

namespace bm {

std::shared_ptr<AnimationWithSound> SH::newAnimation(const std::shared_ptr<rt::TextureAtlas>& atlas,
                                                     const std::string& prefix, bool loop, double frameRate) {
    std::vector<std::shared_ptr<rt::Texture>> frames;
    if (!atlas)
        rt::log().error("SH: no atlas for the animation \"{}\"; it is empty and completes at once", prefix);
    else if (frames = atlas->texturesWithPrefixAndDigits(prefix); frames.empty())
        rt::log().error(
            "SH: no frame named \"{}\" followed by digits; the animation is empty and completes at once",
            prefix);
    auto animation = std::make_shared<AnimationWithSound>(std::move(frames), frameRate, loop);
    // An animation without frames may have no texture, and then there is no first frame to centre
    // on.
    if (animation->texture()) animation->alignPivot();
    return animation;
}

void SH::startAnimation(const std::shared_ptr<AnimationWithSound>& animation, bool autoRemove) {
    if (!animation) {
        rt::log().error("SH: startAnimation without an animation");
        return;
    }
    rt::Juggler::shared().add(animation);
    if (!autoRemove) return;
    // The listener is held by the animation itself, so it must not own it.
    std::weak_ptr<AnimationWithSound> weak = animation;
    animation->addEventListener(rt::MovieClip::COMPLETE, [weak](rt::Event&) {
        auto self = weak.lock();
        // A completion handler that ran earlier may have disposed the animation already; disposing
        // again is avoided here.
        if (!self || self->isDisposed()) return;
        // The locked pointer keeps the animation alive while the clock and the parent let go of
        // it.
        rt::Juggler::shared().remove(self);
        self->removeFromParent();
        self->dispose();
    });
}

void SH::stopAndRemoveFromClock(const std::shared_ptr<AnimationWithSound>& animation) {
    if (animation && rt::Juggler::shared().contains(animation)) rt::Juggler::shared().remove(animation);
}

}  // namespace bm
