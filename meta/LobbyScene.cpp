#include "meta/LobbyScene.h"

#include <algorithm>

#include "director/AppDirector.h"
#include "player/Player.h"
#include "runtime/core/Log.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/Helper.h"
#include "shell/SoundManager.h"

namespace bm {

namespace {

std::string mapName(int episode) {
    return "map-" + std::to_string(episode);
}

}  // namespace

std::string LobbyScene::mapSoonVersion() {
    return std::string(GameConfig::lobbySceneValues.mapSoonVersion);
}

LobbyScene::LobbyScene() {
    const Player* player = Player::singleton();
    const int next = player ? player->getReachedLevel() + 1 : 1;
    _startLevel = std::clamp(GlobalState::level > 0 ? GlobalState::level : next, 1, GameConfig::maxLevel);
    _episode = GameConfig::episodeOf(_startLevel);
}

void LobbyScene::requestPicture() {
    GameAssets& assets = GameAssets::shared();
    const auto& versions = GameConfig::mapVersions();
    if (!assets.assets() || assets.isImageLoaded(mapName(_episode))) {
        _picture = PictureState::Arrived;
        return;
    }
    if (_episode >= static_cast<int>(versions.size())) {
        rt::log().warn("map: no picture version for episode {}", _episode);
        _picture = PictureState::Arrived;
        return;
    }
    _picture = PictureState::Loading;
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    assets.loadImage(mapName(_episode) + "-" + versions[_episode], mapName(_episode),
                     [weak](double progress) {
                         auto self = weak.lock();
                         if (self && progress >= 1)
                             static_cast<LobbyScene&>(*self)._picture = PictureState::Arrived;
                     });
}

LobbyScene::~LobbyScene() {
    if (_specialDialogTimer) _specialDialogTimer->stop();
}

void LobbyScene::unloadAllMaps() {
    GameAssets& assets = GameAssets::shared();
    for (int i = 1; i <= GameConfig::maxEpisode; ++i)
        assets.unloadImage(mapName(i));
    assets.unloadImage("map-soon");
}

void LobbyScene::prepreSpecialDialog(int dialog) {
    const Player* player = Player::singleton();
    if (!player || player->playerId() < 1 || _firstLoadingFinished) return;
    if (dialog == static_cast<int>(SpecialDialog::SendEnergy) ||
        dialog == static_cast<int>(SpecialDialog::LuckyWheel))
        _specialDialog = static_cast<SpecialDialog>(dialog);
    else
        rt::log().warn("map: no special dialog {}", dialog);
}

void LobbyScene::updateFrame(double) {
    if (_firstLoadingFinished) return;
    if (_picture == PictureState::NotAsked) requestPicture();
    if (_picture != PictureState::Arrived) return;
    _map = GameAssets::shared().newImage(mapName(_episode));
    // A picture that failed to load leaves the map bare, not half-started.
    if (!_map) rt::log().warn("map: the picture of episode {} is missing", _episode);
    onFirstLoadingFinished();
}

void LobbyScene::onFirstLoadingFinished() {
    _firstLoadingFinished = true;
    if (_map) addChildAt(_map, 0);
    updateSize();
    GlobalState::gotNewLevel = false;
    if (SoundManager* sound = SoundManager::singleton()) sound->playMenuBGM();
    if (!_specialDialog) return;
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    const SpecialDialog dialog = *_specialDialog;
    _specialDialogTimer = Helper::delayThenCallback(specialDialogDelayMs, [weak, dialog](DataTimer&) {
        auto self = weak.lock();
        if (self && !self->isDisposed()) static_cast<LobbyScene&>(*self).openSpecialDialog(dialog);
    });
}

void LobbyScene::openSpecialDialog(SpecialDialog dialog) {
    AppDirector* director = AppDirector::singleton();
    if (!director) return;
    if (dialog == SpecialDialog::SendEnergy)
        director->showSendEnergiesDialog();
    else
        director->showLuckyWheelDialog();
}

void LobbyScene::updateSize() {
    if (!_map) return;
    // The episode picture fits the screen height.
    _map->setScale(1);
    const double h = _map->height();
    if (h > 0) _map->setScale(GlobalState::screenHeight / h);
}

}  // namespace bm
