#pragma once

#include "shell/UIButton.h"

namespace bm {

// A button with a two-state toggle (0 or 1) that flips on every tap before the triggered event reaches any
// listener, so listeners read the new state. Subclasses show the state.
class UIToggleButton : public UIButton {
  public:
    explicit UIToggleButton(std::shared_ptr<rt::Texture> texture) : UIButton(std::move(texture)) {}

    int toggleState() const { return _toggleState; }
    // No visual change; a state other than 0 or 1 is refused (logged).
    void setToggleStateInstantly(int state);

    // Show the current state with an animation, or at once.
    virtual void updateToggleState() {}
    virtual void updateToggleStateInstantly() {}

  protected:
    void willTrigger() override;

  private:
    int _toggleState = 0;
};

}  // namespace bm
