#pragma once

#include "shell/UIToggleButton.h"

namespace bm {

// The settings button at the bottom left; toggle state 1 while its panel is open, when its picture is
// drawn a little larger.
class OptionButton : public UIToggleButton {
  public:
    static constexpr double openScale = 1.1;
    static constexpr double lookSeconds = 0.25;

    explicit OptionButton(std::shared_ptr<rt::Texture> texture);

    void updateToggleState() override;
    void updateToggleStateInstantly() override;

  private:
    double lookScale() const { return toggleState() == 1 ? openScale : 1.0; }
};

}  // namespace bm
