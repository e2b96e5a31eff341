/*
 * Shows the level map as a strip of pictures that scrolls sideways, keeping pictures and nodes
 * only for the maps around _currentMapId. The constructor places the view and asks for the images;
 * updateFrame polls until none is pending, and finishLoad then fills the window. The first load
 * also attaches the listeners and, after a newly won level, starts the walk: slide, burst, pulses,
 * level dialog. Scrolling and resizing pass through currentMapCheck, which shifts the window and
 * starts the next load. Delayed callbacks test _alive before they touch the scene.
 */
#include "meta/LobbyScene.h"

#include <algorithm>
#include <cmath>

#include "Settings.h"
#include "director/AppDirector.h"
#include "meta/HUDs.h"
#include "meta/LevelNode.h"
#include "meta/MapProfilePicture.h"
#include "player/Player.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/OpenAddress.h"
#include "runtime/core/Log.h"
#include "runtime/display/TouchEvent.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/Helper.h"
#include "shell/LoadingScene.h"
#include "shell/SH.h"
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

// Null without a director or before it has HUDs, so callers test the result.
HUDs* hud() {
    AppDirector* director = AppDirector::singleton();
    return director ? director->huds().get() : nullptr;
}

// A uniform scale tween on a node.
std::shared_ptr<rt::Tween> scaleTween(const std::shared_ptr<LevelNode>& node, double scale, int frames) {
    auto tween =
        std::make_shared<rt::Tween>(node, frames * GlobalState::secondPerFrame, rt::Transitions::linear);
    // The accessors hold the node weakly, so they don't themselves keep a node alive after the map
    // drops it. With the node gone, reading gives 1 and writing does nothing.
    std::weak_ptr<LevelNode> weak = node;
    tween->animate([weak] { return weak.lock() ? weak.lock()->scaleX() : 1.0; },
                   [weak](double value) {
                       if (auto n = weak.lock()) n->setScale(value);
                   },
                   scale);
    return tween;
}

}  // namespace

std::string LobbyScene::mapSoonVersion() {
    return std::string(GameConfig::lobbySceneValues.mapSoonVersion);
}

std::string_view LobbyScene::facebookUrl() {
    return settings::fanPageUrl;
}

std::string LobbyScene::mapName(int mapId) const {
    // The strip's last map is the coming-soon page: in a strip of 10, map 3 is "map-3" and map 10
    // is "map-soon".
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
    // Map ids start at 1, so the lists hold one entry more and index 0 stays unused.
    _maps.resize(count + 1);
    _levelNodeses.resize(count + 1);
    _requestCounts.assign(count + 1, 0);

    const Player* player = Player::singleton();
    _unlockedStage = player ? player->getReachedLevel() + 1 : 1;
    // The view starts at the level last played, unless none was chosen or a new one was just won.
    // With 7 reached and 5 played it starts at 5; after winning 7 for the first time it starts at
    // 8.
    _currentLevel = GlobalState::level < 1 || GlobalState::gotNewLevel ? _unlockedStage : GlobalState::level;
    _currentMapId = _strip.mapOfLevel(_currentLevel);

    addChild(_mainLayer);
    _mainLayer->addChild(_mapLayer);
    // Pictures come and go under a finger: the touch lands on the loading screen beneath, which stays, so
    // the finger's end is never lost with a dropped picture.
    _mapLayer->setTouchable(false);
    _mainLayer->addChild(_levelNodeLayer);
    _mainLayer->addChild(_profilePictureLayer);
    _atlas = GameAssets::shared().getTextureAtlas("huds");
    // The locked node's size is the measure for how far profile pictures stand from their nodes.
    if (auto locked = GameAssets::shared().getTextureFromTextureAtlas("huds", "level-node-locked")) {
        _nodeWidth = locked->width();
        _nodeHeight = locked->height();
    }

    // Placed before any size change, so that a resize before the first load keeps the start level's map.
    _totalLength = _strip.totalLength();
    _mainLayer->setScale(mapScale());
    placeStartView();
    _currentMapId = _strip.mapOfLevel(_currentLevel);

    preloadNewMapsIfAny();
    // With every image already in memory no frame has to pass: the first load, including
    // firstLoadWork, runs inside the constructor. Otherwise updateFrame takes it from here.
    if (!_isLoading) finishLoad();
}

