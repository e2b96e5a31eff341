#pragma once

#include <memory>

#include "meta/BGMButton.h"
#include "meta/SFXButton.h"
#include "runtime/display/Event.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextureAtlas.h"
#include "shell/UIButton.h"

namespace bm {

// The panel the option button opens: effects mute, music mute and exit on a short background that reaches
// right from the panel's origin. Handles its own buttons' taps.
class OptionTab : public rt::Sprite {
  public:
    // The one layout the HUD asks for.
    static constexpr int shortLayout = 3;
    static constexpr double sfxXRatio = 0.308642;
    static constexpr double bgmXRatio = 0.5679;
    static constexpr double exitXRatio = 0.82963;

    explicit OptionTab(const std::shared_ptr<rt::TextureAtlas>& atlas);

    // Lays the panel out; a layout other than 3 is refused (logged).
    void gotoState(int layout);

    const std::shared_ptr<rt::Image>& background() const { return _background; }
    const std::shared_ptr<SFXButton>& sfxButton() const { return _sfxButton; }
    const std::shared_ptr<BGMButton>& bgmButton() const { return _bgmButton; }
    const std::shared_ptr<UIButton>& exitButton() const { return _exitButton; }

  private:
    void onTriggered(rt::Event& event);

    std::shared_ptr<rt::Image> _background;
    std::shared_ptr<SFXButton> _sfxButton;
    std::shared_ptr<BGMButton> _bgmButton;
    std::shared_ptr<UIButton> _exitButton;
};

}  // namespace bm
