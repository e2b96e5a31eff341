#pragma once

#include <memory>
#include <string>

#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "shell/UIText.h"

namespace bm {

// The banner of a met objective: the small in-level background, the "reached" line, the objective's symbol
// above the background and the won mark at the symbol's place, all centred on the origin. A plain
// container: the level scene moves and removes it.
class WonObjectiveDialog : public rt::Sprite {
  public:
    static constexpr double symbolShrinkDelaySeconds = 0.6;
    static constexpr double symbolShrinkSeconds = 0.3;
    static constexpr double markGrowSeconds = 0.4;

    // `colour` is the objective colour of a colour-hunt level, -1 when there is none.
    WonObjectiveDialog(int levelType, int colour);

    // The symbol gives way to the won mark.
    void playAnimation();

    // Null when a picture is missing (logged).
    const std::shared_ptr<rt::Image>& background() const { return _background; }
    const std::shared_ptr<rt::Image>& symbol() const { return _symbol; }
    const std::shared_ptr<rt::Image>& wonMark() const { return _wonMark; }
    const std::string& symbolName() const { return _symbolName; }
    const std::shared_ptr<UIText>& label() const { return _label; }

  private:
    std::shared_ptr<rt::Image> _background;
    std::shared_ptr<rt::Image> _symbol;
    std::shared_ptr<rt::Image> _wonMark;
    std::string _symbolName;
    std::shared_ptr<UIText> _label;
};

}  // namespace bm
