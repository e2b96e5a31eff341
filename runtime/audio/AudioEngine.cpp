#include "runtime/audio/AudioEngine.h"

#include "runtime/audio/AudioVolume.h"
#include "runtime/audio/MixerSession.h"
#include "runtime/audio/MusicChannel.h"
#include "runtime/audio/MusicTrack.h"
#include "runtime/audio/SoundEffect.h"
#include "runtime/core/CompletionQueue.h"
#include "runtime/core/Log.h"

#include <SDL2/SDL_mixer.h>

#include <atomic>

namespace rt {

namespace {

// The generation of the track the mixer plays, 0 for none; read by the finished hook. The main thread
// changes it only while no music plays (after a halt), and the hook runs only while a track plays or is
// being halted, so the hook always names the track that really finished.
std::atomic<std::uint64_t> mixerGeneration{0};

void haltMixerMusic() {
    mixerGeneration = 0;
    // Runs the finished hook at once, which posts nothing for generation 0.
    Mix_HaltMusic();
}

}  // namespace

AudioEngine& AudioEngine::shared() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::~AudioEngine() {
    // Sounds held elsewhere may outlive the engine at exit; no end may be posted for it after this.
    if (hasMixer()) Mix_HookMusicFinished(nullptr);
}

void AudioEngine::open(AudioOutput output) {
    releaseCurrent();
    if (_output == AudioOutput::Device && hasMixer()) Mix_HaltChannel(-1);
    _output = output;
    _history.clear();
    std::lock_guard lock(_mixerMutex);
    if (!_mixer) _mixer = _lastMixer.lock();
    if (!_mixer) {
        _mixer = MixerSession::open();
        _lastMixer = _mixer;
    }
    if (_mixer) Mix_HookMusicFinished(&AudioEngine::onMixerMusicFinished);
}

void AudioEngine::close() {
    releaseCurrent();
    if (hasMixer()) {
        if (_output == AudioOutput::Device) Mix_HaltChannel(-1);
        // Sounds may keep the mixer open past the queue's life (static destruction): it posts nothing now.
        Mix_HookMusicFinished(nullptr);
    }
    _output = AudioOutput::Device;
    std::lock_guard lock(_mixerMutex);
    _mixer.reset();
}

std::shared_ptr<MixerSession> AudioEngine::mixer() {
    std::lock_guard lock(_mixerMutex);
    return _mixer;
}

bool AudioEngine::hasMixer() {
    std::lock_guard lock(_mixerMutex);
    return !_lastMixer.expired();
}

void AudioEngine::advance(std::chrono::milliseconds elapsed) {
    if (_output != AudioOutput::Silent || !_current || _silentEndPosted || elapsed.count() <= 0) return;
    _silentPosition += elapsed;
    auto duration = _current->track().duration();
    if (duration && _silentPosition >= *duration) finishCurrentTrack();
}

void AudioEngine::finishCurrentTrack() {
    if (_output != AudioOutput::Silent || !_current || _silentEndPosted) return;
    _silentEndPosted = true;
    postEnd(_current->generation());
}

bool AudioEngine::playEffect(const SoundEffect& effect, float volume) {
    volume = clampVolume(volume);
    if (_output == AudioOutput::Device) {
        // The volume goes on a free channel before the effect starts there, so no sample plays at the
        // channel's old volume. Only this thread starts channels, so it stays free meanwhile.
        int channel = Mix_GroupAvailable(-1);
        if (channel < 0) {
            log().debug("audio: effect '{}' dropped: every channel is busy", effect.name());
            return false;
        }
        Mix_Volume(channel, MixerSession::mixerVolume(volume));
        if (Mix_PlayChannel(channel, effect.chunk(), 0) < 0) {
            log().warn("audio: cannot play effect '{}': {}", effect.name(), Mix_GetError());
            return false;
        }
    }
    record(AudioEvent::Kind::EffectStarted, effect.name(), volume);
    return true;
}

std::shared_ptr<MusicChannel> AudioEngine::playMusic(std::shared_ptr<const MusicTrack> track, float volume) {
    if (!mixer()) {
        log().warn("audio: music '{}' not played: the audio engine is closed", track->path());
        return nullptr;
    }
    releaseCurrent();
    auto channel =
        std::make_shared<MusicChannel>(MusicChannel::Key{}, std::move(track), volume, ++_lastGeneration);
    if (_output == AudioOutput::Device) {
        // Nothing may play while the generation changes (see mixerGeneration); halting an idle mixer is free.
        haltMixerMusic();
        Mix_VolumeMusic(MixerSession::mixerVolume(channel->volume()));
        mixerGeneration = channel->generation();
        if (Mix_PlayMusic(channel->track().music(), 0) != 0) {
            log().warn("audio: cannot play music '{}': {}", channel->track().path(), Mix_GetError());
            haltMixerMusic();
            return nullptr;
        }
    }
    _silentPosition = std::chrono::milliseconds(0);
    _silentEndPosted = false;
    _current = channel;
    record(AudioEvent::Kind::MusicStarted, channel->track().path(), channel->volume());
    return channel;
}

void AudioEngine::setMusicVolume(MusicChannel& channel, float volume) {
    channel._volume = clampVolume(volume);
    if (_current.get() != &channel) return;
    if (_output == AudioOutput::Device) Mix_VolumeMusic(MixerSession::mixerVolume(channel._volume));
    record(AudioEvent::Kind::MusicVolumeChanged, channel.track().path(), channel._volume);
}

void AudioEngine::stopMusic(MusicChannel& channel) {
    if (_current.get() == &channel)
        releaseCurrent();
    else
        channel.markStopped();
}

void AudioEngine::releaseCurrent() {
    if (!_current) return;
    auto channel = std::move(_current);
    _current.reset();
    if (_output == AudioOutput::Device) haltMixerMusic();
    channel->markStopped();
    record(AudioEvent::Kind::MusicStopped, channel->track().path(), channel->volume());
}

void AudioEngine::postEnd(std::uint64_t generation) {
    CompletionQueue::shared().post([generation] { AudioEngine::shared().deliverEnd(generation); });
}

void AudioEngine::deliverEnd(std::uint64_t generation) {
    if (!_current || _current->generation() != generation) return;
    auto channel = std::move(_current);
    _current.reset();
    record(AudioEvent::Kind::MusicEnded, channel->track().path(), channel->volume());
    channel->complete();
}

void AudioEngine::record(AudioEvent::Kind kind, const std::string& sound, float volume) {
    if (_history.size() == historyLimit) _history.pop_front();
    _history.push_back(AudioEvent{kind, sound, volume});
}

void AudioEngine::onMixerMusicFinished() {
    // Audio thread (or inside Mix_HaltMusic): only posts, and nothing for a halt made on purpose.
    if (auto generation = mixerGeneration.load()) postEnd(generation);
}

}  // namespace rt
