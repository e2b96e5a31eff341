/*
 * Runs the sound manager against a silent audio engine and a settings database, and reads the
 * results back from the engine's event history, its current channel and the stored cookies. Most
 * behaviour is covered by one table: each row stores settings, builds a manager, applies a list of
 * operations and compares the outcome. The remaining tests take the cases that need finer control,
 * such as a track end that arrives late, a missing platform layer or missing files. The engine has
 * to be open before anything is decoded or played, and track ends take effect only when the
 * completion queue is drained.
 */
#include "shell/SoundManager.h"

#include "player/DatabaseTest.h"
#include "player/FakePlatform.h"
#include "player/PlatformWrapper.h"
#include "runtime/app/AppDirectories.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/audio/MusicChannel.h"
#include "runtime/audio/MusicTrack.h"
#include "runtime/audio/SoundEffect.h"
#include "runtime/core/CompletionQueue.h"
#include "support/game/GlobalsGuard.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/TempDir.h"
#include "support/runtime/ToneMp3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace bm::test {
namespace {

using namespace std::chrono_literals;
using Kind = rt::AudioEvent::Kind;

// The steps a table row can ask for. Most map to one call on the sound manager; TrackEnds acts on
// the engine instead, as if the music had run out.
enum class Op {
    Menu,
    Ingame,
    Stop,
    MuteBgm,
    UnmuteBgm,
    MuteSfx,
    UnmuteSfx,
    Background,
    Front,
    TrackEnds,
    Sfx
};
// The values index the file names in trackPath, so the order here and there must stay the same,
// with None first.
enum class Track { None, Menu, Ingame };

rt::AudioEngine& engine() {
    return rt::AudioEngine::shared();
}

// Music files where the sound manager looks for them, an effect the asset manager would hold, the settings
// in a real database behind the platform layer, and the engine's silent output.
class SoundManagerTest : public DatabaseTest {
  protected:
    GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    void SetUp() override {
        // The base class goes first, because storage and the database file used further down come
        // from it.
        DatabaseTest::SetUp();
        auto sounds = _appDir.path() / "g3" / "sounds";
        std::filesystem::create_directories(sounds);
        // Short generated tones under the names the manager looks for. Their length does not
        // matter to the tests, which end a track by hand.
        writeBytes(sounds / "menu-bgm-v0005.mp3", toneMp3(200ms));
        writeBytes(sounds / "ingame-bgm-v0005.mp3", toneMp3(200ms));
        rt::setApplicationDirectoryForTests(_appDir.path());
        engine().open(rt::AudioOutput::Silent);  // first: decoding needs the open mixer
        select = rt::SoundEffect::decode(toneMp3(100ms), "select-sfx");
        ASSERT_TRUE(select);
        installPlatform();
    }
    void TearDown() override {
        GlobalsGuard::resetAll();  // the sound manager stops its music while the engine is open
        engine().close();
        rt::setApplicationDirectoryForTests({});
    }

    // A fresh database, as on a first run.
    void installPlatform() {
        // The old platform layer is dropped before its database file is deleted, and the new one
        // is built last, so that it starts on an empty database.
        PlatformWrapper::platform.reset();
        std::filesystem::remove(databaseFile());
        PlatformWrapper::platform = std::make_unique<FakePlatform>(storage());
    }

    // Notes each name it is asked for, found or not, and knows a single effect. A null result
    // tells the manager that there is no such effect.
    SoundManager::EffectLookup effects() {
        return [this](std::string_view name) {
            asked.emplace_back(name);
            return name == "select-sfx" ? select : nullptr;
        };
    }

    static void apply(SoundManager& sound, Op op) {
        switch (op) {
            case Op::Menu:
                return sound.playMenuBGM();
            case Op::Ingame:
                return sound.playIngameBGM();
            case Op::Stop:
                return sound.stopBGM();
            case Op::MuteBgm:
                return sound.muteBGM();
            case Op::UnmuteBgm:
                return sound.unmuteBGM();
            case Op::MuteSfx:
                return sound.muteSFX();
            case Op::UnmuteSfx:
                return sound.unmuteSFX();
            case Op::Background:
                return sound.muteAllForDeactivation();
            case Op::Front:
                return sound.restoreForActivation();
            case Op::TrackEnds:
                // Ending the track only queues the news of it. The drain delivers it on this
                // thread, and that is when the manager starts the track again.
                engine().finishCurrentTrack();
                return rt::CompletionQueue::shared().drain();
            case Op::Sfx:
                return sound.playSFX("select");
        }
    }