LobbyScene::~LobbyScene() {
    // Callbacks still waiting in timers, tweens or image loads hold a watch on this token and
    // return once it is gone.
    _alive.reset();
    if (_specialDialogTimer) _specialDialogTimer->stop();
    if (_walkDialogTimer) _walkDialogTimer->stop();
}

// Ends everything that could call back into the scene, and leaves the base class for last. The
// destructor repeats the token and timer part for a scene that was not disposed first.
void LobbyScene::onDispose() {
    _alive.reset();
    if (_specialDialogTimer) _specialDialogTimer->stop();
    _specialDialogTimer.reset();
    if (_walkDialogTimer) _walkDialogTimer->stop();
    _walkDialogTimer.reset();
    // The walk's end would have taken its sync screen away; without it the screen would take every touch.
    if (_raisedSyncScreen) {
        _raisedSyncScreen = false;
        if (AppDirector* director = AppDirector::singleton()) director->removeSyncScene();
    }
    _walking = false;
    removeEventListeners(rt::Event::TOUCH);
    removeEventListeners(rt::Event::TRIGGERED);
    _listening = false;
    BaseScene::onDispose();
}

std::shared_ptr<rt::Image> LobbyScene::picture(int mapId) const {
    return mapId >= 1 && mapId < static_cast<int>(_maps.size()) ? _maps[mapId] : nullptr;
}

bool LobbyScene::hasLevelNodes(int mapId) const {
    // True as well for a map whose node list is empty, as buildLevelNodes leaves it when the
    // texture is missing.
    return mapId >= 1 && mapId < static_cast<int>(_levelNodeses.size()) && _levelNodeses[mapId].has_value();
}

double LobbyScene::mapScale() const {
    // Scales the strip so that its height fills the screen: a height of 1280 on a screen of 640
    // gives 0.5. A height of 0 would divide by zero, so it yields 1.
    const double height = GameConfig::mapConstantLength * GlobalState::resolutionRatio;
    return height > 0 ? GlobalState::screenHeight / height : 1;
}

bool LobbyScene::inWindow(int mapId) const {
    // The window is cut off at both ends of the strip: with a range of 2 and map 1 current it
    // covers maps 1 to 3.
    return mapId >= std::max(1, _currentMapId - mapDisplayRange) &&
           mapId <= std::min(_strip.mapCount(), _currentMapId + mapDisplayRange);
}

// Finds nodes only on maps inside the window. For a dropped map the answer is null, which the walk
// has to handle.
std::shared_ptr<LevelNode> LobbyScene::levelNode(int level) const {
    const int m = _strip.mapOfLevel(level);
    if (!hasLevelNodes(m)) return nullptr;
    for (const auto& node : *_levelNodeses[m])
        if (node->getLevel() == level) return node;
    return nullptr;
}

rt::Point LobbyScene::nodePlace(int level) const {
    // A level beyond the last stands at the last node.
    const int m = _strip.mapOfLevel(level);
    return _strip.nodePosition(m, _strip.indexOfLevel(level));
}

rt::Point LobbyScene::picturePlace(int level, double side) const {
    const rt::Point node = nodePlace(level);
    // A side of 1 or -1 mirrors the place about the node at the same height. The player's picture
    // uses 1 and a friend's -1, so both fit at one level.
    return {node.x + side * pictureOffsetShare * _nodeWidth, node.y + pictureOffsetShare * _nodeHeight};
}

void LobbyScene::placeStartView() {
    // Solves node.x * scale + x = half the screen. A node at 2000 with scale 0.5 on a screen 800
    // wide gives -1000 + 400 = -600. Near the ends of the strip the clamp wins over centring.
    _mainLayer->setX(-nodePlace(_currentLevel).x * _mainLayer->scaleX() + GlobalState::screenWidth / 2);
    clampPosition();
}

void LobbyScene::clampPosition() {
    _mainLayer->setX(_strip.clampX(_mainLayer->x(), _mainLayer->scaleX(), GlobalState::screenWidth));
}

