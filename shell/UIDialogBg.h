#pragma once

#include <string>

#include "runtime/display/Sprite.h"

namespace bm {

// Base of the dialog backgrounds. It has no title, so both title operations do nothing here.
class UIDialogBg : public rt::Sprite {
  public:
    virtual void setTitleText(std::string) {}
    // Moves the title to x = ratio x picture width.
    virtual void setTitleOffsetX(double) {}
};

}  // namespace bm
