#include "shell/AnimationWithSound.h"

#include "runtime/core/Log.h"
#include "shell/SoundManager.h"

namespace bm {

void AnimationWithSound::setSoundAtFrame(std::string sfxName, int frame) {
    _sfxName = std::move(sfxName);
    if (frame < 0 || frame >= std::max(numFrames(), 1)) {
        rt::log().error("AnimationWithSound: frame {} of \"{}\" is outside its {} frames; it plays no sound",
                        frame, _sfxName, numFrames());
        return;
    }
    // The action lives in the clip and is released when it is disposed, so `this` is alive whenever it runs.
    addFrameAction(frame, [this] { playSound(); });
}

void AnimationWithSound::playSound() const {
    SoundManager* sound = SoundManager::singleton();
    if (!sound) {
        rt::log().error("AnimationWithSound: no sound manager yet; \"{}\" is not played", _sfxName);
        return;
    }
    sound->playSFX(_sfxName);
}

}  // namespace bm
