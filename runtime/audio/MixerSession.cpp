#include "runtime/audio/MixerSession.h"

#include "runtime/audio/AudioVolume.h"
#include "runtime/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <optional>

namespace rt {

namespace {

constexpr int wantedFrequency = 44100;
constexpr int wantedChannels = 2;
// About 23 ms at 44.1 kHz: short enough that an effect starts with its cause.
constexpr int bufferFrames = 1024;

// Takes a reference on SDL's audio subsystem and opens the mixer on it. Returns the failure, if any; on
// failure no reference is kept.
std::optional<std::string> openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string(SDL_GetError());
    if (Mix_OpenAudio(wantedFrequency, MIX_DEFAULT_FORMAT, wantedChannels, bufferFrames) != 0) {
        std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return reason;
    }
    return std::nullopt;
}

// Points SDL's audio at its dummy driver. Someone else (the application) may hold the audio subsystem with
// a driver that has no device; SDL_AudioInit swaps the driver under every holder, which is safe because
// nothing but the mixer opens audio devices.
std::optional<std::string> openMixerOnDummyDriver() {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        if (SDL_AudioInit("dummy") != 0) return std::string(SDL_GetError());
        return openMixer();
    }
    // Nobody holds the subsystem: start it on the dummy driver for this once, then let SDL_AUDIODRIVER
    // speak again for later openings.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    auto failure = openMixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return failure;
}

}  // namespace

std::shared_ptr<MixerSession> MixerSession::open() {
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log().warn("audio: MP3 decoding is not available: {}", Mix_GetError());

    if (auto failure = openMixer()) {
        if (auto dummyFailure = openMixerOnDummyDriver()) {
            log().error("audio: no mixer could be opened ({}; dummy driver: {}); no sound can be decoded",
                        *failure, *dummyFailure);
            Mix_Quit();
            return nullptr;
        }
        log().warn("audio: no output device ({}); sound plays unheard", *failure);
    }

    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(effectChannels);
    log().info("audio: mixer open on the {} driver, {} Hz, {} channels", SDL_GetCurrentAudioDriver(),
               frequency, channels);
    return std::make_shared<MixerSession>(Key{}, frequency, channels, int(SDL_AUDIO_BITSIZE(format) / 8));
}

MixerSession::MixerSession(Key, int frequency, int channels, int bytesPerSample)
    : _frequency(frequency), _channels(channels), _bytesPerSample(bytesPerSample) {}

MixerSession::~MixerSession() {
    // Unhook first: halting below would otherwise post to a queue that may already be gone at exit.
    Mix_HookMusicFinished(nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    // Safe only now: every decoded sound held this session, so none is left to use the decoders.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_lock<std::mutex> MixerSession::lockLoading() {
    static std::mutex mutex;
    return std::unique_lock(mutex);
}

int MixerSession::mixerVolume(float volume) {
    return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME));
}

}  // namespace rt
