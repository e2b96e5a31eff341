/*
 * Keeps a state that a tap flips and then shows through the subclass's override.
 */
#include "shell/UIToggleButton.h"

#include "runtime/core/Log.h"

namespace bm {

void UIToggleButton::setToggleStateInstantly(int state) {
    if (state != 0 && state != 1) {
        rt::log().error("UIToggleButton: toggle state {} is neither 0 nor 1; it stays {}", state,
                        _toggleState);
        return;
    }
    _toggleState = state;
}

void UIToggleButton::willTrigger() {
    // Swaps 0 and 1; the setter's check keeps other values out.
    _toggleState = 1 - _toggleState;
    updateToggleState();
}

}  // namespace bm
