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
#include "runtime/core/ListenerList.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Texture.h"
#include "runtime/display/TextureAtlas.h"

namespace bm {

class AppEntry;
class LoadingScene;
class UIButton;

// The director: starts the display, loads every asset in two passes behind the loading screen and is the
// one way to reach textures, atlases, images and JSON tables. Layers, scenes and dialogs build on its layer
// stack.
class AppDirector {
  public:
    struct Options {
        // Holds the "g3/" tree; empty: the application directory.
        std::filesystem::path appDir;
        // For the one asset manager; its root is replaced by appDir.
        rt::AssetManagerOptions assetOptions;
    };
    struct Resolution {
        std::string suffix;
        double ratio = 1;
    };

    static AppDirector& initSharedInstance(AppEntry& entry);
    static AppDirector& initSharedInstance(AppEntry& entry, Options options);
    // nullptr before start-up step two.
    static AppDirector* singleton() { return _sharedInstance.get(); }
    // At the end of the run, while the application still exists: drops the director, its assets and its
    // display root (the sound manager's lookup then finds nothing).
    static void shutdown();
    // Test-only: shutdown and a fresh sound manager, so the next initSharedInstance starts afresh.
    static void resetSharedInstanceForTests();

    // From the longer stage side in device pixels.
    static Resolution resolutionFor(double width, double height);
    // "level-" + L + "-v" + four digits + ".lvl" from "level-versions"; none (logged) without a valid entry.
    std::optional<std::string> levelFileName(int level) const;

    ~AppDirector();
    AppDirector(const AppDirector&) = delete;
    AppDirector& operator=(const AppDirector&) = delete;

    // Accessors; each answers empty when the asset is not loaded.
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
    void loadImage(const std::string& path, const std::string& name);
    void unloadImage(const std::string& name);
    void loadLevel(const std::string& file, const std::string& name, std::function<void(double)> onProgress);
    std::shared_ptr<const nlohmann::json> getJsonObject(const std::string& name) const;
    std::shared_ptr<rt::DisplayObject> newFacebookProfilePicture(const std::string& uid) const;

    // Lays the root out for the current stage size (the frame loop's relayout builds on it).
    void resize();

    rt::AssetManager* assets() const { return _assets.get(); }
    const std::filesystem::path& appDir() const { return _appDir; }
    const std::shared_ptr<rt::Sprite>& stageRoot() const { return _stageRoot; }
    const std::string& resolutionType() const { return _resolutionType; }
    const std::map<std::string, std::string>& textureAtlasVersions() const { return _textureAtlasVersions; }
    bool fetchedLoader() const { return _fetchedLoader; }
    bool fetchedTextures() const { return _fetchedTextures; }
    bool loadingFinished() const { return _loadingFinished; }
    // Null when not shown.
    const std::shared_ptr<LoadingScene>& loadingScene() const { return _loadingScene; }
    // Created at the end of loading, null before; children of the root in this order, never replaced.
    const std::shared_ptr<rt::Sprite>& loadingSceneLayer() const { return _loadingSceneLayer; }
    const std::shared_ptr<rt::Sprite>& baseSceneLayer() const { return _baseSceneLayer; }
    const std::shared_ptr<rt::Sprite>& baseSceneCoverLayer() const { return _baseSceneCoverLayer; }
    const std::shared_ptr<rt::Sprite>& dialogLayer() const { return _dialogLayer; }

  private:
    AppDirector(AppEntry& entry, Options options);

    void onRootCreated();
    void initializeLoader();
    void initializeTextures();
    void onTexturesProgress(double ratio);
    void finishLoading();
    // Leaves out of getJsonObject a level table whose shape is wrong (logged).
    void checkLevelTables();
    std::string texturePath(const std::string& stem) const;

    static std::unique_ptr<AppDirector> _sharedInstance;

    AppEntry& _entry;
    Options _options;
    std::unique_ptr<rt::AssetManager> _assets;
    std::filesystem::path _appDir;
    std::shared_ptr<rt::Sprite> _stageRoot;
    std::string _resolutionType;
    std::map<std::string, std::string> _textureAtlasVersions;
    std::set<std::string> _rejectedTables;
    bool _fetchedLoader = false;
    bool _fetchedTextures = false;
    bool _loadingFinished = false;
    std::shared_ptr<LoadingScene> _loadingScene;
    std::shared_ptr<rt::Sprite> _loadingSceneLayer;
    std::shared_ptr<rt::Sprite> _baseSceneLayer;
    std::shared_ptr<rt::Sprite> _baseSceneCoverLayer;
    std::shared_ptr<rt::Sprite> _dialogLayer;
    std::optional<rt::ListenerId> _resizeListener;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace bm
