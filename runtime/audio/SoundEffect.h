#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

struct Mix_Chunk;

namespace rt {

class MixerSession;

// A short sound decoded whole, once, for playing many times. Each play starts from the beginning on a
// channel of its own at a volume fixed for that play, so later plays never change earlier ones.
class SoundEffect {
    struct Key {
        explicit Key() = default;
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };

  public:
    // Any thread (decoding is serialised inside), once AudioEngine::open has opened the mixer. nullptr, with
    // the name and the reason logged, when the mixer is not open or the bytes are not a sound SDL_mixer can
    // decode (WAV, MP3, ...). SDL keeps a little state for each thread it did not start; a worker thread
    // calls SDL_TLSCleanup() before it ends.
    static std::shared_ptr<SoundEffect> decode(std::span<const std::byte> bytes, std::string name);
    // Reads and decodes the file; its path is the effect's name.
    static std::shared_ptr<SoundEffect> loadFromFile(const std::filesystem::path& path);

    SoundEffect(Key, std::shared_ptr<MixerSession> mixer, Mix_Chunk* chunk, std::string name);

    const std::string& name() const { return _name; }
    std::chrono::milliseconds duration() const { return _duration; }

    // Main thread. Plays it once at volume (0 to 1). False when every effect channel is busy (Device output
    // only): the effect is then dropped, since taking a channel would cut a playing effect.
    bool play(float volume) const;

  private:
    friend class AudioEngine;

    Mix_Chunk* chunk() const { return _chunk.get(); }

    // Declared first so it is released last: the mixer must outlive the chunk.
    std::shared_ptr<MixerSession> _mixer;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> _chunk;
    std::string _name;
    std::chrono::milliseconds _duration;
};

}  // namespace rt
