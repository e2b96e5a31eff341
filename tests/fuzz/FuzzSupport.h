#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/assets/AssetManager.h"

namespace bm::fuzz {

// Once per process: the log goes quiet (a harness logs every rejected input) and no desktop service
// is reached.
void quietProcess();

std::string_view text(const std::uint8_t* data, std::size_t size);

// A private folder for the process, emptied at exit.
const std::filesystem::path& scratchFolder();
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// A software renderer over a small surface: textures upload without a window.
SDL_Renderer* softwareRenderer();

// Drains the queue until `done` holds or about two seconds pass; false on the time-out.
template <class Done>
bool drainUntil(rt::CompletionQueue& queue, Done done);

// Options for an asset manager over the scratch folder: one worker, this queue, the software renderer.
rt::AssetManagerOptions assetOptions(rt::CompletionQueue& queue);
// Loads everything queued on the manager, stopping the process (a finding) when loading never ends.
void loadAll(rt::AssetManager& assets, rt::CompletionQueue& queue);
// A 32 x 32 PNG in the scratch folder under the name, written once.
void writePagePicture(const std::string& fileName);

}  // namespace bm::fuzz

#include "runtime/core/CompletionQueue.h"

#include <chrono>
#include <thread>

namespace bm::fuzz {

template <class Done>
bool drainUntil(rt::CompletionQueue& queue, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        queue.drain();
        if (!done()) std::this_thread::yield();
    }
    return true;
}

}  // namespace bm::fuzz
