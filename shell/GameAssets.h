#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "runtime/assets/AssetManager.h"
#include "runtime/assets/AssetManagerOptions.h"
#include "runtime/display/Image.h"
#include "runtime/display/Texture.h"
#include "runtime/display/TextureAtlas.h"

namespace bm {

class UIButton;

// The game's textures, atlases, images, sounds and JSON tables under the names the game uses: the atlas
// versions and the resolution suffix turn a name into the asset manager's key. The director makes the one
// instance when loading starts, fills it as loading goes on and hands it out; everything below the director
// looks its assets up here. Every lookup answers empty while the asset is not loaded, and while no director
// has installed an instance (board-rule tests run so).
class GameAssets {
  public:
    // The installed instance, or an empty one.
    static GameAssets& shared();
    // The director's; null uninstalls. The instance must stay alive while installed.
    static void install(GameAssets* assets);

    GameAssets() = default;
    // Owns the one asset manager of the game, rooted at `options.root`.
    GameAssets(rt::AssetManagerOptions options, std::string resolutionSuffix);
    GameAssets(const GameAssets&) = delete;
    GameAssets& operator=(const GameAssets&) = delete;
    ~GameAssets();

    // An atlas's key is its name, "-", its version and the resolution suffix.
    void addTextureAtlasVersion(const std::string& name, const std::string& version);
    // "g3/textures/" + stem + the resolution suffix + ".png".
    std::string texturePath(const std::string& stem) const;
    // Leaves out of getJsonObject a level table whose shape is wrong (logged).
    void checkLevelTables();

    std::shared_ptr<rt::TextureAtlas> getTextureAtlas(const std::string& name) const;
    std::shared_ptr<rt::Texture> getTextureFromTextureAtlas(const std::string& atlas,
                                                            const std::string& name) const;
    std::shared_ptr<rt::Image> newImageFromTextureAtlas(const std::string& atlas,
                                                        const std::string& name) const;
    // Null only when the sub-texture is missing (logged): callers name existing ones.
    std::shared_ptr<UIButton> newUIButtonFromTextureAtlas(const std::string& atlas,
                                                          const std::string& name) const;
    std::shared_ptr<rt::Image> newImage(const std::string& name) const;
    bool isImageLoaded(const std::string& name) const;
    // onProgress, when given, reaches 1 whether or not the picture could be loaded.
    void loadImage(const std::string& path, const std::string& name,
                   std::function<void(double)> onProgress = {});
    void unloadImage(const std::string& name);
    void loadLevel(const std::string& file, const std::string& name, std::function<void(double)> onProgress);
    std::shared_ptr<const nlohmann::json> getJsonObject(const std::string& name) const;
    // Test-only: answers `json` under the name (before anything loaded); null takes it back.
    void setJsonObjectForTests(const std::string& name, std::shared_ptr<const nlohmann::json> json);

    // Null on the empty instance.
    rt::AssetManager* assets() const { return _assets.get(); }
    const std::string& resolutionType() const { return _resolutionType; }
    const std::map<std::string, std::string>& textureAtlasVersions() const { return _textureAtlasVersions; }

  private:
    static GameAssets* _installed;

    std::unique_ptr<rt::AssetManager> _assets;
    std::string _resolutionType;
    std::map<std::string, std::string> _textureAtlasVersions;
    std::set<std::string> _rejectedTables;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> _testJson;
};

}  // namespace bm