    std::string trackPath(Track track) const {
        static const char* const files[] = {"", "menu-bgm-v0005.mp3", "ingame-bgm-v0005.mp3"};
        return (_appDir.path() / "g3" / "sounds" / files[static_cast<int>(track)]).string();
    }

    // Tells the track by its file path. An unknown path fails the test and does not pass for
    // silence.
    Track playing() const {
        auto channel = engine().currentChannel();
        if (!channel) return Track::None;
        for (Track track : {Track::Menu, Track::Ingame})
            if (channel->track().path() == trackPath(track)) return track;
        ADD_FAILURE() << "unknown track " << channel->track().path();
        return Track::None;
    }

    // A copy, so that the events stay valid while later calls add to the engine's history or clear
    // it.
    static std::vector<rt::AudioEvent> history() {
        return {engine().history().begin(), engine().history().end()};
    }

    static int count(Kind kind) {
        auto events = history();
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](auto& e) { return e.kind == kind; }));
    }

    // Searches from the newest event backwards. No value means that no effect was started, which
    // differs from 0, an effect that was started but silent.
    static std::optional<float> lastEffectVolume() {
        auto events = history();
        auto it = std::find_if(events.rbegin(), events.rend(),
                               [](auto& e) { return e.kind == Kind::EffectStarted; });
        if (it == events.rend()) return std::nullopt;
        return it->volume;
    }

    std::shared_ptr<rt::SoundEffect> select;
    std::vector<std::string> asked;

  private:
    TempDir _appDir;
};

