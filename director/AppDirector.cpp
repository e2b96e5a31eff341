/*
 * Owns the game's assets, layers and current scene, and brings the game up in stages. The
 * constructor posts the creation of the root; that starts a small load of loading backgrounds and
 * fonts, then a second load of the remaining art and tables, and then the start menu appears. Each
 * stage uses what the one before it made, so their order is fixed. Afterwards it swaps scenes,
 * fits them to the window and watches a running login from a per-frame update. Load and platform
 * callbacks check a life token or the singleton, so they do nothing once the director is gone.
 */
#include "director/AppDirector.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "director/AppEntry.h"
#include "level/GamePlayScene.h"
#include "meta/HUDs.h"
#include "meta/LobbyScene.h"
#include "meta/StartMenuScene.h"
#include "player/GameRecord.h"
#include "player/LevelsInfos.h"
#include "player/PlatformWrapper.h"
#include "player/Player.h"
#include "runtime/app/AppDirectories.h"
#include "runtime/app/Application.h"
#include "runtime/app/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/display/Button.h"
#include "runtime/display/FontRegistry.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Stage.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/GlobalStrings.h"
#include "shell/LoadingScene.h"
#include "shell/SoundManager.h"
#include "shell/UIButton.h"
#include "shell/WebImage.h"

namespace bm {

std::unique_ptr<AppDirector> AppDirector::_sharedInstance;

namespace {

bool isFourDigits(std::string_view text) {
    return text.size() == 4 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "v" and four digits: the only tags that may become part of a file name.
bool isVersionTag(std::string_view tag) {
    return tag.size() == 5 && tag[0] == 'v' && isFourDigits(tag.substr(1));
}

// Lets "v0012" through but logs and refuses "v12" or "0012". Callers skip just that asset and go
// on queueing the others.
std::optional<std::string> checkedTag(std::string_view owner, std::string_view tag) {
    if (isVersionTag(tag)) return std::string(tag);
    rt::log().error("Version \"{}\" of \"{}\" is not \"v\" and four digits; not loaded", tag, owner);
    return std::nullopt;
}

std::optional<std::string> fileVersion(const std::string& stem) {
    const auto& versions = GameConfig::fileVersions();
    // No table at all is passed over silently; a table without the stem is logged below.
    if (!versions) return std::nullopt;
    auto found = versions->find(stem);
    if (found == versions->end()) {
        rt::log().error("No file version for \"{}\"; not loaded", stem);
        return std::nullopt;
    }
    return checkedTag(stem, found->second);
}

// Epoch seconds, rounded from the clock's milliseconds.
double epochSeconds() {
    return std::round(rt::Clock::current().epochMs() / 1000);
}

// A stored epoch-seconds value; none when absent or not a number.
std::optional<double> storedSeconds(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "1700000000" is read, while "17x" stops early at the "x"
    // and gives none.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Dropped again as soon as they arrive: their screens load them on demand.
std::vector<std::string> transientNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= GameConfig::maxEpisode; ++i)
        names.push_back("map-" + std::to_string(i));
    names.insert(names.end(), {"map-soon", "more-game-1", "more-game-2"});
    return names;
}

}  // namespace

AppDirector& AppDirector::initSharedInstance(AppEntry& entry) {
    return initSharedInstance(entry, Options{});
}

AppDirector& AppDirector::initSharedInstance(AppEntry& entry, Options options) {
    // Once a director exists, later calls return it and their entry and options are ignored.
    if (!_sharedInstance) _sharedInstance.reset(new AppDirector(entry, std::move(options)));
    return *_sharedInstance;
}

void AppDirector::shutdown() {
    // The pointer is already null while the destructor runs, and a later initSharedInstance() can
    // build a new director.
    _sharedInstance.reset();
}

AppDirector::Resolution AppDirector::resolutionFor(double width, double height) {
    // The longer side decides, so turning the screen does not change the answer: 480 x 320 gives
    // "-ssd", 960 x 640 gives "-sd", and a longer side of 1024 or more gives the full-size art.
    const double longer = std::max(width, height);
    if (longer < 512) return {"-ssd", 0.25};
    if (longer < 1024) return {"-sd", 0.5};
    return {"", 1};
}

AppDirector::AppDirector(AppEntry& entry, Options options) : _entry(entry), _options(std::move(options)) {
    LevelDirector::install(this);
    registerWithPlatform(true);
    updateSize();
    // The root is reported on a later frame, after step two has returned.
    rt::LifeToken::Watch alive = _alive.watch();
    rt::CompletionQueue::shared().post([this, alive] {
        if (alive) onRootCreated();
    });
}

AppDirector::~AppDirector() {
    // First, so that posted work and load callbacks holding a watch find the director gone before
    // its parts are taken down.
    _alive.reset();
    // Another director may have been installed since; that one is left in place.
    if (LevelDirector::shared() == this) LevelDirector::install(nullptr);
    registerWithPlatform(false);
    // The resize listener captures this without a watch, so it has to be removed before the
    // director goes.
    if (_resizeListener)
        if (rt::Application* app = rt::Application::instance()) app->remove(*_resizeListener);
    if (_stageRoot) _stageRoot->removeFromParent();
}

void AppDirector::onRootCreated() {
    _stageRoot = std::make_shared<rt::Sprite>();
    if (rt::Application* app = rt::Application::instance()) app->stage().addChild(_stageRoot);
    _appDir = _options.appDir.empty() ? rt::applicationDirectory() : _options.appDir;
    // The outline faces live in the game's own tree, wherever the program that runs it lies.
    rt::FontRegistry::shared().setOutlineFontDirectory(_appDir / GlobalStrings::fontPath());
    WebImage::initializeWebImageSystem();
    WebImage::setPlaceholderLookup([](const std::string& atlas, const std::string& name) {
        // Fetched at each lookup, because the assets are installed later, in initializeLoader().
        // An empty atlas name asks for a texture loaded on its own.
        const GameAssets& assets = GameAssets::shared();
        if (atlas.empty()) return assets.assets() ? assets.assets()->texture(name) : nullptr;
        return assets.getTextureFromTextureAtlas(atlas, name);
    });
    if (PlatformWrapper::platform) {
        // Through the singleton: a result arriving once the director is gone finds nothing.
        PlatformWrapper::platform->addCallback("onPurchaseGoldFeedback",
                                               PurchaseGoldCallback([](int gold, ResultCode code) {
                                                   if (AppDirector* director = singleton())
                                                       director->onPurchaseGoldFeedback(gold, code);
                                               }));
        PlatformWrapper::platform->addCallback("onFacebookUICallback",
                                               FacebookUICallback([](const FacebookUIResult& result) {
                                                   if (AppDirector* director = singleton())
                                                       director->onFacebookUICallback(result);
                                               }));
    }
    if (rt::Application* app = rt::Application::instance()) {
        _resizeListener = app->addResizeListener([this](int, int) { updateSize(); });
    }
    // Must come before the loader, which picks the art resolution and the locked orientation from
    // the sizes set here.
    updateSize();
    initializeLoader();
}

void AppDirector::registerWithPlatform(bool registered) {
    PlatformInterface* platform = PlatformWrapper::platform.get();
    if (!platform) return;
    if (!registered) {
        // An empty set of calls replaces the ones given at construction.
        platform->setDirectorCalls({});
        return;
    }
    // Through the singleton: these must find nothing once the director is gone.
    platform->setDirectorCalls(DirectorCalls{
        [] { return singleton() && singleton()->handleBackButton(); },
        [] {
            if (singleton()) singleton()->handleMenuButton();
        },
        [] {
            if (singleton()) singleton()->cancelLoginFacebook();
        },
        [] {
            if (singleton()) singleton()->handleInternetError();
        },
    });
}

void AppDirector::updateSize() {
    rt::Application* app = rt::Application::instance();
    // There is nothing to scale before the root exists. The constructor's call ends here, and
    // onRootCreated() makes it again.
    if (!_stageRoot || !app) return;
    const double w = app->stageWidth();
    const double h = app->stageHeight();
    // A zero size would give a zero scale to divide by below, so the last good values are kept.
    if (w <= 0 || h <= 0) return;
    GlobalState::realScreenWidth = w;
    GlobalState::realScreenHeight = h;
    // The limit lies just under 4:3, so 768 x 1024 (1.333) is vertical while 800 x 1000 (1.25) is
    // not.
    GlobalState::isVertical = h / w > 1.3;
    double sx = w / GameConfig::originalScreenWidth;
    double sy = h / GameConfig::originalScreenHeight;
    double scale = 1;
    // A vertical screen takes the larger scale, so the logical screen is at most the original
    // width and 1.33 times the original height. Otherwise the smaller scale is taken and the
    // logical screen is at least the original size both ways: with sx 2 and sy 1.5 the scale is
    // 1.5 and the logical width is 4/3 of the original.
    if (GlobalState::isVertical) {
        sy /= 1.33;
        scale = std::max(sx, sy);
    } else {
        scale = std::min(sx, sy);
    }
    _stageRoot->setScale(scale);
    // The logical size, in the root's own units. It is set before the layout calls below, and the
    // touch catcher is sized from it.
    GlobalState::screenWidth = w / scale;
    GlobalState::screenHeight = h / scale;
    // The stage and its view port already follow the window in device pixels.
    if (_huds) _huds->updateSize();
    resizeCurrentDialog();
    if (_loadingScene) _loadingScene->updateSize();
    if (_currentScene) _currentScene->updateSize();
    resizeDialogCover();
    // Not laid out again, but it must go on covering the whole screen.
    if (_syncScene && _syncScene->numChildren() > 0)
        if (auto* catcher = dynamic_cast<rt::Quad*>(_syncScene->getChildAt(0).get())) {
            catcher->setWidth(GlobalState::screenWidth);
            catcher->setHeight(GlobalState::screenHeight);
        }
}

LevelHud* AppDirector::levelHud() const {
    return _huds.get();
}

// Borrowed pointers, without nulls, in the order updateSize() lays them out. They last only as
// long as the director keeps those objects, so they must not be held across a scene change.
std::vector<Resizable*> AppDirector::resizeTargets() const {
    std::vector<Resizable*> targets;
    if (_huds) targets.push_back(_huds.get());
    if (_loadingScene) targets.push_back(_loadingScene.get());
    if (_currentScene) targets.push_back(_currentScene.get());
    return targets;
}

void AppDirector::lockOrientation() {
    rt::Application* app = rt::Application::instance();
    if (!app) return;
    app->setAutoOrients(false);
    // The shape found by the last updateSize() is the one locked in, so that call has to come
    // first.
    app->setAspectRatio(GlobalState::isVertical ? rt::Orientation::Portrait : rt::Orientation::Landscape);
    app->setOrientation(app->deviceOrientation());
}

void AppDirector::initializeLoader() {
    if (_fetchedLoader) return;
    _fetchedLoader = true;
    lockOrientation();
    // Picked once per run. Later resizes change the root's scale but not the suffix, so the loaded
    // art stays the same.
    const Resolution resolution = resolutionFor(GlobalState::realScreenWidth, GlobalState::realScreenHeight);
    rt::AssetManagerOptions assetOptions = _options.assetOptions;
    assetOptions.root = _appDir;
    _gameAssets = std::make_unique<GameAssets>(std::move(assetOptions), resolution.suffix);
    // Installed before anything is queued, so GameAssets::shared() can serve code that does not go
    // through the director.
    GameAssets::install(_gameAssets.get());
    _assets = _gameAssets->assets();
    GlobalState::resolutionRatio = resolution.ratio;
    rt::LifeToken::Watch alive = _alive.watch();
    // The manager gets a function instead of the sounds themselves: a name is looked up when asked
    // for, by which time the second load may have brought it in.
    SoundManager::initSharedInstance(
        [this, alive](std::string_view name) -> std::shared_ptr<rt::SoundEffect> {
            if (!alive || !_assets) return nullptr;
            return _assets->sound(std::string(name));
        },
        PlatformWrapper::cookieStore(), _appDir);

    showLoadingSceneWithText("Initializing...");

    for (const std::string stem : {"bg-loading-h", "bg-loading-v"}) {
        if (auto version = fileVersion(stem))
            _assets->enqueue(_gameAssets->texturePath(stem + "-" + *version), stem);
    }
    for (const std::string& font : GameConfig::bitmapFonts()) {
        const std::string base = GlobalStrings::fontPath() + font + resolution.suffix;
        _assets->enqueue(base + ".png");
        _assets->enqueue(base + ".fnt");
    }
    // A ratio of 1 means the queue is done. Should it be reported again, _fetchedTextures keeps
    // the second stage from starting twice.
    _assets->loadQueue([this, alive](double ratio) {
        if (alive && ratio >= 1) initializeTextures();
    });
}

void AppDirector::initializeTextures() {
    if (_fetchedTextures) return;
    _fetchedTextures = true;
    rt::Button::setMaxDragDistance(0);

    const std::string& suffix = _gameAssets->resolutionType();
    const auto& maps = GameConfig::mapVersions();
    // maps[i] is the version of episode i, so slot 0 is not used. A table shorter than maxEpisode
    // ends the loop early instead of being read past its end.
    for (int i = 1; i <= GameConfig::maxEpisode && i < static_cast<int>(maps.size()); ++i) {
        const std::string name = "map-" + std::to_string(i);
        if (auto tag = checkedTag(name, maps[i]))
            _assets->enqueue(_gameAssets->texturePath(name + "-" + *tag), name);
    }
    if (const auto& rows = GameConfig::resources()) {
        for (const ResourceInfo& row : *rows) {
            // Checked before the version becomes part of a path; a bad row is logged and skipped,
            // and the rest still load.
            if (!checkedTag(row.name, row.version)) continue;
            if (row.kind == ResourceKind::ATLAS) {
                // An atlas is queued under a name that includes version and suffix, such as
                // "huds-v0012-sd", so its plain name is registered with the version here. The
                // picture and its description share the one queue name.
                _gameAssets->addTextureAtlasVersion(row.name, row.version);
                const std::string name = row.name + "-" + row.version + suffix;
                _assets->enqueue(row.filePath(suffix), name);
                _assets->enqueue(*row.atlasDescriptionPath(suffix), name);
            } else {
                _assets->enqueue(row.filePath(suffix), row.assetName());
            }
        }
    }
    for (const std::string stem : {"level-node-positions", "level-stars", "level-types"}) {
        if (auto version = fileVersion(stem))
            _assets->enqueue(GlobalStrings::jsonPath() + stem + "-" + *version + ".json", stem);
    }
    // This table has no version in its own file name. It holds the versions of the level files,
    // which levelFileName() reads.
    _assets->enqueue(GlobalStrings::jsonPath() + "level-versions.json", "level-versions");
    if (auto tag = checkedTag("map-soon", GameConfig::lobbySceneValues.mapSoonVersion))
        _assets->enqueue(_gameAssets->texturePath("map-soon-" + *tag), "map-soon");
    if (auto version = fileVersion("game-name-float"))
        _assets->enqueue(_gameAssets->texturePath("game-name-float-" + *version), "game-name-float");
    for (int i = 1; i <= 2; ++i) {
        const std::string name = "more-game-" + std::to_string(i);
        if (auto tag = checkedTag(name, GameConfig::infoDialogValues.moreGameVersions[i]))
            _assets->enqueue(_gameAssets->texturePath(name + "-" + *tag), name);
    }
    rt::LifeToken::Watch alive = _alive.watch();
    _assets->loadQueue([this, alive](double ratio) {
        if (alive) onTexturesProgress(ratio);
    });
}

void AppDirector::onTexturesProgress(double ratio) {
    // Run at every progress report, not once at the end, so these large pictures do not pile up in
    // memory during the load.
    for (const std::string& name : transientNames()) {
        if (_assets->hasTexture(name)) unloadImage(name);
    }
    if (_loadingScene) _loadingScene->updateProgress(ratio);
    // Comes after the sweep and the progress bar, since finishLoading() removes the loading
    // screen.
    if (ratio >= 1) finishLoading();
}

void AppDirector::finishLoading() {
    // A repeated final report would otherwise build the layers, the HUDs and the start menu a
    // second time.
    if (_loadingFinished) return;
    _loadingFinished = true;
    _gameAssets->checkLevelTables();
    if (auto stars = getJsonObject("level-stars")) LevelsInfos::loadTable(*stars);
    // The listener belongs to the root, which the director owns.
    rt::LifeToken::Watch alive = _alive.watch();
    _stageRoot->addEventListener(rt::Event::ENTER_FRAME, [this, alive](rt::Event&) {
        if (alive) update();
    });
    // The order of adding is the child order: loading layer, scenes, their cover, dialogs, then
    // the HUDs. A sync scene is added later still and so comes after all of these.
    for (auto* layer : {&_loadingSceneLayer, &_baseSceneLayer, &_baseSceneCoverLayer, &_dialogLayer}) {
        *layer = std::make_shared<rt::Sprite>();
        _stageRoot->addChild(*layer);
    }
    _huds = std::make_shared<HUDs>(getTextureAtlas("huds"));
    _stageRoot->addChild(_huds);
    removeLoadingSceneIfAny();
    replaceScene([] { return std::make_shared<StartMenuScene>(); });
    // The HUDs and the start menu did not exist at the last resize, so they get their layout here.
    updateSize();
    _entry.stepThree();
    // Last, because both load stages look up their versions in this table through fileVersion().
    GameConfig::clearFileVersions();
}

void AppDirector::freeCurrentScene() {
    if (!_currentScene) return;
    // A level that never got ready leaves its "Loading..." screen behind otherwise.
    if (auto* level = currentSceneAs<GamePlayScene>(); level && !level->levelReady())
        removeLoadingSceneIfAny();
    // Moved out first, so that whatever runs during the disposal already finds no current scene.
    auto old = std::move(_currentScene);
    old->removeFromParent(true);
}

// Takes a maker rather than a finished scene, so the old scene is disposed before the new one is
// built and the two do not hold their resources together.
void AppDirector::replaceScene(const std::function<std::shared_ptr<BaseScene>()>& make) {
    freeCurrentScene();
    placeScene(make());
}

void AppDirector::showLobby() {
    // Has to happen while the level is still the current scene; replaceScene() disposes it.
    if (auto* level = currentSceneAs<GamePlayScene>()) level->unloadBg();
    replaceScene([] { return std::make_shared<LobbyScene>(); });
}

void AppDirector::placeScene(std::shared_ptr<BaseScene> scene) {
    _currentScene = std::move(scene);
    // A null scene leaves the director without a current one.
    if (!_currentScene) return;
    _currentScene->setX(0);
    _currentScene->setY(0);
    if (_baseSceneLayer) _baseSceneLayer->addChild(_currentScene);
}

void AppDirector::gotoLobbyScene() {
    showLobby();
    if (_huds) _huds->playEnterLobbyTransition();
}

void AppDirector::goToGamePlayLevel(int level) {
    Player* player = Player::singleton();
    // Checked before anything is torn down, so the player stays on the present screen when there
    // is no profile.
    if (!player) {
        rt::log().error("level {}: no player profile to play it", level);
        return;
    }
    if (hasCurrentDialog()) dismissDialogForLevelStart();
    // The maps are unloaded through the lobby, so this must precede freeing it.
    if (auto* lobby = currentSceneAs<LobbyScene>()) lobby->unloadAllMaps();
    freeCurrentScene();
    GlobalState::level = level;
    // After freeCurrentScene(), which removes the loading screen when the old level never got
    // ready and would take this new one with it.
    showLoadingSceneWithText("Loading...");
    // Creating the scene starts the level; a level already loaded removes the loading screen at once.
    placeScene(GamePlayScene::create(GameRecord(*player, level)));
    if (_huds) {
        _huds->setInGamePlay(true);
        _huds->playHideEverything();
    }
}

// A level handles its own exit, the lobby goes back to the start menu, and in other scenes nothing
// happens.
void AppDirector::exitGame() {
    if (auto* level = currentSceneAs<GamePlayScene>()) {
        level->exitGame();
    } else if (currentSceneAs<LobbyScene>()) {
        replaceScene([] { return std::make_shared<StartMenuScene>(); });
    }
}

void AppDirector::checkSpecialDialogNeed() {
    auto* lobby = currentSceneAs<LobbyScene>();
    Player* player = Player::singleton();
    if (!lobby || !player) return;
    bool marked = false;
    // True from a reached level of 2 upwards.
    if (player->getReachedLevel() + 1 >= 3) {
        const double now = epochSeconds();
        auto* platform = PlatformWrapper::platform.get();
        auto last = platform ? storedSeconds(platform->getCookie(sendEnergyCookie)) : std::nullopt;
        // A missing or unreadable time counts as due. Without a platform there is no stored time,
        // so the dialog is due on every check.
        if (!last || now - *last > sendEnergyDialogGapSeconds) {
            // Stored as whole seconds in plain digits, a form storedSeconds() reads back.
            if (platform)
                platform->setCookie(sendEnergyCookie, std::to_string(static_cast<long long>(now)), 365);
            lobby->prepreSpecialDialog(static_cast<int>(LobbyScene::SpecialDialog::SendEnergy));
            // One dialog per visit at most: the wheel is considered only when the energy dialog is
            // not due, the player is connected and the waiting time has passed.
            marked = true;
        } else if (player->isConnected() && player->spinWaitingTime() < rt::Clock::current().runMs()) {
            lobby->prepreSpecialDialog(static_cast<int>(LobbyScene::SpecialDialog::LuckyWheel));
            marked = true;
        }
    }
    if (!_huds) return;
    if (marked)
        _huds->resetHUDPositions();
    else
        _huds->playEnterLobbyTransition();
}

void AppDirector::update() {
    if (!_firstCheckedFb && currentSceneAs<StartMenuScene>()) {
        // Set before the attempt, so a cached login is tried once per run, on the first frame that
        // shows the start menu.
        _firstCheckedFb = true;
        if (PlatformWrapper::platform && PlatformWrapper::platform->loginFbFromCache()) loginFacebook();
    }
    if (!_loggingFacebook) return;
    Player* player = Player::singleton();
    // A loginFinished option replaces the player check entirely; without it, a missing player
    // counts as not finished.
    const bool finished =
        _options.loginFinished ? _options.loginFinished() : player && player->loggedInSuccess();
    // Success is tested before the timeout, so a login that completes on the very frame the time
    // runs out still counts.
    if (finished) {
        finishLogin();
    } else if (epochSeconds() - _logginEpoch >= loginTimeoutSeconds) {
        cancelLoginFacebook();
    }
}

void AppDirector::finishLogin() {
    // Cleared first, so the next update() does not finish the same login again.
    _loggingFacebook = false;
    _logginEpoch = -1;
    GlobalState::level = -1;
    removeSyncScene();
    dropDialogForLogin();
    gotoLobbyScene();
    // Needs the lobby to be the current scene already, as it returns at once in any other.
    checkSpecialDialogNeed();
}

void AppDirector::loginFacebook() {
    showSyncScene();
    // Set before the platform is called. cancelLoginFacebook() ignores calls while no login is
    // running, so a cancel made inside that call would otherwise leave the sync scene up.
    _loggingFacebook = true;
    _logginEpoch = epochSeconds();
    if (auto* menu = currentSceneAs<StartMenuScene>()) {
        menu->loginFacebook();
        if (_huds) _huds->playHideEverything();
    }
    // Without network this cancels the login before it returns.
    if (PlatformWrapper::platform) PlatformWrapper::platform->loginFacebook();
}

void AppDirector::cancelLoginFacebook() {
    if (!_loggingFacebook) return;
    _logginEpoch = -1;
    removeSyncScene();
    // Down before logoutFacebook() below, so a cancel that comes back from the platform returns at
    // the first line.
    _loggingFacebook = false;
    if (auto* menu = currentSceneAs<StartMenuScene>()) {
        menu->cancelLoginFacebook();
        if (_huds) _huds->playShowOnlyInfoButton();
    }
    if (PlatformWrapper::platform) PlatformWrapper::platform->logoutFacebook();
}

void AppDirector::showLoadingSceneWithText(const std::string& text) {
    if (!_stageRoot) return;
    // One at a time: a screen still shown would otherwise be left in the tree for good.
    removeLoadingSceneIfAny();
    _loadingScene = std::make_shared<LoadingScene>(text);
    // Index 0 puts it behind all the root's other children.
    _stageRoot->addChildAt(_loadingScene, 0);
}

void AppDirector::removeLoadingSceneIfAny() {
    if (!_loadingScene) return;
    auto scene = std::move(_loadingScene);
    scene->removeFromParent(true);
}

void AppDirector::showSyncSceneWithAlpha(double alpha) {
    // A sync scene already shown stays as it is, with its first alpha; the new value is ignored.
    if (_syncScene || !_stageRoot) return;
    _syncScene = std::make_shared<LoadingScene>("Syncing...");
    // Takes every touch even where its picture is missing or no longer reaches.
    auto catcher = std::make_shared<rt::Quad>(GlobalState::screenWidth, GlobalState::screenHeight, 0x000000);
    // Kept at index 0, where updateSize() looks for the quad to stretch it over the new screen.
    _syncScene->addChildAt(catcher, 0);
    _syncScene->setAlpha(alpha);
    _stageRoot->addChild(_syncScene);
}

void AppDirector::removeSyncScene() {
    if (!_syncScene) return;
    auto scene = std::move(_syncScene);
    scene->removeFromParent(true);
}

bool AppDirector::handleBackButton() {
    // False means the press was not used here, which is the case in the start menu and before
    // there is a scene. Otherwise the press counts as used, even when no HUDs exist to act on it.
    if (!_currentScene || currentSceneAs<StartMenuScene>()) return false;
    if (hasCurrentDialog()) {
        dismissCurrentDialogPlainly();
        return true;
    }
    if (_huds) _huds->handleBackButton();
    return true;
}

void AppDirector::handleMenuButton() {
    // Unlike the back button, the menu button does not close an open dialog; it is ignored then.
    if (!_currentScene || currentSceneAs<StartMenuScene>() || hasCurrentDialog()) return;
    if (_huds) _huds->handleBackButton();
}

void AppDirector::playShowOnlyOptionButtonTransition() {
    if (_huds) _huds->playShowOnlyOptionButtonTransition();
}

std::optional<std::string> AppDirector::levelFileName(int level) const {
    auto table = getJsonObject("level-versions");
    if (!table) return std::nullopt;
    const auto& versions = (*table)["versions"];
    // The tests run in this order for a reason: the range is checked before indexing, and the type
    // before get(), which throws on a value that is not a string. Entry "0003" at index 12 gives
    // "level-12-v0003.lvl".
    if (level < 1 || level >= static_cast<int>(versions.size()) || !versions[level].is_string() ||
        !isFourDigits(versions[level].get<std::string>())) {
        rt::log().error("No valid file version for level {} in \"level-versions\"", level);
        return std::nullopt;
    }
    return "level-" + std::to_string(level) + "-v" + versions[level].get<std::string>() + ".lvl";
}

std::shared_ptr<rt::TextureAtlas> AppDirector::getTextureAtlas(const std::string& name) const {
    // This and the lookups below pass straight to _gameAssets, which initializeLoader() creates,
    // so they need the loader to have started.
    return _gameAssets->getTextureAtlas(name);
}

std::shared_ptr<rt::Texture> AppDirector::getTextureFromTextureAtlas(const std::string& atlas,
                                                                     const std::string& name) const {
    return _gameAssets->getTextureFromTextureAtlas(atlas, name);
}

std::shared_ptr<rt::Image> AppDirector::newImageFromTextureAtlas(const std::string& atlas,
                                                                 const std::string& name) const {
    return _gameAssets->newImageFromTextureAtlas(atlas, name);
}

std::shared_ptr<UIButton> AppDirector::newUIButtonFromTextureAtlas(const std::string& atlas,
                                                                   const std::string& name) const {
    return _gameAssets->newUIButtonFromTextureAtlas(atlas, name);
}

std::shared_ptr<rt::Image> AppDirector::newImage(const std::string& name) const {
    return _gameAssets->newImage(name);
}

bool AppDirector::isImageLoaded(const std::string& name) const {
    return _gameAssets->isImageLoaded(name);
}

void AppDirector::loadImage(const std::string& path, const std::string& name,
                            std::function<void(double)> onProgress) {
    _gameAssets->loadImage(path, name, std::move(onProgress));
}

void AppDirector::unloadImage(const std::string& name) {
    _gameAssets->unloadImage(name);
}

void AppDirector::loadLevel(const std::string& file, const std::string& name,
                            std::function<void(double)> onProgress) {
    _gameAssets->loadLevel(file, name, std::move(onProgress));
}

std::shared_ptr<const nlohmann::json> AppDirector::getJsonObject(const std::string& name) const {
    return _gameAssets->getJsonObject(name);
}

std::shared_ptr<rt::DisplayObject> AppDirector::newFacebookProfilePicture(const std::string& uid) const {
    static const std::set<std::string> builtInRivals{"oflp1", "oflp2", "oflp3"};
    // An empty uid stands for the offline player. These pictures come from the "huds" atlas, and
    // if one is missing an empty sprite is returned, so callers get an object they can add.
    if (uid.empty() || builtInRivals.contains(uid)) {
        const std::string name = uid.empty() ? "player-icon-offline" : uid;
        if (auto image = newImageFromTextureAtlas("huds", name)) return image;
        rt::log().error("No \"{}\" in atlas \"huds\" for a profile picture", name);
        return std::make_shared<rt::Sprite>();
    }
    return std::make_shared<WebImage>(GlobalStrings::facebookProfilePictureUrl(uid), "fbpp-" + uid, "huds",
                                      "player-icon-default");
}

}  // namespace bm
