#include "meta/StartMenuScene.h"

#include <algorithm>
#include <array>

#include "director/AppDirector.h"
#include "meta/HUDs.h"
#include "player/PlatformWrapper.h"
#include "player/Player.h"
#include "shell/GameAssets.h"
#include "shell/GlobalState.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

HUDs* hud() {
    AppDirector* director = AppDirector::singleton();
    return director ? director->huds().get() : nullptr;
}

struct StateLook {
    bool label;
    bool login;
    bool logout;
    bool play;
    void (HUDs::*hudCall)();
};

// Indexed by the state's number.
constexpr std::array<StateLook, 4> stateLooks{{
    {},
    {false, true, false, true, &HUDs::playShowOnlyInfoButton},
    {true, false, false, false, &HUDs::playHideEverything},
    {false, false, true, true, &HUDs::playShowOnlyInfoButton},
}};

// Gap between the landscape row's buttons and between the portrait column's, in button units.
constexpr double controlGap = 80;

rt::Rectangle bodyOf(const std::shared_ptr<UIButton>& button) {
    return button ? button->buttonBody()->getBounds(button.get()) : rt::Rectangle{};
}

}  // namespace

StartMenuScene::StartMenuScene() {
    addChild(_bgLayer);
    _bgHorizontal = GameAssets::shared().newImage("bg-start-h");
    _bgVertical = GameAssets::shared().newImage("bg-start-v");
    _loginButton = makeButton("button-start-menu-facebook", "Connect!", "button-7");
    _logoutButton = makeButton("button-start-menu-facebook", "Log out!", "button-7");
    _playButton = makeButton("button-start-menu", "Play!", "button-11");
    // Shown as written: the label is not looked up in the language table.
    _progressLabel =
        std::make_shared<UIText>(GlobalState::screenWidth, labelHeight, "Connecting...", "loading-start");
    _progressLabel->alignFormat();
    _progressLabel->setVisible(false);
    addChild(_progressLabel);
    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });

    updateSize();
    const Player* player = Player::singleton();
    updateUIState(player && player->loggedInSuccess() ? UIState::LoggedIn : UIState::LoggedOut);
    if (SoundManager* sound = SoundManager::singleton()) sound->playMenuBGM();
}

std::shared_ptr<UIButton> StartMenuScene::makeButton(const char* texture, const char* captionKey,
                                                     const char* style) {
    auto button = GameAssets::shared().newUIButtonFromTextureAtlas("huds", texture);
    if (!button) return nullptr;
    button->createText(Localizer::getLocalizedStringFor(captionKey), style, 0.5, 0.5);
    button->alignAllToCenter();
    button->setVisible(false);
    addChild(button);
    return button;
}

void StartMenuScene::updateUIState(UIState state) {
    if (_currentUIState == state) return;
    _currentUIState = state;
    const StateLook& look = stateLooks[static_cast<int>(state)];
    auto show = [](const auto& node, bool shown) {
        if (node) node->setVisible(shown);
    };
    show(_progressLabel, look.label);
    show(_loginButton, look.login);
    show(_logoutButton, look.logout);
    show(_playButton, look.play);
    if (HUDs* h = hud()) (h->*look.hudCall)();
    updateSize();
}

void StartMenuScene::onTriggered(rt::Event& event) {
    const auto* target = event.target();
    const bool handled = (_playButton && target == _playButton.get()) ||
                         (_loginButton && target == _loginButton.get()) ||
                         (_logoutButton && target == _logoutButton.get());
    if (!handled) return;
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX("select");
    // The director may replace this scene inside these calls: nothing of it is used afterwards.
    if (target == _playButton.get()) {
        if (AppDirector* director = AppDirector::singleton()) {
            director->gotoLobbyScene();
            director->checkSpecialDialogNeed();
        }
    } else if (target == _loginButton.get()) {
        updateUIState(UIState::Connecting);
        if (AppDirector* director = AppDirector::singleton()) director->loginFacebook();
    } else {
        updateUIState(UIState::LoggedOut);
        if (PlatformWrapper::platform) PlatformWrapper::platform->logoutFacebook();
    }
}

void StartMenuScene::placeBackground() {
    auto picture = GlobalState::isVertical ? _bgVertical : _bgHorizontal;
    while (_bgLayer->numChildren() > 0)
        _bgLayer->removeChildAt(0);
    _bgLayer->setScale(1);
    if (!picture) return;
    picture->alignPivot();
    _bgLayer->addChild(picture);
    _bgLayer->setX(GlobalState::screenWidth / 2);
    _bgLayer->setY(GlobalState::screenHeight / 2);
    const double w = _bgLayer->width();
    const double h = _bgLayer->height();
    if (w > 0 && h > 0)
        _bgLayer->setScale(std::max(GlobalState::screenWidth / w, GlobalState::screenHeight / h));
}

void StartMenuScene::placeControls() {
    const double w = GlobalState::screenWidth;
    const double h = GlobalState::screenHeight;
    // Login and logout share the place and the size.
    const rt::Rectangle login = bodyOf(_loginButton ? _loginButton : _logoutButton);
    const rt::Rectangle play = bodyOf(_playButton);
    const bool vertical = GlobalState::isVertical;
    // The group the scale fits: the row side by side, or the column one above the other.
    const double groupWidth =
        vertical ? std::max(login.width, play.width) : login.width + controlGap + play.width;
    // In the row the label's box stands between the buttons and counts for the height; in the column it
    // takes the hidden login button's place and may reach into the gap.
    const double loginSlot = vertical ? login.height : std::max(login.height, labelHeight);
    const double groupHeight =
        vertical ? loginSlot + controlGap + play.height : std::max(loginSlot, play.height);
    const double widthShare = vertical ? columnWidthShare : rowWidthShare;
    const double heightShare = vertical ? columnHeightShare : rowHeightShare;
    _controlScale = groupWidth > 0 && groupHeight > 0
                        ? std::min(widthShare * w / groupWidth, heightShare * h / groupHeight)
                        : 1;
    const double s = _controlScale;

    auto place = [s](const auto& node, double x, double y) {
        if (!node) return;
        node->setScale(s);
        node->setX(x);
        node->setY(y);
    };
    double loginX, loginY, playX, playY;
    if (vertical) {
        // The column's bottom at 0.92 of the height: login (or the label) above Play, both centred.
        playX = loginX = w / 2;
        playY = 0.92 * h - s * play.height / 2;
        loginY = playY - s * (play.height / 2 + controlGap + loginSlot / 2);
    } else {
        // The row centred near the bottom, the label between the buttons.
        const double left = (w - s * groupWidth) / 2;
        loginX = left + s * login.width / 2;
        playX = left + s * (login.width + controlGap + play.width / 2);
        playY = loginY = 0.86 * h;
    }
    place(_loginButton, loginX, loginY);
    place(_logoutButton, loginX, loginY);
    place(_playButton, playX, playY);

    // The label's box is as wide as the screen at the shared scale.
    _progressLabel->setScale(1);
    _progressLabel->setTextWidth(w / s);
    _progressLabel->alignPivot();
    place(_progressLabel, vertical ? loginX : w / 2, loginY);
}

void StartMenuScene::updateSize() {
    placeBackground();
    placeControls();
}

}  // namespace bm
