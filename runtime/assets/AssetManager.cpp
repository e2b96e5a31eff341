/*
 * Turns queued paths and picture addresses into textures, atlases, fonts, sounds and JSON held by
 * name. A queued item joins a batch, moves into _inFlight under its id, and is read and decoded by
 * a job that touches no manager state. The result returns through the completion queue to a finish
 * method, which takes the item out by id and stores the asset. Layouts may then stay in _waiting
 * until their picture settles. Success and failure both end in settle(), which counts the batch
 * and collects progress notices; these run only after the step's own bookkeeping is done.
 */
#include "runtime/assets/AssetManager.h"

#include <spdlog/fmt/fmt.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <thread>

#include "runtime/app/AppDirectories.h"
#include "runtime/app/Application.h"
#include "runtime/assets/AssetPath.h"
#include "runtime/assets/FntParser.h"
#include "runtime/assets/PictureDecoder.h"
#include "runtime/audio/SoundEffect.h"
#include "runtime/core/Log.h"
#include "runtime/core/WorkerPool.h"
#include "runtime/display/FontRegistry.h"
#include "runtime/net/HttpClient.h"

namespace rt {

// An empty layout means failure, with the reason in error. The problems are entries that were
// skipped; they can accompany a good layout and do not fail it.
struct AssetManager::LayoutOutcome {
    std::optional<Layout> layout;
    std::string error;
    std::vector<std::string> problems;
};

struct AssetManager::SoundOutcome {
    std::shared_ptr<SoundEffect> sound;
    std::string error;
};

struct AssetManager::JsonOutcome {
    std::shared_ptr<const nlohmann::json> json;
    std::string error;
};

namespace {

namespace fs = std::filesystem;

// Success is told by an empty error, not by the bytes: an empty regular file gives no bytes and no
// error.
struct FileBytes {
    std::vector<std::byte> bytes;
    std::string error;
};

// Runs on worker threads, so failures are returned as text instead of being logged here.
FileBytes readFile(const fs::path& path, std::size_t maxBytes) {
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return {{}, "no such file"};
    if (!fs::is_regular_file(status)) return {{}, "not a regular file"};
    auto size = fs::file_size(path, ec);
    if (ec) return {{}, ec.message()};
    // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly maxBytes passes.
    if (size > maxBytes) return {{}, fmt::format("{} bytes is more than the {} allowed", size, maxBytes)};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, std::strerror(errno)};
    FileBytes file;
    file.bytes.resize(size);
    in.read(reinterpret_cast<char*>(file.bytes.data()), std::streamsize(size));
    // The file may have shrunk since its size was taken; a short read is a failure, not a buffer
    // with a zero-filled tail.
    if (in.gcount() != std::streamsize(size)) return {{}, "read error"};
    return file;
}

// The view borrows the vector's memory, so the bytes must outlive whatever reads the text.
std::string_view asText(const std::vector<std::byte>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string withoutQuery(const std::string& url) {
    // With neither mark present find_first_of gives npos and the whole address is kept;
    // "a/pic.png?v=2" becomes "a/pic.png".
    return url.substr(0, url.find_first_of("?#"));
}

bool isHttpAddress(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.starts_with("http://") || lower.starts_with("https://");
}

// Leaves one hardware thread for the main thread and stays within 1 to 4: 8 gives 4, 3 gives 2,
// and both 1 and 0 (count unknown) give 1.
unsigned defaultWorkerThreads() {
    unsigned hardware = std::thread::hardware_concurrency();
    return std::clamp(hardware > 1 ? hardware - 1 : 1u, 1u, 4u);
}

// Declared ahead because the loaders above its definition use it.
DecodedPicture decodeFile(const fs::path& path, std::size_t maxBytes, int maxSide);

}  // namespace

// --- Setting up

AssetManager::AssetManager(AssetManagerOptions options)
    : _options(std::move(options)),
      _root(_options.root.empty() ? applicationDirectory() / "g3" : _options.root),
      _workerThreads(_options.workerThreads ? _options.workerThreads : defaultWorkerThreads()),
      _completions(_options.queue ? *_options.queue : CompletionQueue::shared()) {}

AssetManager::~AssetManager() {
    // Every closure still queued sees this and returns; the workers finish what they hold and stop.
    _alive.reset();
    // Done here, not left to member destruction, which would first destroy the queue and asset
    // maps declared after these two.
    _http.reset();
    _pool.reset();
}

// Created by the first job that needs it, so a manager that works on the calling thread starts no
// threads.
WorkerPool& AssetManager::pool() {
    // SDL keeps per-thread state (its error text) for threads it did not start.
    if (!_pool) _pool = std::make_unique<WorkerPool>(_workerThreads, [] { SDL_TLSCleanup(); });
    return *_pool;
}

HttpClient& AssetManager::http() {
    if (!_http) _http = std::make_unique<HttpClient>(_options.http, _completions);
    return *_http;
}

// Looked up at each upload, so the application's renderer may appear after the manager is built.
// The one given in the options wins; null is possible and upload() reports it.
SDL_Renderer* AssetManager::renderer() const {
    if (_options.renderer) return _options.renderer;
    Application* app = Application::instance();
    return app ? app->renderer() : nullptr;
}

// --- Queue

void AssetManager::enqueue(const std::string& relativePath) {
    enqueue(relativePath, {});
}

void AssetManager::enqueue(const std::string& relativePath, std::string name) {
    fs::path relative(relativePath);
    auto kind = assetKindOf(relative);
    if (!kind) {
        log().warn("assets: '{}' is no kind of file that loads (by its extension); not queued", relativePath);
        return;
    }
    ResolvedPath resolved = resolveUnderRoot(_root, relative);
    if (!resolved.path) {
        log().warn("assets: '{}' refused: {}; not queued", relativePath, resolved.refusal);
        return;
    }
    Item item;
    // Ids are never reused by a manager. They key both _inFlight and _waiting, so a result finds
    // its own item even when names repeat or loads overlap.
    item.id = _nextId++;
    item.kind = *kind;
    // "ui/hero.png" without a given name is held as "hero"; the folder does not count, so equal
    // stems in two folders share a name and the later to finish replaces the other.
    item.name = name.empty() ? relative.stem().string() : std::move(name);
    item.source = relativePath;
    // Kept beside the resolved path because placeLayout() looks for a layout's picture relative to
    // this folder.
    item.relativePath = relative.lexically_normal();
    item.file = *resolved.path;
    _queue.push_back(std::move(item));
}

void AssetManager::enqueueUrl(const std::string& url, std::string name) {
    std::string shown = withoutQuery(url);
    if (!isHttpAddress(url)) {
        log().warn("assets: picture address '{}' refused: only http and https are fetched", shown);
        return;
    }
    // The scheme is cut off first so that only host and path are parsed. An address ending in a
    // slash has no file name, which leaves the name empty and is refused below.
    if (name.empty()) name = fs::path(shown.substr(shown.find("://") + 3)).stem().string();
    if (name.empty()) {
        log().warn("assets: picture address '{}' has no file name to hold it under; give a name", shown);
        return;
    }
    Item item;
    item.id = _nextId++;
    item.kind = AssetKind::Picture;
    item.name = std::move(name);
    // Log messages show source, so the query stays out of them; the full address is kept in url
    // for the request.
    item.source = shown;
    item.url = url;
    _queue.push_back(std::move(item));
}

void AssetManager::loadQueue(ProgressHandler onProgress) {
    auto batch = std::make_shared<Batch>();
    batch->onProgress = std::move(onProgress);
    batch->total = _queue.size();
    ++_runningLoads;
    std::vector<Item> items;
    // Taking the whole queue at once leaves it empty for items queued from now on, which belong to
    // the next call.
    items.swap(_queue);
    if (items.empty()) {
        // Nothing to load still reports its end, later, like any other load.
        post([this, batch] {
            --_runningLoads;
            if (batch->onProgress) _notices.push_back([handler = batch->onProgress] { handler(1.0); });
        });
        return;
    }
    // Every item is in _inFlight before a posted result is handled, so a layout finishing first
    // still sees the pictures of its batch as being loaded.
    for (Item& item : items) {
        item.batch = batch;
        start(std::move(item));
    }
}

// The step runs from the completion queue and only while the manager lives. The notices it
// collected run right after it.
void AssetManager::post(std::function<void()> fn) {
    LifeToken::Watch alive = _alive.watch();
    _completions.post([this, alive, fn = std::move(fn)] {
        if (!alive) return;
        fn();
        runNotices();
    });
}

template <class Result>
void AssetManager::onWorker(std::uint64_t id, std::function<Result()> work,
                            void (AssetManager::*finish)(std::uint64_t, Result&)) {
    LifeToken::Watch alive = _alive.watch();
    // Copied out as a pointer because the worker may not read members through `this`. The queue
    // must therefore outlive the running jobs.
    CompletionQueue* completions = &_completions;
    // The worker only computes; `this` is touched back on the main thread, and only while it lives.
    auto job = [this, alive, completions, id, work = std::move(work), finish] {
        // Held by shared_ptr so that the closure stays copyable even when Result is not.
        auto result = std::make_shared<Result>(work());
        completions->post([this, alive, id, result, finish] {
            if (!alive) return;
            (this->*finish)(id, *result);
            runNotices();
        });
    };
    // The result still goes through the completion queue in this mode, so finish methods keep the
    // same order of calls as with threads.
    if (_options.workOnCallingThread) {
        job();
        return;
    }
    pool().post(std::move(job));
}

// The values the jobs need are copied out before the item moves into _inFlight: that map belongs
// to the main thread and workers must not look into it.
void AssetManager::start(Item item) {
    const std::uint64_t id = item.id;
    const fs::path file = item.file;
    const std::size_t maxBytes = _options.maxFileBytes;
    const int maxSide = _options.maxPictureSide;
    const AssetKind kind = item.kind;
    const std::string name = item.name;
    const bool download = !item.url.empty();
    _inFlight.emplace(id, std::move(item));

    switch (kind) {
        case AssetKind::Picture:
            if (download) {
                startDownload(_inFlight.at(id));
            } else {
                onWorker<DecodedPicture>(
                    id, [file, maxBytes, maxSide] { return decodeFile(file, maxBytes, maxSide); },
                    &AssetManager::finishPicture);
            }
            break;
        case AssetKind::AtlasLayout:
        case AssetKind::FontLayout:
            onWorker<LayoutOutcome>(
                id,
                [file, maxBytes, kind] {
                    LayoutOutcome outcome;
                    FileBytes read = readFile(file, maxBytes);
                    if (!read.error.empty()) {
                        outcome.error = read.error;
                    } else if (kind == AssetKind::AtlasLayout) {
                        if (auto atlas = AtlasLayout::parse(asText(read.bytes), outcome.error)) {
                            // Taken out before the layout itself is moved, so that finishLayout()
                            // can log them with the item's name.
                            outcome.problems = std::move(atlas->problems);
                            outcome.layout = std::move(*atlas);
                        }
                    } else {
                        FntParser::Result font = FntParser::parse(asText(read.bytes));
                        outcome.problems = std::move(font.problems);
                        outcome.error = std::move(font.error);
                        if (font.font) outcome.layout = std::move(*font.font);
                    }
                    return outcome;
                },
                &AssetManager::finishLayout);
            break;
        case AssetKind::Sound:
            onWorker<SoundOutcome>(
                id,
                [file, maxBytes, name] {
                    SoundOutcome outcome;
                    FileBytes read = readFile(file, maxBytes);
                    if (!read.error.empty()) {
                        outcome.error = read.error;
                        return outcome;
                    }
                    outcome.sound = SoundEffect::decode(read.bytes, name);
                    if (!outcome.sound) outcome.error = "not a sound the audio engine decodes (see above)";
                    return outcome;
                },
                &AssetManager::finishSound);
            break;
        case AssetKind::Json:
            onWorker<JsonOutcome>(
                id,
                [file, maxBytes] {
                    JsonOutcome outcome;
                    FileBytes read = readFile(file, maxBytes);
                    if (!read.error.empty()) {
                        outcome.error = read.error;
                        return outcome;
                    }
                    // A parse error must not escape the job. It becomes text in the outcome, and
                    // the null json marks the failure.
                    try {
                        std::string_view text = asText(read.bytes);
                        outcome.json = std::make_shared<const nlohmann::json>(
                            nlohmann::json::parse(text.begin(), text.end()));
                    } catch (const nlohmann::json::exception& e) {
                        outcome.error = fmt::format("not valid JSON: {}", e.what());
                    }
                    return outcome;
                },
                &AssetManager::finishJson);
            break;
    }
}

// The item stays in _inFlight through both stages, the request and the decoding, so layouts keep
// waiting for it all the while.
void AssetManager::startDownload(const Item& item) {
    LifeToken::Watch alive = _alive.watch();
    const std::uint64_t id = item.id;
    const int maxSide = _options.maxPictureSide;
    http().get(
        item.url,
        [this, alive, id, maxSide](const HttpResponse& response) {
            if (!alive) return;
            // The decoder runs after this handler may have returned, so it needs a copy of the
            // body that lives as long as the job.
            auto body = std::make_shared<const std::string>(response.body);
            onWorker<DecodedPicture>(
                id,
                [body, maxSide] {
                    DecodedPicture decoded =
                        PictureDecoder::decode(std::as_bytes(std::span(body->data(), body->size())), maxSide);
                    return decoded;
                },
                &AssetManager::finishPicture);
        },
        [this, alive, id](const HttpFailure& failure) {
            if (!alive) return;
            DecodedPicture outcome{
                nullptr,
                fmt::format("download failed: {}",
                            failure.message.empty() ? failureKindName(failure.kind) : failure.message)};
            // This path does not pass through onWorker(), so it settles the item and runs the
            // notices itself. The null surface makes it count as a plain failed load.
            finishPicture(id, outcome);
            runNotices();
        });
}

// --- Results, on the main thread

std::shared_ptr<Texture> AssetManager::upload(DecodedPicture& outcome) {
    // The decoder's reason is already in outcome.error and is left as it is.
    if (!outcome.surface) return nullptr;
    SDL_Renderer* target = renderer();
    if (!target) {
        outcome.error = "no renderer to upload the texture to";
        return nullptr;
    }
    auto texture = Texture::fromSurface(target, outcome.surface.get());
    // The decoded pixels are released as soon as the upload was tried, whether or not it worked.
    outcome.surface.reset();
    if (!texture) outcome.error = "the renderer refused the texture (see above)";
    return texture;
}

void AssetManager::finishPicture(std::uint64_t id, DecodedPicture& outcome) {
    // Taken out before anything else so that pictureInFlight() no longer counts this picture when
    // the waiting layouts are placed again.
    auto node = _inFlight.extract(id);
    if (!node) return;
    Item item = std::move(node.mapped());
    // Noted before upload() empties the surface. A picture that decoded but could not be uploaded
    // is logged as an error, one that did not decode as a warning.
    bool decoded = outcome.surface != nullptr;
    auto texture = upload(outcome);
    if (texture) {
        _textures[item.name] = std::move(texture);
        succeed(item);
    } else {
        fail(item, outcome.error, decoded);
    }
    // Asks the map, not this result: an earlier texture of the same name still serves the layouts
    // when this picture failed.
    pictureSettled(item.name, _textures.contains(item.name));
}

void AssetManager::finishLayout(std::uint64_t id, LayoutOutcome& outcome) {
    auto node = _inFlight.extract(id);
    if (!node) return;
    Item item = std::move(node.mapped());
    // Logged even when the layout as a whole is usable or has failed.
    for (const std::string& problem : outcome.problems)
        log().warn("assets: {} '{}' ({}): {}; skipped", assetKindName(item.kind), item.name, item.source,
                   problem);
    if (!outcome.layout) {
        fail(item, outcome.error);
        return;
    }
    std::string pictureFile = std::visit(
        [](const auto& layout) {
            if constexpr (std::is_same_v<std::decay_t<decltype(layout)>, AtlasLayout>) {
                return layout.imagePath;
            } else {
                return layout.pageFile;
            }
        },
        *outcome.layout);
    Waiting waiting{std::move(item), std::move(*outcome.layout), {}, false};
    // The asset's own name comes first and so wins. A font "title" whose page is "title_0.png"
    // looks for "title", then "title_0".
    waiting.pictureNames.push_back(waiting.item.name);
    std::string stem = fs::path(pictureFile).stem().string();
    if (!stem.empty() && stem != waiting.item.name) waiting.pictureNames.push_back(stem);
    placeLayout(std::move(waiting));
}

// Ends in one of four ways: paired with a loaded picture, parked in _waiting, parked while its own
// picture is read, or failed. It may run several times for one layout.
void AssetManager::placeLayout(Waiting waiting) {
    for (const std::string& name : waiting.pictureNames) {
        auto it = _textures.find(name);
        if (it == _textures.end()) continue;
        // The picture leaves _textures for good, so a second layout wanting the same name does not
        // find it here.
        auto picture = std::move(it->second);
        _textures.erase(it);
        pair(waiting, std::move(picture));
        return;
    }
    // Copied because waiting is moved away below while the id is still needed.
    const std::uint64_t id = waiting.item.id;
    // The picture may come from another overlapping load, but one still in _queue does not count.
    // pictureSettled() picks the layout up again.
    if (pictureInFlight(waiting.pictureNames)) {
        _waiting.emplace(id, std::move(waiting));
        return;
    }
    // No picture of its name anywhere: read the one the layout names, from beside it.
    std::string pictureFile = std::holds_alternative<AtlasLayout>(waiting.layout)
                                  ? std::get<AtlasLayout>(waiting.layout).imagePath
                                  : std::get<BitmapFontData>(waiting.layout).pageFile;
    if (pictureFile.empty()) {
        fail(waiting.item, "it names no picture, and none is loaded under its name");
        return;
    }
    // The picture's path is relative to the layout's folder, and passes the same root check as
    // queued files: "fonts/title.fnt" naming "title_0.png" gives "fonts/title_0.png".
    ResolvedPath resolved = resolveUnderRoot(_root, waiting.item.relativePath.parent_path() / pictureFile);
    if (!resolved.path) {
        fail(waiting.item, fmt::format("its picture '{}' is refused: {}", pictureFile, resolved.refusal));
        return;
    }
    // Set before parking so that pictureSettled() passes over this layout; otherwise a picture of
    // a matching name could take it away from the read already under way.
    waiting.ownPicture = true;
    _waiting.emplace(id, std::move(waiting));
    fs::path file = *resolved.path;
    const std::size_t maxBytes = _options.maxFileBytes;
    const int maxSide = _options.maxPictureSide;
    onWorker<DecodedPicture>(
        id, [file, maxBytes, maxSide] { return decodeFile(file, maxBytes, maxSide); },
        &AssetManager::finishOwnPicture);
}

// The id is looked up in _waiting, not _inFlight: the picture is no item of its own and adds
// nothing to the batch's count.
void AssetManager::finishOwnPicture(std::uint64_t id, DecodedPicture& outcome) {
    auto node = _waiting.extract(id);
    if (!node) return;
    Waiting waiting = std::move(node.mapped());
    bool decoded = outcome.surface != nullptr;
    auto picture = upload(outcome);
    if (!picture) {
        fail(waiting.item, "its picture: " + outcome.error, decoded);
        return;
    }
    pair(waiting, std::move(picture));
}

void AssetManager::pair(Waiting& waiting, std::shared_ptr<Texture> picture) {
    // Only the layout is moved from below; the item stays whole for the logging and for succeed().
    const Item& item = waiting.item;
    if (auto* atlasLayout = std::get_if<AtlasLayout>(&waiting.layout)) {
        auto atlas = std::make_shared<TextureAtlas>(std::move(picture));
        for (const auto& r : atlasLayout->regions)
            atlas->addRegion(r.name, r.region, r.frame);
        _atlases[item.name] = std::move(atlas);
    } else {
        auto& data = std::get<BitmapFontData>(waiting.layout);
        if (data.face.empty()) {
            log().warn("assets: font '{}' ({}) names no face; known by its asset name", item.name,
                       item.source);
            data.face = item.name;
        }
        auto font = std::make_shared<BitmapFont>(std::move(data), std::move(picture));
        // Keyed by face, not by asset name, so a second font with the same face replaces the
        // first.
        _fonts[font->face()] = font;
        if (_options.registerFonts) FontRegistry::shared().registerBitmapFont(font);
    }
    succeed(item);
}

void AssetManager::pictureSettled(const std::string& name, bool loaded) {
    // Ids are gathered first because the loop below takes entries out of _waiting and
    // placeLayout() may put them back, which must not happen while iterating over it.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, waiting] : _waiting) {
        const auto& names = waiting.pictureNames;
        if (!waiting.ownPicture && std::find(names.begin(), names.end(), name) != names.end())
            ids.push_back(id);
    }
    for (std::uint64_t id : ids) {
        auto node = _waiting.extract(id);
        Waiting waiting = std::move(node.mapped());
        // When two layouts wait for one picture, the lower id takes it; the other is placed again
        // and waits for its other name or reads the file beside it. After a failure, a layout goes
        // on waiting only if another of its pictures is in flight.
        if (loaded || pictureInFlight(waiting.pictureNames)) {
            placeLayout(std::move(waiting));
        } else {
            fail(waiting.item, fmt::format("its picture '{}' did not load", name));
        }
    }
}

