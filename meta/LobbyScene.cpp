#include "meta/LobbyScene.h"

#include <algorithm>
#include <cmath>

#include "Settings.h"
#include "director/AppDirector.h"
#include "player/Player.h"
#include "runtime/app/OpenAddress.h"
#include "runtime/core/Log.h"
#include "runtime/display/TouchEvent.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/Helper.h"
#include "shell/LoadingScene.h"
#include "shell/SoundManager.h"
#include "shell/UIButton.h"
#include "shell/UIText.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

const char* const nodeTable = "level-node-positions";

// The director's image service, or the shared assets where no director runs.
bool imageLoaded(const std::string& name) {
    if (AppDirector* director = AppDirector::singleton()) return director->isImageLoaded(name);
    return GameAssets::shared().isImageLoaded(name);
}

std::shared_ptr<rt::Image> makeImage(const std::string& name) {
    if (AppDirector* director = AppDirector::singleton()) return director->newImage(name);
    return GameAssets::shared().newImage(name);
}

void playEffect(const char* name) {
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX(name);
}

}  // namespace

std::string LobbyScene::mapSoonVersion() {
    return std::string(GameConfig::lobbySceneValues.mapSoonVersion);
}

std::string_view LobbyScene::facebookUrl() {
    return settings::fanPageUrl;
}

std::string LobbyScene::mapName(int mapId) const {
    return mapId == _strip.mapCount() ? "map-soon" : "map-" + std::to_string(mapId);
}

LobbyScene::LobbyScene() {
    _loadingScene = std::make_shared<LoadingScene>("Loading...");
    addChild(_loadingScene);

    AppDirector* director = AppDirector::singleton();
    auto table =
        director ? director->getJsonObject(nodeTable) : GameAssets::shared().getJsonObject(nodeTable);
    if (table)
        _strip = MapStrip::fromTable(*table, GlobalState::resolutionRatio);
    else
        rt::log().error("map: the table \"{}\" is not loaded", nodeTable);
    const int count = _strip.mapCount();
    _maps.resize(count + 1);
    _levelNodeses.resize(count + 1);
    _requestCounts.assign(count + 1, 0);

    const Player* player = Player::singleton();
    const int next = player ? player->getReachedLevel() + 1 : 1;
    _startLevel = std::clamp(GlobalState::level > 0 ? GlobalState::level : next, 1, GameConfig::maxLevel);
    _currentMapId = _strip.mapOfLevel(_startLevel);

    addChild(_mainLayer);
    _mainLayer->addChild(_mapLayer);
    // Pictures come and go under a finger: the touch lands on the loading screen beneath, which stays, so
    // the finger's end is never lost with a dropped picture.
    _mapLayer->setTouchable(false);
    _mainLayer->addChild(_levelNodeLayer);
    _mainLayer->addChild(_profilePictureLayer);
    _atlas = GameAssets::shared().getTextureAtlas("huds");

    // Placed before any size change, so that a resize before the first load keeps the start level's map.
    _totalLength = _strip.totalLength();
    _mainLayer->setScale(mapScale());
    placeStartView();
    _currentMapId = _strip.mapOfLevel(_startLevel);

    preloadNewMapsIfAny();
    if (!_isLoading) finishLoad();
}

LobbyScene::~LobbyScene() {
    if (_specialDialogTimer) _specialDialogTimer->stop();
}

void LobbyScene::onDispose() {
    _alive.reset();
    if (_specialDialogTimer) _specialDialogTimer->stop();
    _specialDialogTimer.reset();
    removeEventListeners(rt::Event::TOUCH);
    removeEventListeners(rt::Event::TRIGGERED);
    _listening = false;
    BaseScene::onDispose();
}

std::shared_ptr<rt::Image> LobbyScene::picture(int mapId) const {
    return mapId >= 1 && mapId < static_cast<int>(_maps.size()) ? _maps[mapId] : nullptr;
}

bool LobbyScene::hasLevelNodes(int mapId) const {
    return mapId >= 1 && mapId < static_cast<int>(_levelNodeses.size()) && _levelNodeses[mapId].has_value();
}

double LobbyScene::mapScale() const {
    const double height = GameConfig::mapConstantLength * GlobalState::resolutionRatio;
    return height > 0 ? GlobalState::screenHeight / height : 1;
}

bool LobbyScene::inWindow(int mapId) const {
    return mapId >= std::max(1, _currentMapId - mapDisplayRange) &&
           mapId <= std::min(_strip.mapCount(), _currentMapId + mapDisplayRange);
}

void LobbyScene::placeStartView() {
    const int m = _strip.mapOfLevel(_startLevel);
    const rt::Point node = _strip.nodePosition(m, _strip.indexOfLevel(_startLevel));
    _mainLayer->setX(-node.x * _mainLayer->scaleX() + GlobalState::screenWidth / 2);
    clampPosition();
}

void LobbyScene::clampPosition() {
    _mainLayer->setX(_strip.clampX(_mainLayer->x(), _mainLayer->scaleX(), GlobalState::screenWidth));
}