TEST_F(SoundManagerTest, MusicEffectsAndSettingsFollowTheMuteStatesAndTheBackground) {
    // A null pointer leaves the setting out of the database, while an empty string is stored as a
    // value; the table needs both.
    struct Stored {
        const char* sfx;  // nullptr: never stored
        const char* bgm;
    };
    struct Outcome {
        Track track;
        float volume;                 // of the playing track
        int starts;                   // tracks started, restarts included
        std::optional<float> effect;  // volume of the last effect played
        Stored stored;
    };
    struct Case {
        const char* name;
        Stored before;
        std::vector<Op> ops;
        Outcome outcome;
    };
    using enum Op;
    // The settings expected when nobody has muted anything. Rows that begin with none also end
    // with these, so a missing setting ends up stored as "live".
    const Stored none{nullptr, nullptr}, live{"live", "live"};
    // Named so that a row can say that no effect was started. Muted effects give this, while an
    // effect played in the background gives 0.
    const std::optional<float> noEffect;
    // clang-format off
    const Case cases[] = {
        {"first start plays the menu track", none, {Menu},
         {Track::Menu, 0.85f, 1, noEffect, live}},
        {"stored music mute starts the track silent", {nullptr, "mute"}, {Menu},
         {Track::Menu, 0, 1, noEffect, {"live", "mute"}}},
        {"unmute brings the silent track up at once", {nullptr, "mute"}, {Menu, UnmuteBgm},
         {Track::Menu, 0.85f, 1, noEffect, live}},
        {"unmute with no track: the next one is audible", {nullptr, "mute"}, {Menu, Stop, UnmuteBgm, Ingame},
         {Track::Ingame, 0.85f, 2, noEffect, live}},
        {"mute with no track: the next one is silent, also after the background", none,
         {MuteBgm, Menu, Background, Front},
         {Track::Menu, 0, 1, noEffect, {"live", "mute"}}},
        {"mute while playing silences at once", none, {Menu, MuteBgm},
         {Track::Menu, 0, 1, noEffect, {"live", "mute"}}},
        {"a setting other than mute is not muted", {"off", ""}, {Menu, Sfx},
         {Track::Menu, 0.85f, 1, 1.0f, {"off", ""}}},
        {"the menu track asked twice plays on unbroken", none, {Menu, Menu},
         {Track::Menu, 0.85f, 1, noEffect, live}},
        {"after a stop the menu track starts again", none, {Menu, Menu, Stop, Menu},
         {Track::Menu, 0.85f, 2, noEffect, live}},
        {"switching tracks", none, {Ingame, Menu},
         {Track::Menu, 0.85f, 2, noEffect, live}},
        {"stop leaves nothing playing", none, {Ingame, Stop},
         {Track::None, 0, 1, noEffect, live}},
        {"a track that ends starts again", none, {Ingame, TrackEnds, TrackEnds},
         {Track::Ingame, 0.85f, 3, noEffect, live}},
        {"a track ending in the background starts again silent", none, {Menu, Background, TrackEnds},
         {Track::Menu, 0, 2, noEffect, live}},
        {"the background silences the track", none, {Menu, Background},
         {Track::Menu, 0, 1, noEffect, live}},
        {"return restores the track", none, {Menu, Background, Front},
         {Track::Menu, 0.85f, 1, noEffect, live}},
        {"a track started in the background is silent until return", none, {Background, Ingame, Front},
         {Track::Ingame, 0.85f, 1, noEffect, live}},
        {"unmuting in the background keeps it silent until return", {nullptr, "mute"},
         {Menu, Background, UnmuteBgm},
         {Track::Menu, 0, 1, noEffect, live}},
        {"the player's mute outlasts the return", {nullptr, "mute"}, {Menu, Background, Front},
         {Track::Menu, 0, 1, noEffect, {"live", "mute"}}},
        {"an effect plays at full volume", none, {Sfx},
         {Track::None, 0, 0, 1.0f, live}},
        {"in the background an effect still starts, silent", none, {Background, Sfx},
         {Track::None, 0, 0, 0.0f, live}},
        {"after return effects are audible again", none, {Background, Sfx, Front, Sfx},
         {Track::None, 0, 0, 1.0f, live}},
        {"muted effects play nothing, even in the background", none, {MuteSfx, Background, Sfx},
         {Track::None, 0, 0, noEffect, {"mute", "live"}}},
        {"stored effect mute plays nothing", {"mute", nullptr}, {Sfx},
         {Track::None, 0, 0, noEffect, {"mute", "live"}}},
        {"unmuted effects play again", {"mute", nullptr}, {Sfx, UnmuteSfx, Sfx},
         {Track::None, 0, 0, 1.0f, live}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row begins with an empty database and a freshly opened engine, since the counts of
        // started tracks below are meant for that row alone.
        installPlatform();
        engine().open(rt::AudioOutput::Silent);
        // The settings go in before the manager is built, because it must find them there. A null
        // entry is skipped, which leaves that setting missing as on a first run.
        if (c.before.sfx) PlatformWrapper::platform->setCookie("sfxState", c.before.sfx, 365);
        if (c.before.bgm) PlatformWrapper::platform->setCookie("bgmState", c.before.bgm, 365);
        {
            // Lives only inside this block, so it is gone before the next row replaces the
            // platform layer behind its cookie store.
            SoundManager sound(effects(), PlatformWrapper::cookieStore());
            EXPECT_EQ(engine().currentChannel(), nullptr) << "nothing plays before a track is asked for";
            for (Op op : c.ops)
                apply(sound, op);

            const Outcome& want = c.outcome;
            EXPECT_EQ(playing(), want.track);
            // Without a track there is no channel to ask, so the volume in such a row is not
            // compared.
            if (want.track != Track::None) {
                EXPECT_FLOAT_EQ(engine().currentChannel()->volume(), want.volume);
            }
            // Restarts count too: Ingame followed by two track ends gives 3 starts. Asking twice
            // for the menu track gives 1, because the second request leaves the running track
            // alone.
            EXPECT_EQ(count(Kind::MusicStarted), want.starts);
            EXPECT_EQ(lastEffectVolume(), want.effect);
        }
        // The background must leave no trace here. A row with Menu and Background still expects
        // "live", although the volume is 0, and values such as "off" or an empty string are kept
        // as they were.
        EXPECT_EQ(PlatformWrapper::platform->getCookie("sfxState"), c.outcome.stored.sfx);
        EXPECT_EQ(PlatformWrapper::platform->getCookie("bgmState"), c.outcome.stored.bgm);
    }
}

TEST_F(SoundManagerTest, TheEndOfATrackSwitchedAwayFromNeverRestartsIt) {
    SoundManager sound(effects(), PlatformWrapper::cookieStore());
    sound.playIngameBGM();
    engine().finishCurrentTrack();  // its end is on its way to the main thread
    // The switch happens while the end of the first track is still queued. If the manager acted on
    // that end without checking which track it belongs to, it would start a track that nobody
    // wants any more.
    sound.playMenuBGM();
    rt::CompletionQueue::shared().drain();
    // The second drain catches anything that the first one might have queued in turn.
    rt::CompletionQueue::shared().drain();

    std::vector<rt::AudioEvent> expected{{Kind::MusicStarted, trackPath(Track::Ingame), 0.85f},
                                         {Kind::MusicStopped, trackPath(Track::Ingame), 0.85f},
                                         {Kind::MusicStarted, trackPath(Track::Menu), 0.85f}};
    EXPECT_EQ(history(), expected);

    // The same after a stop: the stale end starts nothing.
    engine().clearHistory();
    engine().finishCurrentTrack();
    sound.stopBGM();
    rt::CompletionQueue::shared().drain();
    EXPECT_EQ(history(), (std::vector<rt::AudioEvent>{{Kind::MusicStopped, trackPath(Track::Menu), 0.85f}}));
    EXPECT_EQ(engine().currentChannel(), nullptr);
}

TEST_F(SoundManagerTest, EffectsAreLookedUpByTheirResourceNameAndAMissingOneIsReportedOnce) {
    SoundManager sound(effects(), PlatformWrapper::cookieStore());
    LogCapture log;
    sound.playSFX("select");
    sound.playSFX("no-such");
    sound.playSFX("no-such");
    // The manager adds "-sfx" to the name it is given. It repeats the lookup for a missing effect
    // on the second call and holds back only the second report.
    EXPECT_EQ(asked, (std::vector<std::string>{"select-sfx", "no-such-sfx", "no-such-sfx"}));
    EXPECT_EQ(count(Kind::EffectStarted), 1);
    auto text = log.text();
    auto first = text.find("no-such-sfx");
    ASSERT_NE(first, std::string::npos);
    // Searching on from just behind the first hit must find nothing, which proves that the name
    // was logged once.
    EXPECT_EQ(text.find("no-such-sfx", first + 1), std::string::npos);
}

TEST_F(SoundManagerTest, WithoutThePlatformLayerNothingIsMutedAndTheGameGoesOn) {
    PlatformWrapper::platform.reset();
    LogCapture log;
    // Built after the platform layer is gone, so there are no settings to read and both switches
    // start unmuted.
    SoundManager sound(effects(), PlatformWrapper::cookieStore());
    EXPECT_FALSE(sound.isMuteSFX());
    EXPECT_FALSE(sound.isMuteBGM());
    sound.muteBGM();
    sound.playMenuBGM();
    EXPECT_TRUE(sound.isMuteBGM());
    // The mute is held in the manager itself, so it works for the next track even though it cannot
    // be stored.
    EXPECT_EQ(engine().currentChannel()->volume(), 0);
    EXPECT_TRUE(log.contains("no platform layer"));
}

TEST_F(SoundManagerTest, MissingMusicFilesPlayNothingAndTheSwitchesStillHold) {
    rt::setApplicationDirectoryForTests(storage());  // no g3/ there
    LogCapture log;
    SoundManager sound(effects(), PlatformWrapper::cookieStore());
    sound.playMenuBGM();
    // The wanted track is remembered although its file is missing and no channel plays. The state
    // therefore tells what was asked for, not what can be heard.
    EXPECT_EQ(sound.bgmState(), SoundManager::BgmState::Menu);
    EXPECT_EQ(engine().currentChannel(), nullptr);
    // The effect comes from the lookup and not from the music folder, so it still starts.
    sound.playSFX("select");
    EXPECT_EQ(count(Kind::EffectStarted), 1);
    EXPECT_TRUE(log.contains("menu-bgm-v0005.mp3"));
}

TEST_F(SoundManagerTest, TheSingletonIsMadeOnceAndTheDroppedOneStopsItsMusic) {
    EXPECT_EQ(SoundManager::singleton(), nullptr);
    SoundManager& first = SoundManager::initSharedInstance(effects(), PlatformWrapper::cookieStore());
    EXPECT_EQ(SoundManager::singleton(), &first);
    {
        LogCapture log;
        // A second call hands back the existing manager and ignores the new arguments. The empty
        // lookup passed here is never put to use.
        EXPECT_EQ(&SoundManager::initSharedInstance({}), &first);
        EXPECT_TRUE(log.contains("exists already"));
    }
    first.playMenuBGM();
    // Dropping the manager has to stop its music as well, otherwise the engine would play on with
    // nobody in control of the track.
    SoundManager::resetSharedInstanceForTests();
    EXPECT_EQ(SoundManager::singleton(), nullptr);
    EXPECT_EQ(engine().currentChannel(), nullptr);
}

}  // namespace
}  // namespace bm::test
