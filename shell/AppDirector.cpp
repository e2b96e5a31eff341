/*
 * Brings the game from an empty stage to its entry's third step, then serves textures, levels and
 * JSON from the loaded assets. The constructor posts onRootCreated(), which sizes the root and
 * starts a first load of backgrounds and fonts behind the loading scene. When that is complete,
 * initializeTextures() queues the rest, and finishLoading() checks the tables, builds the layers
 * and calls stepThree(). Callbacks that can outlive the director hold a weak pointer to _alive,
 * which expires with it, and test it before touching a member.
 */
#include "shell/AppDirector.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "player/LevelsInfos.h"
#include "runtime/app/AppDirectories.h"
#include "runtime/app/Application.h"
#include "runtime/core/Log.h"
#include "runtime/display/Button.h"
#include "runtime/display/Stage.h"
#include "shell/AppEntry.h"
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

// The unsigned char parameter matters: std::isdigit is undefined for negative values, which a
// plain char can hold.
bool isFourDigits(std::string_view text) {
    return text.size() == 4 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "v" and four digits: the only tags that may become part of a file name.
bool isVersionTag(std::string_view tag) {
    // The size test comes first, so tag[0] and substr(1) are valid even for an empty tag. "v0012"
    // passes; "v12" and "0012" do not.
    return tag.size() == 5 && tag[0] == 'v' && isFourDigits(tag.substr(1));
}

std::optional<std::string> checkedTag(std::string_view owner, std::string_view tag) {
    if (isVersionTag(tag)) return std::string(tag);
    rt::log().error("Version \"{}\" of \"{}\" is not \"v\" and four digits; not loaded", tag, owner);
    return std::nullopt;
}

// Gives nothing without logging while no version table is there at all; a table that lacks the
// stem, or holds a bad tag for it, is logged.
std::optional<std::string> fileVersion(const std::string& stem) {
    const auto& versions = GameConfig::fileVersions();
    if (!versions) return std::nullopt;
    auto found = versions->find(stem);
    if (found == versions->end()) {
        rt::log().error("No file version for \"{}\"; not loaded", stem);
        return std::nullopt;
    }
    return checkedTag(stem, found->second);
}

// The kind is a pointer to one of the json type tests, applied to every element. An empty list
// passes. The contains() test must precede table[key], since indexing a const json object with an
// absent key is undefined.
bool isListOf(const nlohmann::json& table, const char* key, bool (nlohmann::json::*kind)() const noexcept) {
    if (!table.is_object() || !table.contains(key) || !table[key].is_array()) return false;
    const auto& list = table[key];
    return std::all_of(list.begin(), list.end(), [kind](const nlohmann::json& v) { return (v.*kind)(); });
}

// One row per table: the asset name it is loaded under, the key of its list, and the type test its
// elements must pass.
struct LevelTable {
    const char* name;
    const char* key;
    bool (nlohmann::json::*kind)() const noexcept;
};

constexpr LevelTable levelTables[] = {
    {"level-node-positions", "maps", &nlohmann::json::is_object},
    {"level-stars", "sfs", &nlohmann::json::is_number_integer},
    {"level-types", "types", &nlohmann::json::is_number_integer},
    {"level-versions", "versions", &nlohmann::json::is_string},
};

// Dropped again as soon as they arrive: their screens load them on demand.
std::vector<std::string> transientNames() {
    // The names must equal those initializeTextures() queues the pictures under, or
    // onTexturesProgress() won't find them.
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

// Only the first call creates the director; while it exists, later calls return it and ignore
// their entry and options.
AppDirector& AppDirector::initSharedInstance(AppEntry& entry, Options options) {
    if (!_sharedInstance) _sharedInstance.reset(new AppDirector(entry, std::move(options)));
    return *_sharedInstance;
}

void AppDirector::shutdown() {
    _sharedInstance.reset();
}

void AppDirector::resetSharedInstanceForTests() {
    shutdown();
    SoundManager::resetSharedInstanceForTests();
}

// Picks the asset size by the longer side, so turning the device gives the same answer: 960 by 640
// and 640 by 960 both give "-sd" and 0.5. A longer side of exactly 1024 already gets the full
// size.
AppDirector::Resolution AppDirector::resolutionFor(double width, double height) {
    const double longer = std::max(width, height);
    if (longer < 512) return {"-ssd", 0.25};
    if (longer < 1024) return {"-sd", 0.5};
    return {"", 1};
}

AppDirector::AppDirector(AppEntry& entry, Options options) : _entry(entry), _options(std::move(options)) {
    resize();
    // The root is reported on a later frame, after step two has returned.
    std::weak_ptr<bool> alive = _alive;
    rt::CompletionQueue::shared().post([this, alive] {
        if (alive.lock()) onRootCreated();
    });
}

AppDirector::~AppDirector() {
    *_alive = false;
    // The listener captures this, so it must not stay registered. The application is looked up
    // again because it may be gone by now.
    if (_resizeListener)
        if (rt::Application* app = rt::Application::instance()) app->remove(*_resizeListener);
    if (_stageRoot) _stageRoot->removeFromParent();
}

void AppDirector::onRootCreated() {
    _stageRoot = std::make_shared<rt::Sprite>();
    if (rt::Application* app = rt::Application::instance()) app->stage().addChild(_stageRoot);
    _appDir = _options.appDir.empty() ? rt::applicationDirectory() : _options.appDir;
    WebImage::initializeWebImageSystem();
    // Captures nothing and asks for the current director at each call, so it stays valid after
    // this one is destroyed. An empty atlas name means a stand-alone texture.
    WebImage::setPlaceholderLookup([](const std::string& atlas, const std::string& name) {
        AppDirector* director = singleton();
        if (!director) return std::shared_ptr<rt::Texture>();
        if (atlas.empty()) return director->assets() ? director->assets()->texture(name) : nullptr;
        return director->getTextureFromTextureAtlas(atlas, name);
    });
    if (rt::Application* app = rt::Application::instance()) {
        _resizeListener = app->addResizeListener([this](int, int) { resize(); });
    }
    // Has to come after the root exists, since resize() returns without one, and before
    // initializeLoader(), which picks the resolution from the screen size stored here.
    resize();
    initializeLoader();
}

void AppDirector::resize() {
    rt::Application* app = rt::Application::instance();
    if (!_stageRoot || !app) return;
    const double w = app->stageWidth();
    const double h = app->stageHeight();
    if (w <= 0 || h <= 0) return;
    GlobalState::realScreenWidth = w;
    GlobalState::realScreenHeight = h;
    // A stage of 768 by 1024 has a ratio of about 1.33 and counts as vertical; 1000 by 1200, at
    // 1.2, does not.
    GlobalState::isVertical = h / w > 1.3;
    double sx = w / GameConfig::originalScreenWidth;
    double sy = h / GameConfig::originalScreenHeight;
    double scale = 1;
    if (GlobalState::isVertical) {
        // In portrait the design height is taken as 1.33 times the original, and the larger factor
        // wins: the stage is filled, and one direction may show less than the design size.
        sy /= 1.33;
        scale = std::max(sx, sy);
    } else {
        // The smaller factor lets the whole design size fit, so screenWidth and screenHeight are
        // never below the original ones.
        scale = std::min(sx, sy);
    }
    _stageRoot->setScale(scale);
    // The stage size in the root's own scaled units, which layout inside the root works with.
    GlobalState::screenWidth = w / scale;
    GlobalState::screenHeight = h / scale;
    if (_loadingScene) _loadingScene->updateSize();
}

void AppDirector::initializeLoader() {
    if (_fetchedLoader) return;
    _fetchedLoader = true;
    rt::AssetManagerOptions assetOptions = _options.assetOptions;
    assetOptions.root = _appDir;
    _assets = std::make_unique<rt::AssetManager>(std::move(assetOptions));
    std::weak_ptr<bool> alive = _alive;
    SoundManager::initSharedInstance(
        [this, alive](std::string_view name) -> std::shared_ptr<rt::SoundEffect> {
            // The alive test must come first: once the director is gone, _assets can't be read
            // either.
            if (!alive.lock() || !_assets) return nullptr;
            return _assets->sound(std::string(name));
        });

    // Chosen once. A later resize changes the scale but not the suffix, so all asset names built
    // from _resolutionType stay consistent.
    const Resolution resolution = resolutionFor(GlobalState::realScreenWidth, GlobalState::realScreenHeight);
    _resolutionType = resolution.suffix;
    GlobalState::resolutionRatio = resolution.ratio;

    _loadingScene = std::make_shared<LoadingScene>("Initializing...");
    _stageRoot->addChildAt(_loadingScene, 0);

    for (const std::string stem : {"bg-loading-h", "bg-loading-v"}) {
        // A background without a valid version is skipped, and the rest still load.
        if (auto version = fileVersion(stem)) _assets->enqueue(texturePath(stem + "-" + *version), stem);
    }
    for (const std::string& font : GameConfig::bitmapFonts()) {
        // Image and description share one base name, resolution suffix included; fonts carry no
        // version tag.
        const std::string base = GlobalStrings::fontPath() + font + _resolutionType;
        _assets->enqueue(base + ".png");
        _assets->enqueue(base + ".fnt");
    }
    _assets->loadQueue([this, alive](double ratio) {
        // Partial progress of this first load is ignored; only its completion starts the second
        // one.
        if (alive.lock() && ratio >= 1) initializeTextures();
    });
}

std::string AppDirector::texturePath(const std::string& stem) const {
    return GlobalStrings::texturePath() + stem + _resolutionType + ".png";
}

void AppDirector::initializeTextures() {
    // Keeps a repeated completion report from queueing everything twice.
    if (_fetchedTextures) return;
    _fetchedTextures = true;
    rt::Button::setMaxDragDistance(0);

    const auto& maps = GameConfig::mapVersions();
    // Entry i belongs to episode i, so entry 0 is not read. The loop ends at the last episode or
    // the end of the list, whichever comes first.
    for (int i = 1; i <= GameConfig::maxEpisode && i < static_cast<int>(maps.size()); ++i) {
        const std::string name = "map-" + std::to_string(i);
        if (auto tag = checkedTag(name, maps[i])) _assets->enqueue(texturePath(name + "-" + *tag), name);
    }
    if (const auto& rows = GameConfig::resources()) {
        for (const ResourceInfo& row : *rows) {
            if (!checkedTag(row.name, row.version)) continue;
            if (row.kind == ResourceKind::ATLAS) {
                // Remembered because getTextureAtlas() rebuilds the asset name from it: an atlas
                // "huds" with "v0007" at "-sd" is stored as "huds-v0007-sd". Image and description
                // are queued under that same name.
                _textureAtlasVersions[row.name] = row.version;
                const std::string name = row.name + "-" + row.version + _resolutionType;
                _assets->enqueue(row.filePath(_resolutionType), name);
                _assets->enqueue(*row.atlasDescriptionPath(_resolutionType), name);
            } else {
                _assets->enqueue(row.filePath(_resolutionType), row.assetName());
            }
        }
    }
    for (const std::string stem : {"level-node-positions", "level-stars", "level-types"}) {
        if (auto version = fileVersion(stem))
            _assets->enqueue(GlobalStrings::jsonPath() + stem + "-" + *version + ".json", stem);
    }
    // This table has no version in its own file name; it supplies the versions of the level files.
    _assets->enqueue(GlobalStrings::jsonPath() + "level-versions.json", "level-versions");
    if (auto tag = checkedTag("map-soon", GameConfig::lobbySceneValues.mapSoonVersion))
        _assets->enqueue(texturePath("map-soon-" + *tag), "map-soon");
    if (auto version = fileVersion("game-name-float"))
        _assets->enqueue(texturePath("game-name-float-" + *version), "game-name-float");
    for (int i = 1; i <= 2; ++i) {
        const std::string name = "more-game-" + std::to_string(i);
        if (auto tag = checkedTag(name, GameConfig::infoDialogValues.moreGameVersions[i]))
            _assets->enqueue(texturePath(name + "-" + *tag), name);
    }
    std::weak_ptr<bool> alive = _alive;
    _assets->loadQueue([this, alive](double ratio) {
        if (alive.lock()) onTexturesProgress(ratio);
    });
}

void AppDirector::onTexturesProgress(double ratio) {
    for (const std::string& name : transientNames()) {
        // Runs at every progress report, so pictures that haven't arrived yet are passed over and
        // caught by a later one. At ratio 1 it still comes before finishLoading().
        if (_assets->hasTexture(name)) unloadImage(name);
    }
    if (_loadingScene) _loadingScene->updateProgress(ratio);
    if (ratio >= 1) finishLoading();
}

void AppDirector::finishLoading() {
    // A second completion report would otherwise add another set of layers and call stepThree()
    // again.
    if (_loadingFinished) return;
    _loadingFinished = true;
    // Must precede any getJsonObject() call here, which hides a malformed table only once it is in
    // _rejectedTables.
    checkLevelTables();
    if (auto stars = getJsonObject("level-stars")) LevelsInfos::loadTable(*stars);
    // The order of this list is the order of the children in the root, with the dialog layer last.
    for (auto* layer : {&_loadingSceneLayer, &_baseSceneLayer, &_baseSceneCoverLayer, &_dialogLayer}) {
        *layer = std::make_shared<rt::Sprite>();
        _stageRoot->addChild(*layer);
    }
    if (_loadingScene) {
        _loadingScene->removeFromParent();
        _loadingScene.reset();
    }
    resize();
    _entry.stepThree();
    // Comes after the last fileVersion() lookup of the loading and after stepThree().
    GameConfig::clearFileVersions();
}

void AppDirector::checkLevelTables() {
    for (const LevelTable& table : levelTables) {
        // A missing table needs no entry in _rejectedTables, as looking it up yields null anyway.
        auto json = _assets->json(table.name);
        if (!json) {
            rt::log().error("Level table \"{}\" is missing", table.name);
        } else if (!isListOf(*json, table.key, table.kind)) {
            rt::log().error("Level table \"{}\" is malformed (no list \"{}\" of the right kind); left out",
                            table.name, table.key);
            _rejectedTables.insert(table.name);
        }
    }
}

// List entries are four digits without the "v": level 3 with "0012" gives "level-3-v0012.lvl".
// Reading "versions" unchecked relies on checkLevelTables() having rejected a table without that
// list.
std::optional<std::string> AppDirector::levelFileName(int level) const {
    auto table = getJsonObject("level-versions");
    if (!table) return std::nullopt;
    const auto& versions = (*table)["versions"];
    // Index 0 is never a level, so a list of 5 entries serves levels 1 to 4. The range tests must
    // come before the element is read.
    if (level < 1 || level >= static_cast<int>(versions.size()) || !versions[level].is_string() ||
        !isFourDigits(versions[level].get<std::string>())) {
        rt::log().error("No valid file version for level {} in \"level-versions\"", level);
        return std::nullopt;
    }
    return "level-" + std::to_string(level) + "-v" + versions[level].get<std::string>() + ".lvl";
}

std::shared_ptr<rt::TextureAtlas> AppDirector::getTextureAtlas(const std::string& name) const {
    auto version = _textureAtlasVersions.find(name);
    // Null before the assets exist and for an atlas that was never queued, so callers have to test
    // the result.
    if (!_assets || version == _textureAtlasVersions.end()) return nullptr;
    return _assets->textureAtlas(name + "-" + version->second + _resolutionType);
}

std::shared_ptr<rt::Texture> AppDirector::getTextureFromTextureAtlas(const std::string& atlas,
                                                                     const std::string& name) const {
    auto found = getTextureAtlas(atlas);
    return found ? found->getTexture(name) : nullptr;
}

std::shared_ptr<rt::Image> AppDirector::newImageFromTextureAtlas(const std::string& atlas,
                                                                 const std::string& name) const {
    auto texture = getTextureFromTextureAtlas(atlas, name);
    return texture ? std::make_shared<rt::Image>(texture) : nullptr;
}

std::shared_ptr<UIButton> AppDirector::newUIButtonFromTextureAtlas(const std::string& atlas,
                                                                   const std::string& name) const {
    auto texture = getTextureFromTextureAtlas(atlas, name);
    if (!texture) {
        rt::log().error("No sub-texture \"{}\" in atlas \"{}\" for a button", name, atlas);
        return nullptr;
    }
    return std::make_shared<UIButton>(texture);
}

std::shared_ptr<rt::Image> AppDirector::newImage(const std::string& name) const {
    auto texture = _assets ? _assets->texture(name) : nullptr;
    return texture ? std::make_shared<rt::Image>(texture) : nullptr;
}

bool AppDirector::isImageLoaded(const std::string& name) const {
    return _assets && _assets->hasTexture(name);
}

// The path is a stem that already holds any version tag; texturePath() adds folder, resolution
// suffix and ".png". The texture is later found under the name, not the path.
void AppDirector::loadImage(const std::string& path, const std::string& name) {
    if (!_assets) return;
    _assets->enqueue(texturePath(path), name);
    _assets->loadQueue();
}

void AppDirector::unloadImage(const std::string& name) {
    if (_assets) _assets->removeTexture(name);
}

void AppDirector::loadLevel(const std::string& file, const std::string& name,
                            std::function<void(double)> onProgress) {
    // Without assets nothing is queued and onProgress is never called.
    if (!_assets) return;
    _assets->enqueue(GlobalStrings::levelPath() + file, name);
    _assets->loadQueue(std::move(onProgress));
}

std::shared_ptr<const nlohmann::json> AppDirector::getJsonObject(const std::string& name) const {
    // A rejected table looks the same to callers as a missing one.
    if (!_assets || _rejectedTables.contains(name)) return nullptr;
    return _assets->json(name);
}

std::shared_ptr<rt::DisplayObject> AppDirector::newFacebookProfilePicture(const std::string& uid) const {
    static const std::set<std::string> builtInRivals{"oflp1", "oflp2", "oflp3"};
    // An empty uid and the built-in rivals have no picture to fetch, so theirs come from the
    // "huds" atlas, the rivals' under their uid.
    if (uid.empty() || builtInRivals.contains(uid)) {
        const std::string name = uid.empty() ? "player-icon-offline" : uid;
        if (auto image = newImageFromTextureAtlas("huds", name)) return image;
        rt::log().error("No \"{}\" in atlas \"huds\" for a profile picture", name);
        // An empty sprite instead of null, so the caller can add the result without a test.
        return std::make_shared<rt::Sprite>();
    }
    return std::make_shared<WebImage>(GlobalStrings::facebookProfilePictureUrl(uid), "fbpp-" + uid, "huds",
                                      "player-icon-default");
}

}  // namespace bm
