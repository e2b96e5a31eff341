#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct _Mix_Music;

namespace rt {

class MixerSession;
class MusicChannel;

// A music file opened for streaming: it is read while it plays, never decoded whole. Main thread only.
class MusicTrack : public std::enable_shared_from_this<MusicTrack> {
    struct Key {
        explicit Key() = default;
    };
    struct MusicDeleter {
        void operator()(_Mix_Music* music) const;
    };

  public:
    // nullptr, with the path and the reason logged, when the audio engine is not open or the file cannot be
    // opened as music.
    static std::shared_ptr<MusicTrack> open(const std::filesystem::path& path);

    MusicTrack(Key, std::shared_ptr<MixerSession> mixer, _Mix_Music* music, std::string path);

    const std::string& path() const { return _path; }
    // As the decoder reports it; nothing when it cannot tell.
    std::optional<std::chrono::milliseconds> duration() const { return _duration; }

    // Plays the track once from its start, replacing whatever track plays now. nullptr (logged) when the
    // audio engine is closed or the mixer refuses to start it.
    std::shared_ptr<MusicChannel> play(float volume) const;

  private:
    friend class AudioEngine;

    _Mix_Music* music() const { return _music.get(); }

    // Declared first so it is released last: the mixer must outlive the music.
    std::shared_ptr<MixerSession> _mixer;
    std::unique_ptr<_Mix_Music, MusicDeleter> _music;
    std::string _path;
    std::optional<std::chrono::milliseconds> _duration;
};

}  // namespace rt
