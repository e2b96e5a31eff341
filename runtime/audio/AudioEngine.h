#pragma once

#include "runtime/audio/AudioEvent.h"
#include "runtime/audio/AudioOutput.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace rt {

class MixerSession;
class MusicChannel;
class MusicTrack;
class SoundEffect;

// The process's audio: SDL_mixer has one music stream and one set of effect channels, so there is one
// engine. Main thread only, except mixer(). open() opens the mixer, on the main thread as SDL wants; until
// then nothing can be decoded or played. Application opens the engine and closes it when it closes, so no
// music end is posted once nothing drains the queue.
//
// Music: one track plays at a time; starting another stops the current one. A track's end reaches the
// main thread through CompletionQueue::shared() and is delivered only if that same channel is still the
// current one, so a stopped or replaced channel never runs its handlers.
class AudioEngine {
  public:
    static constexpr std::size_t historyLimit = 1000;

    static AudioEngine& shared();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    ~AudioEngine();

    // Starts afresh with this output: stops music and effects, clears the history, opens the mixer if it
    // is not open.
    void open(AudioOutput output = AudioOutput::Device);
    // Stops everything, stops the mixer's music-finished hook and lets the mixer close once no decoded sound
    // holds it any more. Effects already decoded still play; music and decoding wait for open().
    void close();

    AudioOutput output() const { return _output; }
    // The channel of the track now playing, or nullptr.
    std::shared_ptr<MusicChannel> currentChannel() const { return _current; }

    // What was played since open() or clearHistory(), for either output, oldest first; the last
    // historyLimit entries.
    const std::deque<AudioEvent>& history() const { return _history; }
    void clearHistory() { _history.clear(); }

    // Silent output only; Device output ignores them. Moves the current track on by elapsed; once past its
    // length, its end is posted as the mixer's would be.
    void advance(std::chrono::milliseconds elapsed);
    // Posts the current track's end now.
    void finishCurrentTrack();

    // Any thread: the mixer that decodes sounds, from open() to close(); nullptr otherwise, or when open()
    // found none.
    std::shared_ptr<MixerSession> mixer();

  private:
    friend class MusicChannel;
    friend class MusicTrack;
    friend class SoundEffect;

    AudioEngine() = default;

    bool playEffect(const SoundEffect& effect, float volume);
    std::shared_ptr<MusicChannel> playMusic(std::shared_ptr<const MusicTrack> track, float volume);
    void setMusicVolume(MusicChannel& channel, float volume);
    void stopMusic(MusicChannel& channel);

    // Whether a mixer is open, by the engine or by the sounds still holding one.
    bool hasMixer();
    // Stops the current channel, if any.
    void releaseCurrent();
    static void postEnd(std::uint64_t generation);
    void deliverEnd(std::uint64_t generation);
    void record(AudioEvent::Kind kind, const std::string& sound, float volume);
    static void onMixerMusicFinished();

    AudioOutput _output = AudioOutput::Device;
    std::shared_ptr<MusicChannel> _current;
    std::uint64_t _lastGeneration = 0;
    std::deque<AudioEvent> _history;

    // Silent output: how far the current track has played, and whether its end is already posted.
    std::chrono::milliseconds _silentPosition{0};
    bool _silentEndPosted = false;

    std::mutex _mixerMutex;
    std::shared_ptr<MixerSession> _mixer;
    // Sounds may keep a session alive after close(); reopening reuses it, so there is never a second one.
    std::weak_ptr<MixerSession> _lastMixer;
};

}  // namespace rt
