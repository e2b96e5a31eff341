#pragma once

#include <memory>

#include "runtime/display/Event.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "shell/BaseScene.h"
#include "shell/UIButton.h"
#include "shell/UIText.h"

namespace bm {

// The start screen: the title picture, Play, and Connect or Log out; while a login runs only
// "Connecting..." is shown.
class StartMenuScene : public BaseScene {
  public:
    enum class State { LoggedOut, LoggedIn, Connecting };

    StartMenuScene();

    // The connecting state, the HUD hidden.
    void loginFacebook();
    // The logged-out state, the HUD showing only the information button.
    void cancelLoginFacebook();
    void updateSize() override;

    State state() const { return _state; }
    // Null when the atlas lacks the button picture (logged).
    const std::shared_ptr<UIButton>& playButton() const { return _playButton; }
    const std::shared_ptr<UIButton>& connectButton() const { return _connectButton; }
    const std::shared_ptr<UIButton>& logoutButton() const { return _logoutButton; }
    const std::shared_ptr<UIText>& connectingLabel() const { return _connectingLabel; }

  private:
    void setState(State state);
    void onTriggered(rt::Event& event);
    std::shared_ptr<UIButton> makeButton(const char* captionKey);
    void placeBackground();

    State _state = State::LoggedOut;
    std::shared_ptr<rt::Sprite> _bgLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Image> _bgHorizontal;
    std::shared_ptr<rt::Image> _bgVertical;
    std::shared_ptr<UIButton> _playButton;
    std::shared_ptr<UIButton> _connectButton;
    std::shared_ptr<UIButton> _logoutButton;
    std::shared_ptr<UIText> _connectingLabel;
};

}  // namespace bm
