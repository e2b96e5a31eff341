#pragma once

#include "meta/MuteToggleButton.h"

namespace bm {

// The option panel's sound-effects toggle; its state is the stored effects setting.
class SFXButton : public MuteToggleButton {
  public:
    SFXButton(std::shared_ptr<rt::Texture> texture, std::shared_ptr<rt::Texture> slash);
};

}  // namespace bm
