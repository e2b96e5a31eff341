/*
 * Plays one music track at a time and single sound effects. The wanted track is kept apart from
 * the channel now playing, so a track that ends is started again for as long as it is wanted.
 * Muting and going to the background change volumes only and leave the music running. The two
 * causes of silence are stored separately, so ending one does not lift the other.
 */
#include "shell/SoundManager.h"

#include "runtime/app/AppDirectories.h"
#include "runtime/audio/MusicChannel.h"
#include "runtime/audio/MusicTrack.h"
#include "runtime/audio/SoundEffect.h"
#include "runtime/core/Log.h"
#include "shell/GameConfig.h"
#include "shell/GlobalStrings.h"

namespace bm {

namespace {

constexpr const char* sfxSetting = "sfxState";
constexpr const char* bgmSetting = "bgmState";
constexpr double settingLifetimeDays = 365;

}  // namespace

std::unique_ptr<SoundManager> SoundManager::_sharedInstance;

SoundManager& SoundManager::initSharedInstance(EffectLookup effects, CookieStore cookies,
                                               const std::filesystem::path& appDirectory) {
    if (_sharedInstance) {
        rt::log().error("sound: the sound manager exists already; the second one is not made");
    } else {
        _sharedInstance =
            std::make_unique<SoundManager>(std::move(effects), std::move(cookies), appDirectory);
    }
    return *_sharedInstance;
}

void SoundManager::resetSharedInstanceForTests() {
    _sharedInstance.reset();
}

std::string SoundManager::menuBgmVersion() {
    return std::string(GameConfig::soundManagerValues.menuBgmVersion);
}

std::string SoundManager::ingameBgmVersion() {
    return std::string(GameConfig::soundManagerValues.ingameBgmVersion);
}

std::string SoundManager::menuBgmFile() {
    return GlobalStrings::soundPath() + "menu-bgm-" + menuBgmVersion() + ".mp3";
}

std::string SoundManager::ingameBgmFile() {
    return GlobalStrings::soundPath() + "ingame-bgm-" + ingameBgmVersion() + ".mp3";
}

SoundManager::SoundManager(EffectLookup effects, CookieStore cookies,
                           const std::filesystem::path& appDirectory)
    : _effects(std::move(effects)), _cookies(std::move(cookies)) {
    if (!_effects) rt::log().error("sound: no way to find effects was given; effects stay silent");
    _sfxMuted = readMuted(sfxSetting);
    _bgmMuted = readMuted(bgmSetting);
    // Set before any track can start, so music muted in an earlier session begins silent.
    if (_bgmMuted) _currentSongVolume = muteSongVolume;
    // Opening streams the files; a missing one is logged there and its switch then plays nothing.
    const std::filesystem::path root = appDirectory.empty() ? rt::applicationDirectory() : appDirectory;
    _menuBgm = rt::MusicTrack::open(root / menuBgmFile());
    _ingameBgm = rt::MusicTrack::open(root / ingameBgmFile());
}

SoundManager::~SoundManager() {
    stopCurrentTrack();
}

void SoundManager::switchTo(BgmState wanted) {
    BgmState old = _bgmState;
    // Stored before the restart below, because startWantedTrack picks its track from this state.
    // It stays set even when no track could be started, so asking for the same track again does
    // not retry.
    _bgmState = wanted;
    if (old == wanted) return;
    stopCurrentTrack();
    startWantedTrack();
}

void SoundManager::startWantedTrack() {
    // For None this picks the in-level track, but the next line returns before it is used.
    const auto& track = _bgmState == BgmState::Menu ? _menuBgm : _ingameBgm;
    if (_bgmState == BgmState::None || !track) return;
    auto channel = track->play(songVolume());
    if (!channel) return;
    _currentBgmChannel = channel;
    // The channel holds this handler, so capturing it strongly would make it keep itself alive.
    channel->onComplete([this, weak = std::weak_ptr(channel)] {
        if (auto ended = weak.lock()) onTrackEnded(ended);
    });
}

void SoundManager::stopCurrentTrack() {
    if (!_currentBgmChannel) return;
    auto channel = std::move(_currentBgmChannel);
    _currentBgmChannel.reset();
    // Handlers go before the stop, so a deliberate stop can't be taken for the end of the track
    // and start it again.
    channel->removeCompleteHandlers();
    channel->stop();
}

void SoundManager::onTrackEnded(const std::shared_ptr<rt::MusicChannel>& channel) {
    // Only the end of the track now wanted restarts it; any other end is stale.
    if (channel != _currentBgmChannel) return;
    // Cleared first, so that if the restart fails no finished channel is left to receive volume
    // changes.
    _currentBgmChannel.reset();
    startWantedTrack();
}

float SoundManager::songVolume() const {
    // With music muted, a trip to the background and back gives 0, 0 and 0; unmuted, it gives
    // 0.85, 0 and 0.85.
    return _isMutingForDeactivation ? muteSongVolume : _currentSongVolume;
}

void SoundManager::playSFX(std::string_view name) {
    if (_sfxMuted || !_effects) return;
    std::string assetName = std::string(name) + "-sfx";
    auto effect = _effects(assetName);
    if (!effect) {
        // The insertion succeeds only the first time a name is missing, which keeps a repeated
        // effect from flooding the log.
        if (_missingEffects.insert(assetName).second)
            rt::log().warn("sound: no effect loaded as \"{}\"; it plays nothing", assetName);
        return;
    }
    effect->play(_currentSfxVolume);
}

// Anything but "mute", and a setting that can't be read, is not muted.
bool SoundManager::readMuted(const char* name) const {
    // A store without a getter counts as an unreadable setting.
    auto value = _cookies.get ? _cookies.get(name) : std::nullopt;
    if (!value) {
        rt::log().error("sound: no platform layer to read the setting \"{}\"; not muted", name);
        return false;
    }
    return *value == "mute";
}

void SoundManager::store(const char* name, bool muted) {
    // The caller has already changed its own flag, so a failed write costs only the memory of the
    // choice: it holds until this manager goes away.
    if (!_cookies.set || !_cookies.set(name, muted ? "mute" : "live", settingLifetimeDays))
        rt::log().error("sound: no platform layer to store the setting \"{}\"", name);
}

void SoundManager::muteSFX() {
    _sfxMuted = true;
    store(sfxSetting, true);
}

void SoundManager::unmuteSFX() {
    _sfxMuted = false;
    store(sfxSetting, false);
}

void SoundManager::muteBGM() {
    _bgmMuted = true;
    store(bgmSetting, true);
    _currentSongVolume = muteSongVolume;
    // The track runs on at volume 0, so unmuting picks it up where it has got to, not from its
    // start.
    if (_currentBgmChannel) _currentBgmChannel->setVolume(songVolume());
}

void SoundManager::unmuteBGM() {
    _bgmMuted = false;
    store(bgmSetting, false);
    _currentSongVolume = mainSongVolume;
    // Through the volume rule, so unmuting in the background does not make the music heard there.
    if (_currentBgmChannel) _currentBgmChannel->setVolume(songVolume());
}

void SoundManager::muteAllForDeactivation() {
    _isMutingForDeactivation = true;
    // Effects asked for in the background are still looked up and played, but at volume 0.
    _currentSfxVolume = 0;
    if (_currentBgmChannel) _currentBgmChannel->setVolume(muteSongVolume);
}

void SoundManager::restoreForActivation() {
    _isMutingForDeactivation = false;
    _currentSfxVolume = 1;
    if (_currentBgmChannel) _currentBgmChannel->setVolume(songVolume());
}

}  // namespace bm
