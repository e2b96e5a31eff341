#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "runtime/assets/AssetManager.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Texture.h"

namespace bm {

// A downloaded picture (a player's profile picture): a placeholder from the game's own textures at once,
// the picture fetched in the background into a picture asset manager of its own and swapped in, stretched
// to the placeholder's size, on the first frame after it has arrived while the node is displayed. Every
// picture is fetched at most once per run under its name, and kept for the run.
//
// Only https addresses are fetched; any other keeps the placeholder (logged).
class WebImage : public rt::Sprite {
  public:
    // The game's picture of that name: in the named atlas, or with an empty atlas name a loaded image.
    // The director installs its own lookup.
    using TextureLookup =
        std::function<std::shared_ptr<rt::Texture>(const std::string& atlasName, const std::string& name)>;

    // Makes the picture asset manager and draws the per-run cache number. Once per run; a later call keeps
    // the first (logged).
    static void initializeWebImageSystem(rt::AssetManagerOptions options = {});
    static void setPlaceholderLookup(TextureLookup lookup);
    // Null before initializeWebImageSystem.
    static rt::AssetManager* assets() { return _assets.get(); }
    static int cacheSeed() { return _cacheSeed; }
    // Names whose download has been started this run.
    static const std::set<std::string, std::less<>>& loadedImageNames() { return _loadedImageNames; }
    // Test-only: forgets the pictures, the names, the number and the lookup.
    static void resetForTests();

    // With cacheBust, "random=" and the cache number are added to the address's query. With loadNow the
    // download starts here; otherwise at loadImageFromUrl.
    WebImage(std::string imageUrl, std::string imageName, std::string atlasName, std::string placeholderName,
             bool cacheBust = true, bool loadNow = true);

    // Starts the download unless this node is complete or the name was queued before this run.
    void loadImageFromUrl();

    bool completed() const { return _completed; }
    // The placeholder or the picture; null while no placeholder could be found.
    const std::shared_ptr<rt::Image>& image() const { return _image; }
    const std::string& imageUrl() const { return _imageUrl; }
    const std::string& imageName() const { return _imageName; }

  private:
    void show(std::shared_ptr<rt::Texture> texture);
    void checkArrival();

    static std::unique_ptr<rt::AssetManager> _assets;
    static int _cacheSeed;
    static std::set<std::string, std::less<>> _loadedImageNames;
    static TextureLookup _placeholderLookup;

    std::shared_ptr<rt::Image> _image;
    std::string _imageUrl;
    std::string _imageName;
    bool _completed = false;
    std::optional<ListenerId> _frameListener;
};

}  // namespace bm
