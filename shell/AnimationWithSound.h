#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/anim/MovieClip.h"

namespace bm {

// A frame animation that can play a sound effect (through the sound manager) when it reaches a frame.
class AnimationWithSound : public rt::MovieClip {
  public:
    using rt::MovieClip::MovieClip;

    // Plays `sfxName` through SoundManager::playSFX each time `frame` is reached. The name is one for the
    // whole animation: a later call renames the effect of every frame registered before.
    void setSoundAtFrame(std::string sfxName, int frame);
    const std::string& sfxName() const { return _sfxName; }

  private:
    void playSound() const;

    std::string _sfxName;
};

}  // namespace bm
