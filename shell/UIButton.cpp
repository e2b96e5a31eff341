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
    const rt::Rectangle body = buttonBody()->getBounds(this);
    _buttonText = std::make_shared<UIText>(body.width * (0.9 - 2 * std::abs(0.5 - xRatio)), body.height * 0.9,
                                           std::move(caption), styleName);
    _buttonText->alignPivot();
    _textRatioX = xRatio;
    _textRatioY = yRatio;
    placeText();
    addChild(_buttonText);
}

void UIButton::placeText() {
    if (!_buttonText) return;
    // The body's place in the button, so a caption sits on the body whichever of createText and
    // alignAllToCenter came first.
    const rt::Rectangle body = buttonBody()->getBounds(this);
    _buttonText->setX(body.x + body.width * _textRatioX);
    _buttonText->setY(body.y + body.height * _textRatioY);
}

void UIButton::alignAllToCenter() {
    // The body first: centring the contents around a body not yet centred would move the body twice.
    body()->alignPivot();
    contents()->alignPivot();
    placeText();
    // The body's centre, not the centre of all bounds: a caption or badge reaching past the body would
    // otherwise pull the button off its place.
    const rt::Rectangle body = buttonBody()->getBounds(this);
    setPivotX(body.x + body.width / 2);
    setPivotY(body.y + body.height / 2);
}

}  // namespace bm
