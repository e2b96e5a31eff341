/*
 * Shows or hides the slash by scaling it to 1 or 0 as the toggle state changes, either over
 * lookSeconds or at once. The slash is a child of the button's contents, so it moves with them.
 */
#include "meta/MuteToggleButton.h"

#include "runtime/anim/DisplayProperties.h"
#include "runtime/anim/Juggler.h"

namespace bm {

MuteToggleButton::MuteToggleButton(std::shared_ptr<rt::Texture> texture, std::shared_ptr<rt::Texture> slash,
                                   bool muted)
    : UIToggleButton(std::move(texture)), _slash(std::make_shared<rt::Image>(std::move(slash))) {
    alignAllToCenter();
    _slash->alignPivot();
    buttonContents()->addChild(_slash);
    setToggleStateInstantly(muted ? 1 : 0);
    updateToggleStateInstantly();
}

void MuteToggleButton::updateToggleState() {
    auto& juggler = rt::Juggler::shared();
    // A tween still running would go on writing the scale against the new one.
    juggler.removeTweens(_slash);
    juggler.tween(_slash, lookSeconds, rt::Transitions::easeInOut)
        ->animate(rt::prop::scale(_slash), slashScale());
}

void MuteToggleButton::updateToggleStateInstantly() {
    rt::Juggler::shared().removeTweens(_slash);
    _slash->setScale(slashScale());
}

}  // namespace bm
