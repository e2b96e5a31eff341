#pragma once

#include <SDL.h>

#include <cstddef>
#include <filesystem>

#include "runtime/core/CompletionQueue.h"
#include "runtime/net/HttpClientOptions.h"

namespace rt {

struct AssetManagerOptions {
    // Every relative path is resolved under it. Empty: the application directory's g3/.
    std::filesystem::path root;
    // Where textures are uploaded. Null: the running Application's renderer, at upload time.
    SDL_Renderer* renderer = nullptr;
    // Decoding threads. 0: one less than the machine's hardware threads, from 1 to 4.
    unsigned workerThreads = 0;
    // Pictures wider or taller are refused from their header.
    int maxPictureSide = 4096;
    // Files larger are refused before they are read.
    std::size_t maxFileBytes = 64 * 1024 * 1024;
    // For addresses queued with enqueueUrl (time-outs, redirects, body cap).
    HttpClientOptions http;
    // Where results come back. Null: CompletionQueue::shared().
    CompletionQueue* queue = nullptr;
    // Also make every loaded bitmap font known to text fields (FontRegistry::shared()).
    bool registerFonts = true;
    // Test-only (the fuzz harnesses): files are read and decoded on the calling thread, inside the call that
    // starts them; their results still arrive between frames through the queue.
    bool workOnCallingThread = false;
};

}  // namespace rt
