#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "runtime/assets/AssetKind.h"
#include "runtime/assets/AssetManagerOptions.h"
#include "runtime/assets/AtlasLayout.h"
#include "runtime/assets/PictureDecoder.h"
#include "runtime/core/LifeToken.h"
#include "runtime/display/BitmapFont.h"
#include "runtime/display/BitmapFontData.h"
#include "runtime/display/Texture.h"
#include "runtime/display/TextureAtlas.h"

namespace rt {

class HttpClient;
class SoundEffect;
class WorkerPool;

// Loads files (and downloaded pictures) and holds them by name. Main thread only.
//
// Queue files by a path relative to the root (options.root, by default the application directory's g3/);
// a path that would leave the root is refused (logged) and not queued. The kind comes from the extension:
//   .png .jpg .jpeg  texture (decoded by content: PNG or JPEG, whatever the extension says)
//   .xml             texture atlas: its sub-textures cut from the picture loaded under the same name, or
//                    else under the name of its imagePath less the extension; with neither loaded nor
//                    loading, the imagePath file beside the XML is read
//   .fnt             bitmap font, paired with its page picture the same way (the page file's name); known
//                    afterwards by its face name (bitmapFont, and FontRegistry for text fields)
//   .mp3 .wav .ogg   sound effect
//   .json .lvl       JSON, parsed once
// A picture paired with an atlas or font belongs to it and is no longer a texture of its own.
//
// loadQueue() takes everything queued so far and reports its progress, from 0 to 1, to the handler. Reports
// arrive between frames (from the completion queue), never from inside loadQueue, in rising order; the last
// is exactly 1 and comes once every file of that call has loaded or failed. A file that fails is logged (its
// name, path and reason) and left out; loading goes on. Loads may overlap: each call has its own handler and
// every file queued is loaded. Reading and decoding run on a bounded pool of worker threads, the upload to
// the renderer on the main thread. Destroying the manager drops what is still loading, and no handler of it
// runs afterwards.
class AssetManager {
  public:
    using ProgressHandler = std::function<void(double ratio)>;

    explicit AssetManager(AssetManagerOptions options = {});
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    // Under the file's name less its extension.
    void enqueue(const std::string& relativePath);
    void enqueue(const std::string& relativePath, std::string name);
    // A picture fetched by HTTP(S) GET (redirects followed) and decoded by content, held as a texture. Empty
    // name: the address's file name less its extension.
    void enqueueUrl(const std::string& url, std::string name = {});
    std::size_t queuedCount() const { return _queue.size(); }
    void loadQueue(ProgressHandler onProgress = {});
    // Some loadQueue call has not reported 1 yet.
    bool isLoading() const { return _runningLoads > 0; }

    // A texture loaded under the name, else the first sub-texture of that name found in the atlases, taken
    // in ascending order of atlas name. Null when there is none.
    std::shared_ptr<Texture> texture(const std::string& name) const;
    bool hasTexture(const std::string& name) const { return texture(name) != nullptr; }
    std::vector<std::string> textureNames() const;
    // Frees a texture loaded under the name (not a sub-texture of an atlas); nothing when there is none.
    void removeTexture(const std::string& name);

    std::shared_ptr<TextureAtlas> textureAtlas(const std::string& name) const;
    // The atlas's sub-textures named exactly prefix + digits, sorted by name: a clip's frames.
    std::vector<std::shared_ptr<Texture>> atlasFrames(const std::string& atlasName,
                                                      const std::string& prefix) const;

    std::shared_ptr<SoundEffect> sound(const std::string& name) const;
    // Plays the effect held under the name at volume (0 to 1). False when there is none (logged once per
    // name) or the audio engine dropped it.
    bool playSound(const std::string& name, float volume) const;

    std::shared_ptr<const nlohmann::json> json(const std::string& name) const;
    std::shared_ptr<BitmapFont> bitmapFont(const std::string& face) const;

    const std::filesystem::path& root() const { return _root; }
    unsigned workerThreadLimit() const { return _workerThreads; }

  private:
    struct Batch {
        ProgressHandler onProgress;
        std::size_t total = 0;
        std::size_t done = 0;
    };
    struct Item {
        std::uint64_t id = 0;
        AssetKind kind = AssetKind::Picture;
        std::string name;
        std::string source;                  // the relative path, or the address without its query
        std::filesystem::path relativePath;  // files
        std::filesystem::path file;          // files, resolved
        std::string url;                     // downloads
        std::shared_ptr<Batch> batch;
    };
    using Layout = std::variant<AtlasLayout, BitmapFontData>;
    // What a worker hands back for each kind (defined with the loaders).
    struct LayoutOutcome;
    struct SoundOutcome;
    struct JsonOutcome;
    // An atlas or font layout waiting for its picture.
    struct Waiting {
        Item item;
        Layout layout;
        std::vector<std::string> pictureNames;  // any of these, as a texture, is its picture
        bool ownPicture = false;                // its picture is being read from beside it
    };

    void start(Item item);
    void startDownload(const Item& item);
    template <class Result>
    void onWorker(std::uint64_t id, std::function<Result()> work,
                  void (AssetManager::*finish)(std::uint64_t, Result&));
    void post(std::function<void()> fn);
    WorkerPool& pool();
    HttpClient& http();
    SDL_Renderer* renderer() const;

    void finishPicture(std::uint64_t id, DecodedPicture& outcome);
    void finishLayout(std::uint64_t id, LayoutOutcome& outcome);
    void finishOwnPicture(std::uint64_t id, DecodedPicture& outcome);
    void finishSound(std::uint64_t id, SoundOutcome& outcome);
    void finishJson(std::uint64_t id, JsonOutcome& outcome);

    std::shared_ptr<Texture> upload(DecodedPicture& outcome);
    // Pairs the layout with a loaded picture, waits for one being loaded, or reads its own.
    void placeLayout(Waiting waiting);
    void pair(Waiting& waiting, std::shared_ptr<Texture> picture);
    // A picture under `name` arrived (or failed): layouts waiting for it are placed again.
    void pictureSettled(const std::string& name, bool loaded);
    bool pictureInFlight(const std::vector<std::string>& names) const;

    void succeed(const Item& item);
    // fault: an error of ours (logged as such), not bad input.
    void fail(const Item& item, const std::string& reason, bool fault = false);
    void settle(const Item& item);
    // Runs the progress handlers collected by the step that just ran; stops if one destroys the manager.
    void runNotices();

    AssetManagerOptions _options;
    std::filesystem::path _root;
    unsigned _workerThreads;
    CompletionQueue& _completions;
    LifeToken _alive;
    std::unique_ptr<WorkerPool> _pool;
    std::unique_ptr<HttpClient> _http;

    std::uint64_t _nextId = 1;
    std::vector<Item> _queue;
    std::map<std::uint64_t, Item> _inFlight;
    std::map<std::uint64_t, Waiting> _waiting;
    int _runningLoads = 0;
    std::vector<std::function<void()>> _notices;

    std::map<std::string, std::shared_ptr<Texture>> _textures;
    std::map<std::string, std::shared_ptr<TextureAtlas>> _atlases;
    std::map<std::string, std::shared_ptr<SoundEffect>> _sounds;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> _json;
    std::map<std::string, std::shared_ptr<BitmapFont>> _fonts;
    mutable std::set<std::string> _reportedMissingSounds;
};

}  // namespace rt
