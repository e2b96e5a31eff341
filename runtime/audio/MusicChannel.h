#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

class MusicTrack;

// One playing of a music track, from MusicTrack::play(). While it is the engine's current channel the
// engine holds it, so handlers fire even if the caller dropped its pointer. Main thread only.
class MusicChannel {
    struct Key {
        explicit Key() = default;
    };

  public:
    MusicChannel(Key, std::shared_ptr<const MusicTrack> track, float volume, std::uint64_t generation);
    MusicChannel(const MusicChannel&) = delete;
    MusicChannel& operator=(const MusicChannel&) = delete;

    const MusicTrack& track() const { return *_track; }
    float volume() const { return _volume; }
    // Until it ends, is stopped, or another track starts.
    bool isPlaying() const { return _playing; }

    // Takes effect at once while playing; a channel that no longer plays only remembers it.
    void setVolume(float volume);
    // Stops the track; its complete handlers never run. Does nothing once it no longer plays.
    void stop();

    // Runs on the main thread when the track reaches its end, in the order added. A channel that no longer
    // plays ignores it.
    void onComplete(std::function<void()> handler);
    void removeCompleteHandlers();

  private:
    friend class AudioEngine;

    std::uint64_t generation() const { return _generation; }
    // Marks it done; handlers are dropped since a channel that no longer plays can never end.
    void markStopped();
    // Marks it done, then runs the handlers it had.
    void complete();

    std::shared_ptr<const MusicTrack> _track;
    float _volume;
    std::uint64_t _generation;
    bool _playing = true;
    std::vector<std::function<void()>> _completeHandlers;
};

}  // namespace rt
