#pragma once

#include "meta/MuteToggleButton.h"

namespace bm {

// The option panel's music toggle; its state is the stored music setting.
class BGMButton : public MuteToggleButton {
  public:
    BGMButton(std::shared_ptr<rt::Texture> texture, std::shared_ptr<rt::Texture> slash);
};

}  // namespace bm