void LobbyScene::currentMapCheck() {
    const int current = _strip.currentMap(_mainLayer->x(), _mainLayer->scaleX());
    if (current == _currentMapId) return;
    _currentMapId = current;
    // A new window asks again for the images that failed, a few times per screen.
    for (auto it = _failedMapIds.begin(); it != _failedMapIds.end();) {
        if (_requestCounts[*it] <= mapImageRetries)
            it = _failedMapIds.erase(it);
        else
            ++it;
    }
    preloadNewMapsIfAny();
    if (!_isLoading) loadNewMaps();
}

void LobbyScene::preloadNewMapsIfAny() {
    if (_didUnloadAll) return;
    for (int m = 1; m <= _strip.mapCount(); ++m) {
        const bool wanted =
            !_maps[m] && inWindow(m) && !_failedMapIds.contains(m) && !imageLoaded(mapName(m));
        if (!wanted) {
            _loadingMapIds.erase(m);
        } else if (!_loadingMapIds.contains(m)) {
            _loadingMapIds.insert(m);
            requestImage(m);
            _isLoading = true;
        }
    }
}

void LobbyScene::requestImage(int mapId) {
    const auto& versions = GameConfig::mapVersions();
    std::string path;
    if (mapId == _strip.mapCount())
        path = "map-soon-" + mapSoonVersion();
    else if (mapId < static_cast<int>(versions.size()))
        path = mapName(mapId) + "-" + versions[mapId];
    ++_requestCounts[mapId];
    AppDirector* director = AppDirector::singleton();
    if (path.empty() || !director) {
        rt::log().warn("map: no picture to ask for map {}", mapId);
        _failedMapIds.insert(mapId);
        return;
    }
    rt::log().info("map: asking for {}", path);
    const std::string name = mapName(mapId);
    rt::LifeToken::Watch alive = _alive.watch();
    director->loadImage(path, name, [this, alive, mapId, name](double progress) {
        if (!alive || progress < 1 || imageLoaded(name)) return;
        // Counted as arrived: the strip goes on without this picture.
        if (mapId < _strip.mapCount())
            rt::log().warn("map: the picture of episode {} is missing", mapId);
        else
            rt::log().warn("map: the coming-soon picture is missing");
        _failedMapIds.insert(mapId);
    });
}

void LobbyScene::updateFrame(double) {
    scrollStep();
    if (_isLoading) pollLoading();
}

void LobbyScene::pollLoading() {
    preloadNewMapsIfAny();
    if (!_loadingMapIds.empty()) return;
    _isLoading = false;
    finishLoad();
}

void LobbyScene::finishLoad() {
    rt::log().info("map: the window of map {} is in", _currentMapId);
    loadNewMaps();
    if (!_firstTimeLoaded) {
        _firstTimeLoaded = true;
        firstLoadWork();
    }
}

void LobbyScene::loadNewMaps() {
    double s = 0;
    for (int m = 1; m <= _strip.mapCount(); ++m) {
        if (inWindow(m)) {
            if (!_maps[m]) {
                if (auto image = makeImage(mapName(m))) {
                    image->setX(s);
                    image->setY(0);
                    _mapLayer->addChild(image);
                    _maps[m] = image;
                    if (m == _strip.mapCount()) buildComingSoonPage(s, *image);
                }
            }
            if (m < _strip.mapCount() && !_levelNodeses[m]) buildLevelNodes(m);
        } else {
            dropMap(m);
        }
        if (const MapStrip::Map* map = _strip.map(m)) s += map->width - 1;
    }
    _totalLength = s;
    _mainLayer->setScale(mapScale());
    clampPosition();
}

void LobbyScene::dropMap(int mapId) {
    if (auto& nodes = _levelNodeses[mapId]) {
        for (auto it = nodes->rbegin(); it != nodes->rend(); ++it)
            (*it)->removeFromParent(true);
        nodes.reset();
    }
    if (!_maps[mapId]) return;
    _maps[mapId]->removeFromParent(true);
    _maps[mapId].reset();
    if (mapId == _strip.mapCount()) {
        for (const std::shared_ptr<rt::DisplayObject>& node :
             {std::static_pointer_cast<rt::DisplayObject>(_comingSoonText),
              std::static_pointer_cast<rt::DisplayObject>(_facebookButton),
              std::static_pointer_cast<rt::DisplayObject>(_twitterButton)})
            if (node) node->removeFromParent(true);
        _comingSoonText.reset();
        _facebookButton.reset();
        _twitterButton.reset();
    }
    if (std::abs(mapId - _currentMapId) > mapDisplayRange + 2) {
        if (AppDirector* director = AppDirector::singleton()) director->unloadImage(mapName(mapId));
    }
}

