/*
 * Turns touches on a button into state changes, and a touch that ends while pressed into a
 * triggered event. Touch events reach onTouch() through the listener added in the constructor; it
 * picks a state, and setState() rebuilds the look of the contents from scratch. Setters for
 * textures, scales and alphas reapply the current state the same way, so their effect shows at
 * once. The drag distance is shared by all buttons.
 */
#include "runtime/display/Button.h"

#include "runtime/core/Log.h"
#include "runtime/display/TouchEvent.h"

namespace rt {

namespace {

// Returned by reference so that the setter can write to it; the static inside is initialised on
// first use, whichever source file asks first.
double& sharedMaxDragDistance() {
    static double distance = 50;
    return distance;
}

}  // namespace

// Members are initialised in the order the class declares them, so _upState and _disabledState are
// filled before _body and _alphaWhenDisabled read them. Moving those fields in the class would
// break this.
Button::Button(std::shared_ptr<Texture> upState, std::shared_ptr<Texture> downState,
               std::shared_ptr<Texture> overState, std::shared_ptr<Texture> disabledState)
    : _upState(std::move(upState)),
      _downState(std::move(downState)),
      _overState(std::move(overState)),
      _disabledState(std::move(disabledState)),
      _contents(std::make_shared<Sprite>()),
      _body(std::make_shared<Image>(_upState)),
      _alphaWhenDisabled(_disabledState ? 1.0 : 0.5) {
    if (!_upState) log().warn("Button: made without an up texture");
    _contents->addChild(_body);
    addChild(_contents);
    // The listener lives in this object's own list, so `this` is valid whenever it runs.
    addEventListener(Event::TOUCH, [this](Event& e) {
        if (auto* touch = e.as<TouchEvent>()) onTouch(*touch);
    });
}

double Button::maxDragDistance() {
    return sharedMaxDragDistance();
}

void Button::setMaxDragDistance(double distance) {
    // Written as a negated test so that NaN, which fails every comparison, also ends up as 0.
    if (!(distance >= 0)) {
        log().warn("Button: drag distance {} taken as 0", distance);
        distance = 0;
    }
    sharedMaxDragDistance() = distance;
}

const std::shared_ptr<Texture>& Button::textureFor(ButtonState state) const {
    const std::shared_ptr<Texture>* chosen = &_upState;
    switch (state) {
        case ButtonState::Up:
            break;
        case ButtonState::Down:
            chosen = &_downState;
            break;
        case ButtonState::Over:
            chosen = &_overState;
            break;
        case ButtonState::Disabled:
            chosen = &_disabledState;
            break;
    }
    return *chosen ? *chosen : _upState;
}

void Button::setState(ButtonState state) {
    // There is no early return for an unchanged state, because refreshState() relies on a full
    // reapply. Position, scale and alpha of the contents are reset first, so nothing of the
    // previous state lingers and values set on the contents from outside are lost.
    _state = state;
    _contents->setX(0);
    _contents->setY(0);
    _contents->setScale(1);
    _contents->setAlpha(1);
    _body->setTexture(textureFor(state));

    double scale = 1;
    switch (state) {
        case ButtonState::Down:
            scale = _scaleWhenDown;
            _contents->setAlpha(_alphaWhenDown);
            break;
        case ButtonState::Over:
            scale = _scaleWhenOver;
            break;
        case ButtonState::Disabled:
            _contents->setAlpha(_alphaWhenDisabled);
            break;
        case ButtonState::Up:
            break;
    }
    if (scale != 1) {
        // Scale about the body's centre, wherever the contents' pivot lies.
        Rectangle b = _body->bounds();
        _contents->setScale(scale);
        // A point c of the contents lands at x + scale * (c - pivot), and this x keeps the centre
        // where it was at scale 1. For a body 100 wide at 0, pivot 0 and scale 0.9, x is 0.1 * 50
        // = 5, so the body spans 5 to 95.
        _contents->setX((1 - scale) * (b.x + b.width / 2 - _contents->pivotX()));
        _contents->setY((1 - scale) * (b.y + b.height / 2 - _contents->pivotY()));
    }
    stateApplied(state);
}

void Button::setEnabled(bool enabled) {
    // Without this check, enabling a button that is already enabled would throw it out of a press
    // or hover.
    if (_enabled == enabled) return;
    _enabled = enabled;
    setState(enabled ? ButtonState::Up : ButtonState::Disabled);
}

void Button::setScaleWhenDown(double scale) {
    _scaleWhenDown = scale;
    if (_state == ButtonState::Down) refreshState();
}

void Button::setScaleWhenOver(double scale) {
    _scaleWhenOver = scale;
    if (_state == ButtonState::Over) refreshState();
}

void Button::setAlphaWhenDown(double alpha) {
    _alphaWhenDown = alpha;
    if (_state == ButtonState::Down) refreshState();
}

void Button::setAlphaWhenDisabled(double alpha) {
    _alphaWhenDisabled = alpha;
    if (_state == ButtonState::Disabled) refreshState();
}

void Button::setUpState(std::shared_ptr<Texture> texture) {
    _upState = std::move(texture);
    refreshState();
}

void Button::setDownState(std::shared_ptr<Texture> texture) {
    _downState = std::move(texture);
    refreshState();
}

void Button::setOverState(std::shared_ptr<Texture> texture) {
    _overState = std::move(texture);
    refreshState();
}

void Button::setDisabledState(std::shared_ptr<Texture> texture) {
    _disabledState = std::move(texture);
    refreshState();
}

DisplayObject* Button::hitTest(Point local) {
    // Whatever part the base test finds, the button itself is reported, so touches on captions or
    // badges target the button.
    return DisplayObjectContainer::hitTest(local) ? this : nullptr;
}

void Button::onTouch(TouchEvent& event) {
    if (!_enabled) return;
    const Touch* touch = event.getTouch(*this);
    if (!touch) {
        setState(ButtonState::Up);  // the hovering pointer left
        return;
    }
    switch (touch->phase()) {
        case TouchPhase::Hover:
            setState(ButtonState::Over);
            break;
        case TouchPhase::Began:
            if (_state != ButtonState::Down) {
                // Measured before Down is applied, since that state may shrink the contents, and
                // kept for the whole press. With a distance of 50, global bounds from 100 to 200
                // accept the pointer from 50 to 250.
                _triggerBounds = getBounds(nullptr).inflated(maxDragDistance(), maxDragDistance());
                setState(ButtonState::Down);
            }
            break;
        case TouchPhase::Moved: {
            bool inside = _triggerBounds.contains({touch->globalX(), touch->globalY()});
            if (_state == ButtonState::Down && !inside)
                setState(ButtonState::Up);
            else if (_state == ButtonState::Up && inside)
                setState(ButtonState::Down);
            break;
        }
        case TouchPhase::Ended:
            if (_state == ButtonState::Down) {
                // Up is applied before the handlers run; done afterwards, it would overwrite the
                // Disabled state of a button that its own handler disables.
                setState(ButtonState::Up);
                if (touch->cancelled()) break;
                willTrigger();
                dispatchEventWith(Event::TRIGGERED, true);
            }
            break;
    }
}

}  // namespace rt
