#include "meta/StartMenuScene.h"

#include <algorithm>

#include "director/AppDirector.h"
#include "meta/HUDs.h"
#include "player/PlatformWrapper.h"
#include "player/Player.h"
#include "runtime/core/Log.h"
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

}  // namespace

StartMenuScene::StartMenuScene() {
    addChild(_bgLayer);
    _bgHorizontal = GameAssets::shared().newImage("bg-start-h");
    _bgVertical = GameAssets::shared().newImage("bg-start-v");
    _playButton = makeButton("Play!");
    _connectButton = makeButton("Connect!");
    _logoutButton = makeButton("Log out!");
    _connectingLabel = std::make_shared<UIText>(600, 120, "Connecting...", "button-11");
    _connectingLabel->alignPivot();
    addChild(_connectingLabel);
    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });

    Player* player = Player::singleton();
    setState(player && player->loggedInSuccess() ? State::LoggedIn : State::LoggedOut);
    if (HUDs* h = hud()) h->playShowOnlyInfoButton();
    if (SoundManager* sound = SoundManager::singleton()) sound->playMenuBGM();
    updateSize();
    rt::log().info("Start menu is up");
}

std::shared_ptr<UIButton> StartMenuScene::makeButton(const char* captionKey) {
    auto button = GameAssets::shared().newUIButtonFromTextureAtlas("huds", "button-start-menu");
    if (!button) return nullptr;
    button->alignAllToCenter();
    button->createText(Localizer::getLocalizedStringFor(captionKey), "button-11", 0.5, 0.5);
    addChild(button);
    return button;
}

void StartMenuScene::setState(State state) {
    _state = state;
    auto show = [](const auto& node, bool shown) {
        if (node) node->setVisible(shown);
    };
    show(_playButton, state != State::Connecting);
    show(_connectButton, state == State::LoggedOut);
    show(_logoutButton, state == State::LoggedIn);
    show(_connectingLabel, state == State::Connecting);
}

void StartMenuScene::loginFacebook() {
    setState(State::Connecting);
    if (HUDs* h = hud()) h->playHideEverything();
}

void StartMenuScene::cancelLoginFacebook() {
    setState(State::LoggedOut);
    if (HUDs* h = hud()) h->playShowOnlyInfoButton();
}

void StartMenuScene::onTriggered(rt::Event& event) {
    const auto* target = event.target();
    // The director may replace this scene inside these calls: nothing of it is used afterwards.
    if (_playButton && target == _playButton.get()) {
        if (AppDirector* director = AppDirector::singleton()) {
            director->gotoLobbyScene();
            director->checkSpecialDialogNeed();
        }
    } else if (_connectButton && target == _connectButton.get()) {
        setState(State::Connecting);
        if (AppDirector* director = AppDirector::singleton()) director->loginFacebook();
    } else if (_logoutButton && target == _logoutButton.get()) {
        setState(State::LoggedOut);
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

void StartMenuScene::updateSize() {
    placeBackground();
    const double w = GlobalState::screenWidth;
    const double h = GlobalState::screenHeight;
    auto place = [](const auto& node, double x, double y) {
        if (!node) return;
        node->setX(x);
        node->setY(y);
    };
    if (GlobalState::isVertical) {
        // The login button above Play, both centred.
        place(_connectButton, w / 2, h * 0.70);
        place(_logoutButton, w / 2, h * 0.70);
        place(_playButton, w / 2, h * 0.82);
        place(_connectingLabel, w / 2, h * 0.76);
    } else {
        // Side by side near the bottom, "Connecting..." between them.
        place(_connectButton, w * 0.30, h * 0.85);
        place(_logoutButton, w * 0.30, h * 0.85);
        place(_playButton, w * 0.70, h * 0.85);
        place(_connectingLabel, w / 2, h * 0.85);
    }
}

}  // namespace bm
