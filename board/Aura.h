#pragma once

#include <memory>

#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"

namespace bm {

class AnimationWithSound;

// The lit aura of a cell: the still picture "aura", or the appear animation that ends on it.
// However many auras light at once, one "aura-appear" sound starts; the next may start once some aura
// animation has passed its eleventh frame.
class Aura : public rt::Sprite {
  public:
    // 1 while an aura sound counts as playing.
    static int numOfPlayingSFX;
    static constexpr int releaseFrame = 10;
    static constexpr int showFrame = 15;

    // `parity` has no effect; `animated` chooses the appear animation over the still picture.
    Aura(int parity, bool animated);
    ~Aura() override;

    // The count back to 0; also what a new board does, so an aura cut off earlier cannot silence the next.
    static void releaseSfxCount() { numOfPlayingSFX = 0; }

    const std::shared_ptr<rt::Image>& still() const { return _still; }
    std::shared_ptr<AnimationWithSound> animation() const { return _animation.lock(); }

  protected:
    void onDispose() override;

  private:
    void startAppear();
    void showAura();
    void release();

    std::shared_ptr<rt::Image> _still;
    std::weak_ptr<AnimationWithSound> _animation;
    bool _released = true;
};

}  // namespace bm
