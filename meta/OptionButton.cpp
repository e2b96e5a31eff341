/*
 * Scales the button's body to match the toggle state, with a tween or at once. Both ways first
 * drop the body's tweens, since one still running would overwrite the new scale.
 */
#include "meta/OptionButton.h"

#include "runtime/anim/DisplayProperties.h"
#include "runtime/anim/Juggler.h"

namespace bm {

OptionButton::OptionButton(std::shared_ptr<rt::Texture> texture) : UIToggleButton(std::move(texture)) {
    alignAllToCenter();
}

void OptionButton::updateToggleState() {
    auto& juggler = rt::Juggler::shared();
    juggler.removeTweens(buttonBody());
    juggler.tween(buttonBody(), lookSeconds, rt::Transitions::easeInOut)
        ->animate(rt::prop::scale(buttonBody()), lookScale());
}

void OptionButton::updateToggleStateInstantly() {
    rt::Juggler::shared().removeTweens(buttonBody());
    buttonBody()->setScale(lookScale());
}

}  // namespace bm