bool AssetManager::pictureInFlight(const std::vector<std::string>& names) const {
    return std::any_of(_inFlight.begin(), _inFlight.end(), [&](const auto& entry) {
        const Item& item = entry.second;
        return item.kind == AssetKind::Picture &&
               std::find(names.begin(), names.end(), item.name) != names.end();
    });
}

void AssetManager::finishSound(std::uint64_t id, SoundOutcome& outcome) {
    auto node = _inFlight.extract(id);
    if (!node) return;
    // The reference points into the extracted node, which keeps the item alive until this method
    // returns.
    Item& item = node.mapped();
    if (!outcome.sound) {
        fail(item, outcome.error);
        return;
    }
    _sounds[item.name] = std::move(outcome.sound);
    succeed(item);
}

void AssetManager::finishJson(std::uint64_t id, JsonOutcome& outcome) {
    auto node = _inFlight.extract(id);
    if (!node) return;
    Item& item = node.mapped();
    if (!outcome.json) {
        fail(item, outcome.error);
        return;
    }
    _json[item.name] = std::move(outcome.json);
    succeed(item);
}

void AssetManager::succeed(const Item& item) {
    settle(item);
}

// A failed item settles like a loaded one; without that the batch would never reach its total and
// isLoading() would stay true.
void AssetManager::fail(const Item& item, const std::string& reason, bool fault) {
    if (fault) {
        log().error("assets: cannot load {} '{}' from {}: {}", assetKindName(item.kind), item.name,
                    item.source, reason);
    } else {
        log().warn("assets: cannot load {} '{}' from {}: {}", assetKindName(item.kind), item.name,
                   item.source, reason);
    }
    settle(item);
}

