#pragma once

#include <memory>
#include <string>

#include "runtime/display/TextureAtlas.h"
#include "shell/AnimationWithSound.h"

namespace bm {

// Makes frame animations from atlases and runs them on the shared animation clock (rt::Juggler::shared()).
class SH {
  public:
    SH() = delete;

    // A new, not yet started animation of the atlas's sub-textures named exactly `prefix` followed by digits,
    // in name order, its pivot at the centre of its first frame. Without an atlas or a matching frame it is
    // an empty one-frame animation that completes at once (logged).
    static std::shared_ptr<AnimationWithSound> newAnimation(
        const std::shared_ptr<rt::TextureAtlas>& atlas, const std::string& prefix, bool loop = false,
        double frameRate = rt::MovieClip::defaultFrameRate);

    // Puts it on the clock. With autoRemove, its first completion takes it off the clock, removes it from its
    // parent and disposes it, after the completion handlers attached before this call.
    static void startAnimation(const std::shared_ptr<AnimationWithSound>& animation, bool autoRemove);

    // Takes it off the clock if it is there; it stays in its parent.
    static void stopAndRemoveFromClock(const std::shared_ptr<AnimationWithSound>& animation);
};

}  // namespace bm
