/*
 * Holds the state of one playing of a track. While it plays, setVolume() and stop() go through the
 * engine; markStopped() or complete() then ends it for good, since nothing sets _playing back to
 * true.
 */
#include "runtime/audio/MusicChannel.h"

#include "runtime/audio/AudioEngine.h"
#include "runtime/audio/AudioVolume.h"

namespace rt {

MusicChannel::MusicChannel(Key, std::shared_ptr<const MusicTrack> track, float volume,
                           std::uint64_t generation)
    : _track(std::move(track)), _volume(clampVolume(volume)), _generation(generation) {}

void MusicChannel::setVolume(float volume) {
    // SDL_mixer has one music volume, so a finished channel must not change what a later track
    // plays at.
    if (_playing)
        AudioEngine::shared().setMusicVolume(*this, volume);
    else
        _volume = clampVolume(volume);
}

void MusicChannel::stop() {
    if (_playing) AudioEngine::shared().stopMusic(*this);
}

void MusicChannel::onComplete(std::function<void()> handler) {
    if (_playing && handler) _completeHandlers.push_back(std::move(handler));
}

void MusicChannel::removeCompleteHandlers() {
    _completeHandlers.clear();
}

void MusicChannel::markStopped() {
    _playing = false;
    _completeHandlers.clear();
}

void MusicChannel::complete() {
    // Cleared before the handlers run, so stop() or onComplete() called from one of them does
    // nothing.
    _playing = false;
    // Moved out first: a handler may start the next track or touch this channel's handlers.
    auto handlers = std::move(_completeHandlers);
    _completeHandlers.clear();
    for (auto& handler : handlers)
        handler();
}

}  // namespace rt
