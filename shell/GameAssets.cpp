/*
 * Turns the names the game uses into asset manager keys and answers lookups from what has been
 * loaded. Atlas lookups chain: an image or button asks for a sub-texture, which asks for the
 * atlas, whose version has to be registered first. JSON tables pass a shape check that must run
 * after they load and before they are read, because a failed table is hidden only at lookup. An
 * instance without an asset manager answers empty and ignores load requests.
 */
#include "shell/GameAssets.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "runtime/core/Log.h"
#include "shell/GlobalStrings.h"
#include "shell/UIButton.h"

namespace bm {

// Not owned: whoever installs an instance keeps it alive.
GameAssets* GameAssets::_installed = nullptr;

namespace {

// True also for an empty list, since all_of holds on no elements. The contains test must come
// before the indexing, because operator[] on a const JSON object requires the key to exist.
bool isListOf(const nlohmann::json& table, const char* key, bool (nlohmann::json::*kind)() const noexcept) {
    if (!table.is_object() || !table.contains(key) || !table[key].is_array()) return false;
    const auto& list = table[key];
    return std::all_of(list.begin(), list.end(), [kind](const nlohmann::json& v) { return (v.*kind)(); });
}

struct LevelTable {
    const char* name;
    const char* key;
    bool (nlohmann::json::*kind)() const noexcept;
};

// Each row pairs a table with its list's key and the test that each element must pass. An integer
// list refuses 3.0, which the parser keeps as a float.
constexpr LevelTable levelTables[] = {
    {"level-node-positions", "maps", &nlohmann::json::is_object},
    {"level-stars", "sfs", &nlohmann::json::is_number_integer},
    {"level-types", "types", &nlohmann::json::is_number_integer},
    {"level-versions", "versions", &nlohmann::json::is_string},
};

}  // namespace

GameAssets& GameAssets::shared() {
    static GameAssets empty;
    return _installed ? *_installed : empty;
}

void GameAssets::install(GameAssets* assets) {
    _installed = assets;
}

GameAssets::GameAssets(rt::AssetManagerOptions options, std::string resolutionSuffix)
    : _assets(std::make_unique<rt::AssetManager>(std::move(options))),
      _resolutionType(std::move(resolutionSuffix)) {}

GameAssets::~GameAssets() {
    // Destroying an instance that is not the installed one must leave the installed one in place.
    if (_installed == this) _installed = nullptr;
}

void GameAssets::addTextureAtlasVersion(const std::string& name, const std::string& version) {
    _textureAtlasVersions[name] = version;
}

std::string GameAssets::texturePath(const std::string& stem) const {
    return GlobalStrings::texturePath() + stem + _resolutionType + ".png";
}

void GameAssets::checkLevelTables() {
    if (!_assets) return;
    for (const LevelTable& table : levelTables) {
        auto json = _assets->json(table.name);
        // A missing table was already reported by the loader, with its file: once is enough.
        if (!json) continue;
        if (!isListOf(*json, table.key, table.kind)) {
            rt::log().error("Level table \"{}\" is malformed (no list \"{}\" of the right kind); left out",
                            table.name, table.key);
            // Only the name is noted, and the parsed table stays in the asset manager. Nothing
            // removes a name again, so a later reload under it stays hidden too.
            _rejectedTables.insert(table.name);
        }
    }
}

std::shared_ptr<rt::TextureAtlas> GameAssets::getTextureAtlas(const std::string& name) const {
    auto version = _textureAtlasVersions.find(name);
    if (!_assets || version == _textureAtlasVersions.end()) return nullptr;
    // With "jewels" registered as "v0014", the key is "jewels-v0014" followed by the resolution
    // suffix.
    return _assets->textureAtlas(name + "-" + version->second + _resolutionType);
}

std::shared_ptr<rt::Texture> GameAssets::getTextureFromTextureAtlas(const std::string& atlas,
                                                                    const std::string& name) const {
    auto found = getTextureAtlas(atlas);
    return found ? found->getTexture(name) : nullptr;
}

std::shared_ptr<rt::Image> GameAssets::newImageFromTextureAtlas(const std::string& atlas,
                                                                const std::string& name) const {
    auto texture = getTextureFromTextureAtlas(atlas, name);
    return texture ? std::make_shared<rt::Image>(texture) : nullptr;
}

std::shared_ptr<UIButton> GameAssets::newUIButtonFromTextureAtlas(const std::string& atlas,
                                                                  const std::string& name) const {
    auto texture = getTextureFromTextureAtlas(atlas, name);
    if (!texture) {
        rt::log().error("No sub-texture \"{}\" in atlas \"{}\" for a button", name, atlas);
        return nullptr;
    }
    return std::make_shared<UIButton>(texture);
}

std::shared_ptr<rt::Image> GameAssets::newImage(const std::string& name) const {
    auto texture = _assets ? _assets->texture(name) : nullptr;
    return texture ? std::make_shared<rt::Image>(texture) : nullptr;
}

bool GameAssets::isImageLoaded(const std::string& name) const {
    return _assets && _assets->hasTexture(name);
}

void GameAssets::loadImage(const std::string& path, const std::string& name,
                           std::function<void(double)> onProgress) {
    if (!_assets) return;
    // The suffix goes into the path only. The key is the plain name, so newImage, isImageLoaded
    // and unloadImage must be given that same name.
    _assets->enqueue(texturePath(path), name);
    _assets->loadQueue(std::move(onProgress));
}

void GameAssets::unloadImage(const std::string& name) {
    if (_assets) _assets->removeTexture(name);
}

void GameAssets::loadLevel(const std::string& file, const std::string& name,
                           std::function<void(double)> onProgress) {
    // Returns before onProgress is ever called.
    if (!_assets) return;
    _assets->enqueue(GlobalStrings::levelPath() + file, name);
    _assets->loadQueue(std::move(onProgress));
}

void GameAssets::setJsonObjectForTests(const std::string& name, std::shared_ptr<const nlohmann::json> json) {
    if (json)
        _testJson[name] = std::move(json);
    else
        _testJson.erase(name);
}

std::shared_ptr<const nlohmann::json> GameAssets::getJsonObject(const std::string& name) const {
    // Looked up before the asset manager is checked, so a test table works on the empty instance
    // and also overrides a rejected one.
    if (auto found = _testJson.find(name); found != _testJson.end()) return found->second;
    if (!_assets || _rejectedTables.contains(name)) return nullptr;
    return _assets->json(name);
}

}  // namespace bm
