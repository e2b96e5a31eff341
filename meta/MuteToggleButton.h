#pragma once

#include <memory>

#include "runtime/display/Image.h"
#include "shell/UIToggleButton.h"

namespace bm {

// A toggle with the slash picture over it: toggle state 1 = muted (slash at full size), 0 = sounding (no
// slash). The base of the option panel's effects and music buttons.
class MuteToggleButton : public UIToggleButton {
  public:
    static constexpr double lookSeconds = 0.25;

    // Takes `muted` as its state and shows it at once.
    MuteToggleButton(std::shared_ptr<rt::Texture> texture, std::shared_ptr<rt::Texture> slash, bool muted);

    void updateToggleState() override;
    void updateToggleStateInstantly() override;

    const std::shared_ptr<rt::Image>& slash() const { return _slash; }

  private:
    double slashScale() const { return toggleState() == 1 ? 1.0 : 0.0; }

    std::shared_ptr<rt::Image> _slash;
};

}  // namespace bm
