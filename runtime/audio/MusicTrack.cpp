/*
 * Opens a music file for streaming and leaves its playing to the engine. open() takes the engine's
 * mixer session, loads under the shared loading lock and gives both session and music to the new
 * track.
 */
#include "runtime/audio/MusicTrack.h"

#include "runtime/audio/AudioEngine.h"
#include "runtime/audio/MixerSession.h"
#include "runtime/core/Log.h"

#include <SDL2/SDL_mixer.h>

#include <cmath>

namespace rt {

void MusicTrack::MusicDeleter::operator()(_Mix_Music* music) const {
    Mix_FreeMusic(music);
}

std::shared_ptr<MusicTrack> MusicTrack::open(const std::filesystem::path& path) {
    auto mixer = AudioEngine::shared().mixer();
    if (!mixer) {
        log().error("audio: cannot open music '{}': no mixer is open (AudioEngine::open opens it)",
                    path.string());
        return nullptr;
    }
    Mix_Music* music = nullptr;
    {
        auto lock = MixerSession::lockLoading();
        music = Mix_LoadMUS(path.c_str());
    }
    if (!music) {
        log().warn("audio: cannot open music '{}': {}", path.string(), Mix_GetError());
        return nullptr;
    }
    return std::make_shared<MusicTrack>(Key{}, std::move(mixer), music, path.string());
}

MusicTrack::MusicTrack(Key, std::shared_ptr<MixerSession> mixer, _Mix_Music* music, std::string path)
    : _mixer(std::move(mixer)), _music(music), _path(std::move(path)) {
    double seconds = Mix_MusicDuration(music);
    // A negative length means the decoder cannot tell, and _duration stays empty; 2.5 seconds
    // becomes 2500 ms.
    if (seconds >= 0) _duration = std::chrono::milliseconds(std::llround(seconds * 1000));
}

std::shared_ptr<MusicChannel> MusicTrack::play(float volume) const {
    // The channel shares ownership, so the track outlives a caller that drops it while it plays.
    return AudioEngine::shared().playMusic(shared_from_this(), volume);
}

}  // namespace rt
