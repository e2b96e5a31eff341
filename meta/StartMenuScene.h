#pragma once

#include <memory>
#include <optional>

#include "runtime/display/Event.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "shell/BaseScene.h"
#include "shell/UIButton.h"
#include "shell/UIText.h"

namespace bm {

// The start screen: the title picture, Play, and Connect or Log out; while a login runs only
// "Connecting..." is shown. Buttons and label share one scale; coordinates are stage units.
class StartMenuScene : public BaseScene {
  public:
    enum class UIState { LoggedOut = 1, Connecting = 2, LoggedIn = 3 };
    // The landscape row (login, gap, Play) fits this share of the screen; the portrait column (login above
    // Play) fits its own. Both also fit the label's 200-unit height.
    static constexpr double rowWidthShare = 0.7;
    static constexpr double rowHeightShare = 0.2;
    static constexpr double columnWidthShare = 0.7;
    static constexpr double columnHeightShare = 0.3;
    static constexpr double labelHeight = 200;

    StartMenuScene();

    // Nothing when `state` is the current one; otherwise shows the state's buttons or label, makes its HUD
    // call and lays the scene out again.
    void updateUIState(UIState state);
    // Connecting, the HUD hidden.
    void loginFacebook() { updateUIState(UIState::Connecting); }
    // Logged out, the HUD showing only the information button.
    void cancelLoginFacebook() { updateUIState(UIState::LoggedOut); }
    void updateSize() override;

    // Empty only while the constructor runs.
    std::optional<UIState> currentUIState() const { return _currentUIState; }
    // Null when the atlas lacks the button picture (logged).
    const std::shared_ptr<UIButton>& playButton() const { return _playButton; }
    const std::shared_ptr<UIButton>& loginButton() const { return _loginButton; }
    const std::shared_ptr<UIButton>& logoutButton() const { return _logoutButton; }
    const std::shared_ptr<UIText>& progressLabel() const { return _progressLabel; }
    // The one scale of the buttons and the label.
    double controlScale() const { return _controlScale; }

  private:
    void onTriggered(rt::Event& event);
    std::shared_ptr<UIButton> makeButton(const char* texture, const char* captionKey, const char* style);
    void placeBackground();
    void placeControls();

    std::optional<UIState> _currentUIState;
    double _controlScale = 1;
    std::shared_ptr<rt::Sprite> _bgLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Image> _bgHorizontal;
    std::shared_ptr<rt::Image> _bgVertical;
    std::shared_ptr<UIButton> _playButton;
    std::shared_ptr<UIButton> _loginButton;
    std::shared_ptr<UIButton> _logoutButton;
    std::shared_ptr<UIText> _progressLabel;
};

}  // namespace bm
