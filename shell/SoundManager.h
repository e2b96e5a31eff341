#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "shell/CookieStore.h"

namespace rt {
class MusicChannel;
class MusicTrack;
class SoundEffect;
}  // namespace rt

namespace bm {

// The single owner of audio: the menu and in-level music, the effects, the two mute states (stored as the
// settings "sfxState" and "bgmState" in the cookie store it is given) and the silence while the application
// is in the background. Main thread only.
class SoundManager {
  public:
    // Finds an effect the asset manager loaded, by its asset name; nullptr when there is none.
    using EffectLookup = std::function<std::shared_ptr<rt::SoundEffect>(std::string_view assetName)>;

    enum class BgmState { None, Menu, Ingame };

    static constexpr float mainSongVolume = 0.85f;
    static constexpr float muteSongVolume = 0;

    // Creates the instance once and returns it; a later call keeps the first instance (logged). The music
    // files are read under `appDirectory` (empty: the application directory), the root of every asset.
    static SoundManager& initSharedInstance(EffectLookup effects, CookieStore cookies = {},
                                            const std::filesystem::path& appDirectory = {});
    // nullptr until initSharedInstance.
    static SoundManager* singleton() { return _sharedInstance.get(); }
    // Tests only: stops the music and forgets the instance.
    static void resetSharedInstanceForTests();

    // Version tags of the two music files.
    static std::string menuBgmVersion();
    static std::string ingameBgmVersion();
    // The two music files under the application directory.
    static std::string menuBgmFile();
    static std::string ingameBgmFile();

    explicit SoundManager(EffectLookup effects, CookieStore cookies = {},
                          const std::filesystem::path& appDirectory = {});
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Switching to the track already wanted lets it play on unbroken.
    void playMenuBGM() { switchTo(BgmState::Menu); }
    void playIngameBGM() { switchTo(BgmState::Ingame); }
    void stopBGM() { switchTo(BgmState::None); }
    BgmState bgmState() const { return _bgmState; }

    // Plays the effect loaded under name + "-sfx" once, unless effects are muted.
    void playSFX(std::string_view name);

    bool isMuteSFX() const { return _sfxMuted; }
    bool isMuteBGM() const { return _bgmMuted; }
    void muteSFX();
    void unmuteSFX();
    void muteBGM();
    void unmuteBGM();

    // Background: silences music and effects without touching the mute states; return restores them.
    void muteAllForDeactivation();
    void restoreForActivation();
    bool isMutingForDeactivation() const { return _isMutingForDeactivation; }

  private:
    void switchTo(BgmState wanted);
    void startWantedTrack();
    void stopCurrentTrack();
    void onTrackEnded(const std::shared_ptr<rt::MusicChannel>& channel);
    // The volume rule: silent while muted or in the background.
    float songVolume() const;
    bool readMuted(const char* name) const;
    void store(const char* name, bool muted);

    static std::unique_ptr<SoundManager> _sharedInstance;

    float _currentSongVolume = mainSongVolume;
    float _currentSfxVolume = 1;
    bool _sfxMuted = false;
    bool _bgmMuted = false;
    BgmState _bgmState = BgmState::None;
    bool _isMutingForDeactivation = false;
    EffectLookup _effects;
    CookieStore _cookies;
    std::shared_ptr<rt::MusicTrack> _menuBgm;
    std::shared_ptr<rt::MusicTrack> _ingameBgm;
    std::shared_ptr<rt::MusicChannel> _currentBgmChannel;
    std::set<std::string, std::less<>> _missingEffects;  // each reported once
};

}  // namespace bm
