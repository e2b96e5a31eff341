#include "shell/UIButton.h"

#include <cmath>

namespace bm {

std::shared_ptr<const rt::ColorMatrixFilter> UIButton::_filterWhite;

UIButton::UIButton(std::shared_ptr<rt::Texture> texture) : rt::Button(std::move(texture)) {
    setScaleWhenDown(1);
}

void UIButton::initilizeTextures() {
    _filterWhite = rt::ColorMatrixFilter::brightness(0.15f);
}

void UIButton::stateApplied(rt::ButtonState state) {
    setFilter(state == rt::ButtonState::Down ? _filterWhite : nullptr);
}

void UIButton::createText(std::string caption, std::string_view styleName, double xRatio, double yRatio) {
    if (_buttonText) {
        _buttonText->removeFromParent(true);
        _buttonText.reset();
    }
    // The body's place in the button, so a caption also sits right after alignAllToCenter.
    const rt::Rectangle body = buttonBody()->getBounds(this);
    _buttonText = std::make_shared<UIText>(body.width * (0.9 - 2 * std::abs(0.5 - xRatio)), body.height * 0.9,
                                           std::move(caption), styleName);
    _buttonText->alignPivot();
    _buttonText->setX(body.x + body.width * xRatio);
    _buttonText->setY(body.y + body.height * yRatio);
    addChild(_buttonText);
}

void UIButton::alignAllToCenter() {
    contents()->alignPivot();
    body()->alignPivot();
    alignPivot();
}

}  // namespace bm
