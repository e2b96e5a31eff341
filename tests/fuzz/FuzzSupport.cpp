/*
 * Gives the fuzz harnesses their common ground: a silent process, a scratch folder for input
 * bytes, and an asset manager set up to load from that folder with a software renderer. A harness
 * writes its file, builds the manager from assetOptions, queues the asset and calls loadAll. The
 * folder and the renderer are created on first use and shared by later inputs of the process.
 */
#include "FuzzSupport.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "runtime/core/Log.h"

namespace bm::fuzz {

void quietProcess() {
    rt::log().set_level(spdlog::level::off);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

namespace {

struct Scratch {
    std::filesystem::path path;
    Scratch() {
        // In memory where there is a tmpfs: the local database syncs every write.
        const std::filesystem::path shm = "/dev/shm";
        const auto base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        // The process id keeps harnesses running side by side out of each other's files.
        path = base / ("bm-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~Scratch() {
        // With an error_code, a failed removal is reported here instead of thrown out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::filesystem::path& scratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

SDL_Renderer* softwareRenderer() {
    static SDL_Renderer* renderer = [] {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        // The surface stays allocated because the renderer draws into it; if its creation fails,
        // the renderer stays null for the whole run.
        return surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }();
    return renderer;
}

rt::AssetManagerOptions assetOptions(rt::CompletionQueue& queue) {
    rt::AssetManagerOptions options;
    options.root = scratchFolder();
    options.renderer = softwareRenderer();
    options.workerThreads = 1;
    options.workOnCallingThread = true;
    // Only the address is passed, so the queue must outlive the manager; harnesses declare it
    // first.
    options.queue = &queue;
    options.registerFonts = false;
    return options;
}

void loadAll(rt::AssetManager& assets, rt::CompletionQueue& queue) {
    bool loaded = false;
    assets.loadQueue([&loaded](double ratio) { loaded = ratio >= 1; });
    if (!drainUntil(queue, [&loaded] { return loaded; })) __builtin_trap();
}

void writePagePicture(const std::string& fileName) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, 0xff336699u);
    IMG_SavePNG(surface, (scratchFolder() / fileName).c_str());
    SDL_FreeSurface(surface);
}

}  // namespace bm::fuzz