void LobbyScene::buildComingSoonPage(double left, const rt::Image& picture) {
    const double w = picture.width();
    const double h = picture.height();
    _comingSoonText = std::make_shared<UIText>(
        0.8 * w, 0.2 * h, Localizer::getLocalizedStringFor("coming soon"), "coming-soon");
    _comingSoonText->alignFormat();
    _comingSoonText->setX(left + 0.1 * w);
    _comingSoonText->setY(0.6426 * h - 0.1 * h);
    _levelNodeLayer->addChild(_comingSoonText);
    auto place = [&](const char* name, double fx) {
        auto button = GameAssets::shared().newUIButtonFromTextureAtlas("huds", name);
        if (!button) return button;
        button->alignAllToCenter();
        button->setX(left + fx * w);
        button->setY(0.8074 * h);
        _levelNodeLayer->addChild(button);
        return button;
    };
    _facebookButton = place("button-soon-facebook", 0.43);
    _twitterButton = place("button-soon-twitter", 0.57);
}

void LobbyScene::buildLevelNodes(int mapId) {
    // The nodes and profile pictures of the map come with the level-node work; the map knows it is built.
    _levelNodeses[mapId].emplace();
}

void LobbyScene::firstLoadWork() {
    placeStartView();
    _isEnablingLevelNode = true;
    if (!_listening) {
        _listening = true;
        addEventListener(rt::Event::TOUCH, [this](rt::Event& event) { onTouch(event); });
        addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
    }
    GlobalState::gotNewLevel = false;
    if (SoundManager* sound = SoundManager::singleton()) sound->playMenuBGM();
    if (_specialDialog) startSpecialDialogDelay();
    currentMapCheck();
}

void LobbyScene::onTouch(rt::Event& event) {
    const auto& touches = static_cast<rt::TouchEvent&>(event).touches();
    if (touches.empty()) return;
    const rt::Touch& touch = touches.front();
    const rt::Point point{touch.globalX(), touch.globalY()};
    switch (touch.phase()) {
        case rt::TouchPhase::Began:
            _firstTouch = point;
            break;
        case rt::TouchPhase::Moved:
            if (!_firstTouch) {
                _firstTouch = point;
                break;
            }
            _velocity = 0.2 * (point.x - _firstTouch->x);
            while (std::abs(_velocity) >= 0.2 * GlobalState::screenWidth && _velocity != 0)
                _velocity *= 0.9;
            break;
        case rt::TouchPhase::Ended:
            _firstTouch.reset();
            break;
        default:
            break;
    }
}

void LobbyScene::scrollStep() {
    if (_velocity == 0) return;
    const double before = _mainLayer->x();
    _mainLayer->setX(before + _velocity);
    clampPosition();
    currentMapCheck();
    if (_firstTouch) return;
    _velocity *= 0.8;
    if (std::abs(_velocity) < 1 || _mainLayer->x() == before) _velocity = 0;
}

void LobbyScene::onTriggered(rt::Event& event) {
    if (!_isEnablingLevelNode) return;
    const auto* target = event.target();
    if (_facebookButton && target == _facebookButton.get()) {
        playEffect("select");
        rt::openAddress(facebookUrl());
    } else if (_twitterButton && target == _twitterButton.get()) {
        playEffect("select");
        if (!twitterUrl.empty())
            rt::openAddress(twitterUrl);
        else if (AppDirector* director = AppDirector::singleton())
            director->showInfoDialog();
    }
}

void LobbyScene::unloadAllMaps() {
    if (_loadingScene) _loadingScene->setVisible(false);
    for (int m = 1; m <= _strip.mapCount(); ++m) {
        if (AppDirector* director = AppDirector::singleton())
            director->unloadImage(mapName(m));
        else
            GameAssets::shared().unloadImage(mapName(m));
    }
    _didUnloadAll = true;
    _loadingMapIds.clear();
}

void LobbyScene::prepreSpecialDialog(int dialog) {
    const Player* player = Player::singleton();
    if (!player || player->playerId() < 1 || _specialDialog) return;
    if (dialog != static_cast<int>(SpecialDialog::SendEnergy) &&
        dialog != static_cast<int>(SpecialDialog::LuckyWheel)) {
        rt::log().warn("map: no special dialog {}", dialog);
        return;
    }
    _specialDialog = static_cast<SpecialDialog>(dialog);
    // A map whose images were all in finished its first load already: the delay starts at the mark.
    if (_firstTimeLoaded) startSpecialDialogDelay();
}

void LobbyScene::startSpecialDialogDelay() {
    if (_specialDialogTimer || !_specialDialog) return;
    rt::LifeToken::Watch alive = _alive.watch();
    const SpecialDialog dialog = *_specialDialog;
    _specialDialogTimer = Helper::delayThenCallback(specialDialogDelayMs, [this, alive, dialog](DataTimer&) {
        if (alive && !isDisposed()) openSpecialDialog(dialog);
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
    _mainLayer->setScale(mapScale());
    if (_firstTimeLoaded) {
        clampPosition();
        currentMapCheck();
    } else {
        // Until the first load the view is the start view and the window the start level's.
        placeStartView();
    }
    if (_loadingScene) _loadingScene->updateSize();
}

}  // namespace bm
