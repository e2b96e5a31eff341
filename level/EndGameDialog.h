#pragma once

#include <memory>
#include <string>

#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "shell/UIText.h"

namespace bm {

// The quit banner: the objective banner's background and line, showing the given text. A plain container
// that the level scene moves and removes.
class EndGameDialog : public rt::Sprite {
  public:
    explicit EndGameDialog(std::string text);

    // Null when the picture is missing (logged).
    const std::shared_ptr<rt::Image>& background() const { return _background; }
    const std::shared_ptr<UIText>& label() const { return _label; }

  private:
    std::shared_ptr<rt::Image> _background;
    std::shared_ptr<UIText> _label;
};

}  // namespace bm
