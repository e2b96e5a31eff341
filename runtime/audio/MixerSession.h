#pragma once

#include <memory>
#include <mutex>

namespace rt {

// One opening of SDL_mixer. Every decoded sound holds the session it was decoded for, so the mixer stays
// open (in the same format) for as long as any sound may still play. Made through AudioEngine::mixer().
class MixerSession {
    struct Key {
        explicit Key() = default;
    };

  public:
    static constexpr int effectChannels = 32;

    // Main thread. Opens the mixer on SDL's audio driver, or on SDL's dummy driver when that has no device.
    // nullptr (logged) when neither opens.
    static std::shared_ptr<MixerSession> open();

    MixerSession(Key, int frequency, int channels, int bytesPerSample);
    MixerSession(const MixerSession&) = delete;
    MixerSession& operator=(const MixerSession&) = delete;
    ~MixerSession();

    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    int bytesPerSample() const { return _bytesPerSample; }

    // SDL_mixer's loaders are not documented as thread-safe: every load takes this lock.
    static std::unique_lock<std::mutex> lockLoading();
    // 0..1 to SDL_mixer's 0..128.
    static int mixerVolume(float volume);

  private:
    int _frequency;
    int _channels;
    int _bytesPerSample;
};

}  // namespace rt