void LobbyScene::currentMapCheck() {
    const int current = _strip.currentMap(_mainLayer->x(), _mainLayer->scaleX());
    // Called on every scrolling frame, so an unchanged map must cost nothing more.
    if (current == _currentMapId) return;
    _currentMapId = current;
    // A new window asks again for the images that failed, a few times per screen.
    for (auto it = _failedMapIds.begin(); it != _failedMapIds.end();) {
        // The count includes the first request, so a map gets that one plus mapImageRetries more.
        // After that it stays in the failed set.
        if (_requestCounts[*it] <= mapImageRetries)
            it = _failedMapIds.erase(it);
        else
            ++it;
    }
    preloadNewMapsIfAny();
    // When nothing had to be requested the new window can be filled at once; otherwise pollLoading
    // does it later.
    if (!_isLoading) loadNewMaps();
}

void LobbyScene::preloadNewMapsIfAny() {
    // After unloadAllMaps no image may be asked for again.
    if (_didUnloadAll) return;
    for (int m = 1; m <= _strip.mapCount(); ++m) {
        // An id is pending while its map lies in the window with no picture placed, no failure
        // noted and no image in memory. Once one of these changes, the id leaves _loadingMapIds,
        // and the empty set means the load is over.
        const bool wanted =
            !_maps[m] && inWindow(m) && !_failedMapIds.contains(m) && !imageLoaded(mapName(m));
        if (!wanted) {
            _loadingMapIds.erase(m);
        } else if (!_loadingMapIds.contains(m)) {
            _loadingMapIds.insert(m);
            requestImage(m);
            // Set even if the request failed at once. The failed id is cleared by the next poll,
            // so the load still finishes in the normal way.
            _isLoading = true;
        }
    }
}

void LobbyScene::requestImage(int mapId) {
    const auto& versions = GameConfig::mapVersions();
    // The version belongs to the path and not to the name: map 3 with version "b" is fetched as
    // map-3-b and kept as map-3. A map without a version entry leaves the path empty and counts as
    // failed.
    std::string path;
    if (mapId == _strip.mapCount())
        path = "map-soon-" + mapSoonVersion();
    else if (mapId < static_cast<int>(versions.size()))
        path = mapName(mapId) + "-" + versions[mapId];
    // Counted before the early return, so attempts without a path or director use up the retries
    // too.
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
        // The token is tested first, because the other captures matter only while the scene lives.
        // Full progress with the image still absent is how a failed load shows.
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
    // Scrolling comes first, since it may move the window and start a load that the same frame
    // then polls.
    scrollStep();
    if (_isLoading) pollLoading();
}

void LobbyScene::pollLoading() {
    // Run again for its side effect: it takes arrived and failed ids out of the pending set.
    preloadNewMapsIfAny();
    if (!_loadingMapIds.empty()) return;
    _isLoading = false;
    finishLoad();
}

void LobbyScene::finishLoad() {
    rt::log().info("map: the window of map {} is in", _currentMapId);
    loadNewMaps();
    if (!_firstTimeLoaded) {
        // firstLoadWork follows loadNewMaps because the walk needs the nodes and the player's
        // picture to exist.
        _firstTimeLoaded = true;
        firstLoadWork();
    }
}

void LobbyScene::loadNewMaps() {
    // Left edge of the map at hand. It advances for maps outside the window too, because the later
    // ones stand behind them.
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
            // Nodes don't wait for the picture, so a map whose image failed can still be played.
            // The coming-soon page has none.
            if (m < _strip.mapCount() && !_levelNodeses[m]) buildLevelNodes(m);
        } else {
            dropMap(m);
        }
        // Neighbours overlap by one unit: maps 1000 wide start at 0, 999 and 1998.
        if (const MapStrip::Map* map = _strip.map(m)) s += map->width - 1;
    }
    _totalLength = s;
    _mainLayer->setScale(mapScale());
    clampPosition();
}

void LobbyScene::dropMap(int mapId) {
    if (auto& nodes = _levelNodeses[mapId]) {
        for (auto it = nodes->rbegin(); it != nodes->rend(); ++it) {
            // The finger may have gone down on one of these nodes. They are hidden but stay in the
            // tree, and dropParkedNodes removes them when the touch ends.
            if (_firstTouch) {
                (*it)->setVisible(false);
                _parkedNodes.push_back(*it);
            } else {
                (*it)->removeFromParent(true);
            }
        }
        nodes.reset();
    }
    // Without a picture there is no coming-soon page to take down and no image to unload.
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
    // The image outlives its picture by two maps, so a short scroll back needs no new request.
    // With a range of 2, distances 3 and 4 keep it and 5 unloads it.
    if (std::abs(mapId - _currentMapId) > mapDisplayRange + 2) {
        if (AppDirector* director = AppDirector::singleton()) director->unloadImage(mapName(mapId));
    }
}