void AssetManager::settle(const Item& item) {
    Batch& batch = *item.batch;
    ++batch.done;
    // With three files the handler gets 1/3, 2/3 and then the literal 1.0, so the last report is
    // exact whatever the rounding.
    double ratio = batch.done >= batch.total ? 1.0 : double(batch.done) / double(batch.total);
    if (batch.done == batch.total) --_runningLoads;
    // Only collected here, since a handler may call back into the manager or destroy it while the
    // caller is still working on its maps.
    if (batch.onProgress) _notices.push_back([handler = batch.onProgress, ratio] { handler(ratio); });
}

void AssetManager::runNotices() {
    LifeToken::Watch alive = _alive.watch();
    std::vector<std::function<void()>> notices;
    // The local list survives the manager's destruction by a handler, and nested changes to
    // _notices do not disturb the loop.
    notices.swap(_notices);
    for (auto& notice : notices) {
        // Tested before each notice because the one before may have destroyed the manager.
        if (!alive) return;
        notice();
    }
}

// --- Lookups

std::shared_ptr<Texture> AssetManager::texture(const std::string& name) const {
    if (auto it = _textures.find(name); it != _textures.end()) return it->second;
    for (const auto& [atlasName, atlas] : _atlases)
        if (atlas->hasTexture(name)) return atlas->getTexture(name);
    return nullptr;
}

