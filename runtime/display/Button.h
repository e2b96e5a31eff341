#pragma once

#include <memory>

#include "runtime/display/ButtonState.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Texture.h"

namespace rt {

class TouchEvent;

// A pressable texture. Children: contents() (first child), holding body() (its first child, the picture of
// the current state); subclasses add badges and captions to the contents. The whole button is one touch
// target.
//
// Press rule: a touch that begins on the button presses it (Down). While it moves, leaving the button's
// bounds grown by maxDragDistance() on each side releases it (Up) and coming back presses it again. A touch
// that ends while pressed sends a bubbling "triggered" event; a cancelled one only releases it. Hovering
// shows Over. A disabled button ignores touches.
class Button : public DisplayObjectContainer {
  public:
    // Missing state textures fall back to the up texture.
    explicit Button(std::shared_ptr<Texture> upState, std::shared_ptr<Texture> downState = nullptr,
                    std::shared_ptr<Texture> overState = nullptr,
                    std::shared_ptr<Texture> disabledState = nullptr);

    // Shared by every button; 50 at first. 0: leaving the bounds releases at once.
    static double maxDragDistance();
    static void setMaxDragDistance(double distance);

    ButtonState state() const { return _state; }
    // Applies the state's texture, scale and alpha to the contents, then runs stateApplied.
    void setState(ButtonState state);
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);

    // Scale of the contents while pressed, about the body's centre; 1 means no shrink. 0.9 at first.
    double scaleWhenDown() const { return _scaleWhenDown; }
    void setScaleWhenDown(double scale);
    double scaleWhenOver() const { return _scaleWhenOver; }
    void setScaleWhenOver(double scale);
    double alphaWhenDown() const { return _alphaWhenDown; }
    void setAlphaWhenDown(double alpha);
    // 0.5 at first without a disabled texture, 1 with one.
    double alphaWhenDisabled() const { return _alphaWhenDisabled; }
    void setAlphaWhenDisabled(double alpha);

    const std::shared_ptr<Texture>& upState() const { return _upState; }
    void setUpState(std::shared_ptr<Texture> texture);
    void setDownState(std::shared_ptr<Texture> texture);
    void setOverState(std::shared_ptr<Texture> texture);
    void setDisabledState(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Sprite>& contents() const { return _contents; }
    const std::shared_ptr<Image>& body() const { return _body; }

    // Anything inside hit means the button is hit.
    DisplayObject* hitTest(Point local) override;

  protected:
    // Runs at the end of setState, after the base has applied the state.
    virtual void stateApplied(ButtonState) {}
    // Runs just before the triggered event is dispatched.
    virtual void willTrigger() {}

  private:
    void onTouch(TouchEvent& event);
    void refreshState() { setState(_state); }
    const std::shared_ptr<Texture>& textureFor(ButtonState state) const;

    std::shared_ptr<Texture> _upState, _downState, _overState, _disabledState;
    std::shared_ptr<Sprite> _contents;
    std::shared_ptr<Image> _body;
    ButtonState _state = ButtonState::Up;
    bool _enabled = true;
    double _scaleWhenDown = 0.9;
    double _scaleWhenOver = 1;
    double _alphaWhenDown = 1;
    double _alphaWhenDisabled;
    Rectangle _triggerBounds;
};

}  // namespace rt