void LobbyScene::dropParkedNodes() {
    for (auto it = _parkedNodes.rbegin(); it != _parkedNodes.rend(); ++it)
        (*it)->removeFromParent(true);
    _parkedNodes.clear();
}

void LobbyScene::buildComingSoonPage(double left, const rt::Image& picture) {
    const double w = picture.width();
    const double h = picture.height();
    _comingSoonText = std::make_shared<UIText>(
        0.8 * w, 0.2 * h, Localizer::getLocalizedStringFor("coming soon"), "coming-soon");
    _comingSoonText->alignFormat();
    // A box 0.8 wide starting at 0.1 is centred on the page; taking off half its height puts its
    // middle at 0.6426 of the picture.
    _comingSoonText->setX(left + 0.1 * w);
    _comingSoonText->setY(0.6426 * h - 0.1 * h);
    _levelNodeLayer->addChild(_comingSoonText);
    auto place = [&](const char* name, double fx) {
        auto button = GameAssets::shared().newUIButtonFromTextureAtlas("huds", name);
        // A button missing from the atlas stays null, and onTriggered and dropMap test for that.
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
    // The list is created before the texture is checked. A map without the texture thus counts as
    // built, and loadNewMaps doesn't try and log it again while it stays in the window.
    auto& nodes = _levelNodeses[mapId].emplace();
    auto locked = GameAssets::shared().getTextureFromTextureAtlas("huds", "level-node-locked");
    if (!locked) {
        rt::log().error("map: no \"level-node-locked\" in atlas \"huds\"; map {} has no nodes", mapId);
        return;
    }
    const Player* player = Player::singleton();
    for (int k = 0; k < _strip.numOfNodes(mapId); ++k) {
        const int level = _strip.levelOfNode(mapId, k);
        const rt::Point place = _strip.nodePosition(mapId, k);
        auto node = std::make_shared<LevelNode>(locked);
        // Locked nodes are disabled below, yet have to look as solid as the others.
        node->setAlphaWhenDisabled(1);
        node->setLevel(level);
        _levelNodeLayer->addChild(node);
        if (level == _unlockedStage) {
            node->setUnlockedState(static_cast<int>(LevelNode::UnlockedState::Current));
            // Made once for the scene. It lives in its own layer, so it stays when its map is
            // dropped and must not be created again on the way back.
            if (!_playerMapProfilePicture) {
                _playerMapProfilePicture =
                    std::make_shared<MapProfilePicture>(player ? player->getFacebookUid() : "", true);
                const rt::Point at = picturePlace(level, 1);
                _playerMapProfilePicture->setX(at.x);
                _playerMapProfilePicture->setY(at.y);
                _playerMapProfilePicture->setScale(profilePictureScale);
                _profilePictureLayer->addChild(_playerMapProfilePicture);
            }
        } else if (level < _unlockedStage) {
            node->setUnlockedState(static_cast<int>(LevelNode::UnlockedState::Passed));
        } else {
            node->setUnlockedState(static_cast<int>(LevelNode::UnlockedState::Locked));
            node->setEnabled(false);
        }
        placeFriendPicture(level, picturePlace(level, -1));
        // Pivot on the whole node, stars included, so that the body stands on the place.
        const rt::Rectangle whole = node->getBounds(node.get());
        node->setPivotX(whole.x + whole.width / 2);
        node->setPivotY(whole.y + whole.height / 2);
        node->setX(place.x);
        // Stars lift the centre of the whole above that of the body. With an offset of 10 the node
        // goes 10 higher, which brings the body back onto its place.
        node->setY(place.y - node->getOffsetY());
        nodes.push_back(std::move(node));
    }
}

void LobbyScene::placeFriendPicture(int level, rt::Point place) {
    // Friends' pictures survive dropMap as well, so a rebuilt map finds them here and adds no
    // second one.
    if (_friendProfilePictures.contains(level)) return;
    const Player* player = Player::singleton();
    std::optional<std::string> uid = player ? player->getFriendUidAtLevel(level) : std::nullopt;
    // Rivals stand on the last three levels unless a friend is there. With a maxLevel of 100,
    // level 100 gets oflp1 and level 98 gets oflp3.
    const int rival = GameConfig::maxLevel - level + 1;
    if (!uid && rival >= 1 && rival <= 3) uid = "oflp" + std::to_string(rival);
    if (!uid) return;
    auto picture = std::make_shared<MapProfilePicture>(*uid, false);
    picture->setX(place.x);
    picture->setY(place.y);
    picture->setScale(profilePictureScale);
    _profilePictureLayer->addChild(picture);
    _friendProfilePictures.emplace(level, std::move(picture));
}

// Runs once, after the first window is filled. The new-level flag picks the walk or an immediate
// start and is cleared only afterwards, so the next map scene doesn't repeat the walk.
void LobbyScene::firstLoadWork() {
    placeStartView();
    const int wonLevel = _unlockedStage - 1;
    // A walk needs a next level to go to. After the last level only the HUD transition plays, and
    // a pending special dialog suppresses even that.
    if (GlobalState::gotNewLevel && wonLevel >= 1 && wonLevel < GameConfig::maxLevel) {
        startWalk();
    } else {
        if (GlobalState::gotNewLevel && wonLevel == GameConfig::maxLevel && !_needSpecialDialog) {
            if (HUDs* h = hud()) h->playEnterLobbyTransition();
        }
        _isEnablingLevelNode = true;
    }
    if (!_listening) {
        _listening = true;
        addEventListener(rt::Event::TOUCH, [this](rt::Event& event) { onTouch(event); });
        addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
    }
    if (_needSpecialDialog) startSpecialDialogDelay();
    GlobalState::gotNewLevel = false;
    if (SoundManager* sound = SoundManager::singleton()) sound->playMenuBGM();
    // During a walk the view is shifted on purpose, so finishWalk makes this check instead.
    if (!_walking) currentMapCheck();
}

void LobbyScene::startWalk() {
    const int newLevel = _unlockedStage;
    const int wonLevel = newLevel - 1;
    _walking = true;
    _isEnablingLevelNode = false;
    // buildLevelNodes has made this node current already; it shows as locked again until the
    // pulses turn it.
    if (auto node = levelNode(newLevel))
        node->setUnlockedState(static_cast<int>(LevelNode::UnlockedState::Locked));
    const double scale = _mainLayer->scaleX();
    // placeStartView has just centred the new level, so the present x is where the walk ends.
    const double target = _mainLayer->x();
    // Starts with the won level where the new one will stand. Nodes at 1000 and 1300 with scale
    // 0.5 put the layer 150 to the right of its target.
    _mainLayer->setX(target + (nodePlace(newLevel).x - nodePlace(wonLevel).x) * scale);
    clampPosition();

    rt::Juggler& juggler = rt::Juggler::shared();
    juggler.tween(_mainLayer, walkSeconds, rt::Transitions::easeInOut)
        ->animate(rt::Property::of(_mainLayer, &rt::Sprite::x, &rt::Sprite::setX), target);
    // The arrival hangs on the end of the picture's tween. Without a picture a delayed call of the
    // same length takes over, so the walk finishes either way.
    if (_playerMapProfilePicture) {
        const rt::Point from = picturePlace(wonLevel, 1);
        const rt::Point to = picturePlace(newLevel, 1);
        _playerMapProfilePicture->setX(from.x);
        _playerMapProfilePicture->setY(from.y);
        rt::LifeToken::Watch alive = _alive.watch();
        auto& picture = _playerMapProfilePicture;
        juggler.tween(picture, walkSeconds, rt::Transitions::easeInOut)
            ->animate(rt::Property::of(picture, &rt::Sprite::x, &rt::Sprite::setX), to.x)
            .animate(rt::Property::of(picture, &rt::Sprite::y, &rt::Sprite::setY), to.y)
            .setOnComplete([this, alive] {
                if (alive && !isDisposed()) arriveAtNewLevel();
            });
    } else {
        rt::LifeToken::Watch alive = _alive.watch();
        juggler.delayCall(_mainLayer, walkSeconds, [this, alive] {
            if (alive && !isDisposed()) arriveAtNewLevel();
        });
    }

    if (AppDirector* director = AppDirector::singleton()) {
        // A sync screen that is already up belongs to someone else. Only one raised here sets the
        // flag by which finishWalk or onDispose removes it.
        if (!director->syncScene()) {
            director->showSyncScene();
            _raisedSyncScreen = director->syncScene() != nullptr;
        }
    }
    if (!_needSpecialDialog) {
        if (HUDs* h = hud()) h->playHideEverything();
    }
}

void LobbyScene::arriveAtNewLevel() {
    const rt::Point at = nodePlace(_unlockedStage);
    auto burst = SH::newAnimation(GameAssets::shared().getTextureAtlas("huds-effects-1"), "reach-new-level-",
                                  false, 30);
    burst->setSoundAtFrame("new-level", 2);
    burst->setX(at.x);
    burst->setY(at.y);
    burst->setScale(2);
    burst->setTouchable(false);
    if (unlockNewStageNodeAnimationIsBehind)
        _levelNodeLayer->addChildAt(burst, 0);
    else
        _levelNodeLayer->addChild(burst);
    SH::startAnimation(burst, true);
    // With no node to pulse the walk must still end here, or taps would stay off and the sync
    // screen up.
    if (auto node = levelNode(_unlockedStage))
        pulseNewLevel(node);
    else
        finishWalk();
}

void LobbyScene::pulseNewLevel(const std::shared_ptr<LevelNode>& node) {
    std::vector<std::shared_ptr<rt::Tween>> pulses;
    for (const Pulse& pulse : newLevelPulses)
        pulses.push_back(scaleTween(node, pulse.scale, pulse.frames));
    // Each pulse starts the next, so only the first goes to the juggler. Writing i + 1 < size also
    // avoids the unsigned wrap that size - 1 has on an empty list.
    for (std::size_t i = 0; i + 1 < pulses.size(); ++i)
        pulses[i]->setNextTween(pulses[i + 1]);
    std::weak_ptr<LevelNode> weak = node;
    // The node turns current when this pulse ends. The index needs pulsesBeforeCurrent to lie
    // between 1 and the number of pulses.
    pulses[pulsesBeforeCurrent - 1]->setOnComplete([weak] {
        if (auto n = weak.lock()) n->setUnlockedState(static_cast<int>(LevelNode::UnlockedState::Current));
    });
    rt::LifeToken::Watch alive = _alive.watch();
    // The dialog's delay counts from the start of the last pulse, not its end. An existing timer
    // blocks a second one.
    pulses.back()->setOnStart([this, alive] {
        if (!alive || isDisposed() || _walkDialogTimer) return;
        _walkDialogTimer = Helper::delayThenCallback(walkDialogDelayMs, [this, alive](DataTimer&) {
            if (alive && !isDisposed()) finishWalk();
        });
    });
    rt::Juggler::shared().add(pulses.front());
}

void LobbyScene::finishWalk() {
    _walking = false;
    _walkDialogTimer.reset();
    AppDirector* director = AppDirector::singleton();
    if (director) director->showSelectLevelDialog(_unlockedStage);
    // Taps work again only now, with the level dialog already asked for.
    _isEnablingLevelNode = true;
    if (_raisedSyncScreen) {
        _raisedSyncScreen = false;
        if (director) director->removeSyncScene();
    }
    // Makes up for the window check that firstLoadWork left out during the walk.
    currentMapCheck();
}

void LobbyScene::onLevelNodeTap(const LevelNode& node) {
    AppDirector* director = AppDirector::singleton();
    const Player* player = Player::singleton();
    if (director) {
        // One unit of energy is enough to open the level. Without a player the energy dialog
        // appears too.
        if (player && player->energy() >= 1)
            director->showSelectLevelDialog(node.getLevel());
        else
            director->showEnergyDialog();
    }
    playEffect("select");
}

void LobbyScene::onTouch(rt::Event& event) {
    const auto& touches = static_cast<rt::TouchEvent&>(event).touches();
    if (touches.empty()) return;
    // Only the first touch steers the map; further fingers are ignored.
    const rt::Touch& touch = touches.front();
    const rt::Point point{touch.globalX(), touch.globalY()};
    switch (touch.phase()) {
        case rt::TouchPhase::Began:
            _firstTouch = point;
            break;
        case rt::TouchPhase::Moved:
            // A move without a recorded start becomes the start itself, so the map doesn't jump.
            if (!_firstTouch) {
                _firstTouch = point;
                break;
            }
            // Speed follows the distance from where the finger went down, not its last step: 100
            // to the right gives 20 a frame. A finger held off its start therefore keeps the map
            // moving.
            _velocity = 0.2 * (point.x - _firstTouch->x);
            // Cut by tenths until below a fifth of the screen width, so on a screen 800 wide the
            // map moves less than 160 a frame.
            while (std::abs(_velocity) >= 0.2 * GlobalState::screenWidth && _velocity != 0)
                _velocity *= 0.9;
            break;
        case rt::TouchPhase::Ended:
            // The speed is left as it is, and from now on scrollStep lets it run down.
            _firstTouch.reset();
            dropParkedNodes();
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
    // No slowing while the finger is down. After that a fifth is lost each frame, 20 going to 16
    // and 12.8, until it falls below 1 or the clamp holds the layer still.
    if (_firstTouch) return;
    _velocity *= 0.8;
    if (std::abs(_velocity) < 1 || _mainLayer->x() == before) _velocity = 0;
}

void LobbyScene::onTriggered(rt::Event& event) {
    // Off until the first load is done and during a walk, so no tap opens a dialog in between.
    if (!_isEnablingLevelNode) return;
    auto* target = event.target();
    if (const auto* node = dynamic_cast<const LevelNode*>(target);
        node && node->parent() == _levelNodeLayer.get()) {
        onLevelNodeTap(*node);
    } else if (_facebookButton && target == _facebookButton.get()) {
        playEffect("select");
        rt::openAddress(facebookUrl());
    } else if (_twitterButton && target == _twitterButton.get()) {
        playEffect("select");
        // Without an address the info dialog opens in place of the page.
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
    // Keeps preloadNewMapsIfAny from fetching again what was just unloaded.
    _didUnloadAll = true;
    _loadingMapIds.clear();
}

void LobbyScene::prepreSpecialDialog(int dialog) {
    const Player* player = Player::singleton();
    // The first dialog marked wins: a second call is ignored until the first has opened. Without a
    // player with an id of at least 1 nothing is marked.
    if (!player || player->playerId() < 1 || _needSpecialDialog) return;
    // Checked before the cast, so the mark holds only a dialog that openSpecialDialog can tell
    // apart.
    if (dialog != static_cast<int>(SpecialDialog::SendEnergy) &&
        dialog != static_cast<int>(SpecialDialog::LuckyWheel)) {
        rt::log().warn("map: no special dialog {}", dialog);
        return;
    }
    _needSpecialDialog = static_cast<SpecialDialog>(dialog);
    // A map whose images were all in finished its first load already: the delay starts at the mark.
    if (_firstTimeLoaded) startSpecialDialogDelay();
}

void LobbyScene::startSpecialDialogDelay() {
    // Both the first load and prepreSpecialDialog may call this; the timer test keeps it to one
    // delay.
    if (_specialDialogTimer || !_needSpecialDialog) return;
    rt::LifeToken::Watch alive = _alive.watch();
    const SpecialDialog dialog = *_needSpecialDialog;
    _specialDialogTimer = Helper::delayThenCallback(specialDialogDelayMs, [this, alive, dialog](DataTimer&) {
        if (alive && !isDisposed()) openSpecialDialog(dialog);
    });
}

void LobbyScene::openSpecialDialog(SpecialDialog dialog) {
    // Mark and timer are cleared before the director is looked up, so another dialog can be
    // prepared even if this one could not be shown.
    _needSpecialDialog.reset();
    _specialDialogTimer.reset();
    AppDirector* director = AppDirector::singleton();
    if (!director) return;
    if (dialog == SpecialDialog::SendEnergy)
        director->showSendEnergiesDialog();
    else
        director->showLuckyWheelDialog();
}

void LobbyScene::updateSize() {
    // Centring and clamping both read the scale, so it has to be set before either.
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
