/*
 * Turns encoded bytes or a whole file into a decoded chunk for repeated playing. loadFromFile()
 * reads the file and passes its bytes to decode(), which checks them, takes the engine's mixer
 * session and loads under the shared loading lock. The new effect keeps chunk and session
 * together, and play() hands it to the engine.
 */
#include "runtime/audio/SoundEffect.h"

#include "runtime/audio/AudioEngine.h"
#include "runtime/audio/MixerSession.h"
#include "runtime/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace rt {

void SoundEffect::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

std::shared_ptr<SoundEffect> SoundEffect::decode(std::span<const std::byte> bytes, std::string name) {
    if (bytes.empty()) {
        log().warn("audio: cannot decode sound '{}': no bytes", name);
        return nullptr;
    }
    // SDL_RWFromConstMem() takes its size as an int, so a larger count would not survive the cast
    // below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        log().warn("audio: cannot decode sound '{}': {} bytes is too large", name, bytes.size());
        return nullptr;
    }
    // Never opened here: this may be a worker thread, and SDL's audio starts on the main thread.
    auto mixer = AudioEngine::shared().mixer();
    if (!mixer) {
        log().error("audio: cannot decode sound '{}': no mixer is open (AudioEngine::open opens it)", name);
        return nullptr;
    }
    Mix_Chunk* chunk = nullptr;
    {
        auto lock = MixerSession::lockLoading();
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes the loader close the source, whether or not it can decode it.
        chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    }
    if (!chunk) {
        log().warn("audio: cannot decode sound '{}': {}", name, Mix_GetError());
        return nullptr;
    }
    // No SoundEffect owns the chunk yet, so it is freed by hand here.
    if (chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        log().warn("audio: cannot decode sound '{}': it holds no audio", name);
        return nullptr;
    }
    return std::make_shared<SoundEffect>(Key{}, std::move(mixer), chunk, std::move(name));
}

std::shared_ptr<SoundEffect> SoundEffect::loadFromFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        log().warn("audio: cannot read sound '{}': {}", path.string(), std::strerror(errno));
        return nullptr;
    }
    std::vector<char> contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        log().warn("audio: cannot read sound '{}': read error", path.string());
        return nullptr;
    }
    // An empty file gets this far and is turned down by decode() as having no bytes.
    return decode(std::as_bytes(std::span(contents)), path.string());
}

SoundEffect::SoundEffect(Key, std::shared_ptr<MixerSession> mixer, Mix_Chunk* chunk, std::string name)
    : _mixer(std::move(mixer)), _chunk(chunk), _name(std::move(name)) {
    // Reads the member, since the parameter was moved from above.
    long long bytesPerSecond =
        static_cast<long long>(_mixer->frequency()) * _mixer->channels() * _mixer->bytesPerSample();
    // At 44100 Hz, 2 channels and 2 bytes a sample, a second takes 176400 bytes, so 88200 bytes
    // last 500 ms. A rate of 0 gives 0 instead of a division by zero.
    _duration = std::chrono::milliseconds(bytesPerSecond > 0 ? chunk->alen * 1000LL / bytesPerSecond : 0);
}

bool SoundEffect::play(float volume) const {
    return AudioEngine::shared().playEffect(*this, volume);
}

}  // namespace rt
