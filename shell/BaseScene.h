#pragma once

#include "runtime/display/Sprite.h"
#include "shell/Resizable.h"

namespace bm {

// A full-screen part of the game: a per-frame hook (only while displayed) and a relayout hook.
class BaseScene : public rt::Sprite, public Resizable {
  public:
    BaseScene();
    void updateSize() override {}

  protected:
    // Seconds passed since the previous frame.
    virtual void updateFrame(double /*passedTime*/) {}
};

}  // namespace bm