// Names come in ascending order from the map. Sub-textures and pictures already paired with a
// layout are not among them.
std::vector<std::string> AssetManager::textureNames() const {
    std::vector<std::string> names;
    for (const auto& [name, texture] : _textures)
        names.push_back(name);
    return names;
}

void AssetManager::removeTexture(const std::string& name) {
    auto it = _textures.find(name);
    if (it == _textures.end()) return;
    // Disposes the shared object itself, so code still holding this texture is left with a
    // disposed one.
    it->second->dispose();
    _textures.erase(it);
}

std::shared_ptr<TextureAtlas> AssetManager::textureAtlas(const std::string& name) const {
    auto it = _atlases.find(name);
    return it == _atlases.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Texture>> AssetManager::atlasFrames(const std::string& atlasName,
                                                                const std::string& prefix) const {
    auto atlas = textureAtlas(atlasName);
    return atlas ? atlas->texturesWithPrefixAndDigits(prefix) : std::vector<std::shared_ptr<Texture>>{};
}

std::shared_ptr<SoundEffect> AssetManager::sound(const std::string& name) const {
    auto it = _sounds.find(name);
    return it == _sounds.end() ? nullptr : it->second;
}

bool AssetManager::playSound(const std::string& name, float volume) const {
    auto effect = sound(name);
    if (!effect) {
        // insert() reports true only for a name not seen before, which limits the warning to one
        // per name even if playSound() is called every frame.
        if (_reportedMissingSounds.insert(name).second) log().warn("assets: no sound '{}' to play", name);
        return false;
    }
    return effect->play(volume);
}

std::shared_ptr<const nlohmann::json> AssetManager::json(const std::string& name) const {
    auto it = _json.find(name);
    return it == _json.end() ? nullptr : it->second;
}

std::shared_ptr<BitmapFont> AssetManager::bitmapFont(const std::string& face) const {
    auto it = _fonts.find(face);
    return it == _fonts.end() ? nullptr : it->second;
}

namespace {

// A failed read gives a null surface with its reason, the same form as a failed decode, so the
// finish methods need only one test.
DecodedPicture decodeFile(const fs::path& path, std::size_t maxBytes, int maxSide) {
    FileBytes read = readFile(path, maxBytes);
    if (!read.error.empty()) return {nullptr, read.error};
    return PictureDecoder::decode(read.bytes, maxSide);
}

}  // namespace

}  // namespace rt
