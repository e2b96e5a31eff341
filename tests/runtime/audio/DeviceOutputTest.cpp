// Device output on the driver the environment names: SDL's dummy driver in the test preset, which plays in
// real time and is heard by no one.
#include "AudioTestFixture.h"

#include "runtime/audio/MusicChannel.h"
#include "runtime/audio/MusicTrack.h"
#include "runtime/audio/SoundEffect.h"
#include "runtime/core/CompletionQueue.h"
#include "support/runtime/HeadlessApp.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/PumpUntil.h"
#include "support/runtime/ToneMp3.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Kind = rt::AudioEvent::Kind;
using bm::test::Change;
using bm::test::pumpFor;
using bm::test::pumpUntil;
using rt::MusicChannel;
using rt::MusicTrack;
using rt::SoundEffect;

// An upper limit for waits that end as soon as their condition holds.
constexpr auto patience = 10s;

// The volumes of the mixer's effect channels that are playing, smallest first.
std::vector<int> playingChannelVolumes() {
    // Passing -1 only reads the channel count and the volume; neither call changes the mixer.
    // Sorting makes the result independent of which channel each effect was given.
    std::vector<int> volumes;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_Playing(channel)) volumes.push_back(Mix_Volume(channel, -1));
    std::sort(volumes.begin(), volumes.end());
    return volumes;
}

// Waits, without draining the queue, until the mixer has let the track go: its finished hook has then run.
bool waitUntilMixerMusicStops() {
    auto deadline = std::chrono::steady_clock::now() + patience;
    while (Mix_PlayingMusic()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Sleeps between polls without pumping, so an end already posted stays in the queue for
        // the test to deal with.
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class DeviceOutputTest : public bm::test::AudioTestFixture {
  protected:
    void SetUp() override {
        // The base makes the folder that writeTone needs. A failed ASSERT in SetUp keeps the test
        // body from running.
        AudioTestFixture::SetUp();
        engine().open(rt::AudioOutput::Device);
        ASSERT_TRUE(engine().mixer()) << "the test preset's dummy driver always opens";
    }

    std::shared_ptr<MusicTrack> track(const std::string& name, std::chrono::milliseconds duration) {
        auto opened = MusicTrack::open(writeTone(name, duration));
        // ASSERT cannot be used in a function that returns a value, so callers check the pointer
        // themselves.
        EXPECT_TRUE(opened);
        return opened;
    }
};

// --- Effects

TEST_F(DeviceOutputTest, EffectsPlayTogetherEachAtItsOwnVolume) {
    // Two seconds is long enough for the first effect to be still playing when all three are
    // counted.
    auto effect = SoundEffect::decode(bm::test::toneMp3(2000ms), "long-sfx");
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->play(0.25f));
    EXPECT_TRUE(effect->play(1));
    EXPECT_TRUE(effect->play(0.5f));
    // The mixer's full volume is 128, so 0.25, 0.5 and 1 become 32, 64 and 128, whatever order
    // they started in.
    EXPECT_EQ(playingChannelVolumes(), (std::vector{32, 64, 128}));
}

TEST_F(DeviceOutputTest, EffectBeyondTheLastFreeChannelIsDroppedAndCutsNothing) {
    auto effect = SoundEffect::decode(bm::test::toneMp3(2000ms), "long-sfx");
    ASSERT_TRUE(effect);
    const int channels = Mix_AllocateChannels(-1);
    ASSERT_GE(channels, 8) << "several effects must be able to play at once";
    // Fills every channel at a low volume, so that the louder effect below would show up if it
    // took one over.
    for (int i = 0; i < channels; ++i)
        ASSERT_TRUE(effect->play(0.25f)) << i;

    EXPECT_FALSE(effect->play(1));
    // Still 32 on each channel: no 128 has appeared and no earlier effect was cut.
    EXPECT_EQ(playingChannelVolumes(), std::vector<int>(channels, 32));
    // The dropped effect leaves no event either, so the history holds exactly one start per
    // channel.
    EXPECT_EQ(std::count_if(engine().history().begin(), engine().history().end(),
                            [](const auto& event) { return event.kind == Kind::EffectStarted; }),
              channels);
}

TEST_F(DeviceOutputTest, DecodedSoundsKeepTheMixerOpenAfterTheEngineCloses) {
    auto effect = SoundEffect::decode(bm::test::toneMp3(2000ms), "long-sfx");
    ASSERT_TRUE(effect);
    engine().close();
    // The decoded effect holds on to the mixer, so it can still play with the engine closed. Music
    // differs: a track refuses to play until the engine is open again.
    EXPECT_TRUE(effect->play(1));
    EXPECT_EQ(playingChannelVolumes(), (std::vector{128}));
}

// --- Music

TEST_F(DeviceOutputTest, TrackEndRunsTheHandlerOnceOnTheMainThread) {
    auto shortTrack = track("short.mp3", 150ms);
    ASSERT_TRUE(shortTrack);
    auto channel = shortTrack->play(0.85f);
    ASSERT_TRUE(channel);
    // 0.85 * 128 = 108.8, so the volume is rounded to 109, not cut to 108.
    EXPECT_EQ(Mix_VolumeMusic(-1), 109);

    std::vector<std::thread::id> handlerThreads;
    channel->onComplete([&] { handlerThreads.push_back(std::this_thread::get_id()); });
    ASSERT_TRUE(pumpUntil([&] { return !handlerThreads.empty(); }, patience));
    // Pumps on after the first call so that a second one would have time to arrive.
    pumpFor(100ms);

    // Comparing the whole list checks two things at once: a single call, made on this thread.
    EXPECT_EQ(handlerThreads, (std::vector{std::this_thread::get_id()}));
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(engine().currentChannel(), nullptr);
    // The event records the volume the track was played at, 0.85, not the mixer's rounded step.
    EXPECT_EQ(engine().history().back(), (rt::AudioEvent{Kind::MusicEnded, shortTrack->path(), 0.85f}));
}

TEST_F(DeviceOutputTest, StoppingHaltsTheTrackWithoutAnEnd) {
    auto longTrack = track("long.mp3", 3000ms);
    ASSERT_TRUE(longTrack);
    auto channel = longTrack->play(1);
    int calls = 0;
    channel->onComplete([&] { ++calls; });
    ASSERT_TRUE(Mix_PlayingMusic());

    channel->stop();
    EXPECT_FALSE(Mix_PlayingMusic());
    // SDL_mixer runs its finished hook on a halt as well, so the engine has to tell a stop from a
    // natural end. Pumping gives a wrongly posted end the chance to arrive.
    pumpFor(100ms);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(channel->isPlaying());
}

TEST_F(DeviceOutputTest, OnlyTheCurrentChannelSetsTheMixerVolume) {
    auto first = track("first.mp3", 3000ms);
    auto second = track("second.mp3", 3000ms);
    ASSERT_TRUE(first && second);
    auto old = first->play(0.85f);
    // While its track is the current one, the channel reaches the mixer directly.
    old->setVolume(0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);

    auto current = second->play(1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    // The old channel has been replaced. If its 0.5 got through, the mixer would read 64 instead
    // of 128.
    old->setVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    current->setVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
}

// Tests boot one application after another in one process. The track keeps its mixer open past the first
// one's end.
TEST_F(DeviceOutputTest, TrackStillEndsUnderTheNextApplication) {
    // Opened once, outside the loop, so the second application plays a track that was opened
    // before it existed.
    auto shortTrack = track("short.mp3", 150ms);
    ASSERT_TRUE(shortTrack);
    for (int run = 0; run < 2; ++run) {
        // Built and destroyed on each pass, so the wait for the end has to finish inside the loop
        // body.
        rt::test::HeadlessApp headless(64, 64);
        auto channel = shortTrack->play(1);
        ASSERT_TRUE(channel) << run;
        bool ended = false;
        channel->onComplete([&] { ended = true; });
        EXPECT_TRUE(pumpUntil([&] { return ended; }, patience)) << run;
    }
}

// The application drains the queue that music ends go to: its end quiets the engine, so nothing is posted
// once no loop (or, at exit, no queue) is left.
TEST_F(DeviceOutputTest, TheApplicationOpensTheEngineAndClosesIt) {
    auto longTrack = track("long.mp3", 3000ms);
    ASSERT_TRUE(longTrack);
    // Undoes the open from SetUp; otherwise the check below would not show that the application
    // opens the engine.
    engine().close();
    {
        rt::test::HeadlessApp headless(64, 64);
        EXPECT_TRUE(engine().mixer());
        // Three seconds of music is still playing when the scope ends, so the application's end
        // has to stop it.
        ASSERT_TRUE(longTrack->play(1));
    }
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(engine().currentChannel(), nullptr);
    EXPECT_EQ(engine().mixer(), nullptr);
    EXPECT_FALSE(longTrack->play(1)) << "music waits for the engine to open again";
    EXPECT_FALSE(Mix_PlayingMusic());

    // Opened as Silent first: if the next application reopened the engine, the output would no
    // longer be Silent.
    engine().open(rt::AudioOutput::Silent);
    rt::test::HeadlessApp headless(64, 64);
    EXPECT_EQ(engine().output(), rt::AudioOutput::Silent) << "an engine already open is left as it is";
}

// The mixer has finished a track and posted its end; before the main thread drains it, the track is stopped
// or another one starts. The posted end must reach no one.
class DeviceStaleEndTest : public DeviceOutputTest, public ::testing::WithParamInterface<Change> {};

INSTANTIATE_TEST_SUITE_P(Changes, DeviceStaleEndTest, ::testing::ValuesIn(bm::test::allChanges),
                         bm::test::changeName);

// Runs once for each Change. The short track must be finished in the mixer but not yet drained
// when the change happens, and the long one must outlast the checks.
TEST_P(DeviceStaleEndTest, NeverReachesAnyHandler) {
    auto shortTrack = track("short.mp3", 150ms);
    auto longTrack = track("long.mp3", 3000ms);
    ASSERT_TRUE(shortTrack && longTrack);
    auto old = shortTrack->play(1);
    int oldCalls = 0;
    old->onComplete([&] { ++oldCalls; });
    // From here the old track's end waits in the queue, and nothing delivers it before the drain
    // below.
    ASSERT_TRUE(waitUntilMixerMusicStops());

    std::shared_ptr<MusicChannel> next;
    switch (GetParam()) {
        case Change::Stop:
            old->stop();
            break;
        case Change::PlayOtherTrack:
            next = longTrack->play(1);
            break;
        case Change::PlaySameTrackAgain:
            next = shortTrack->play(1);
            break;
    }
    int nextCalls = 0;
    // Attached before the drain, so that an end delivered to the wrong channel would be counted.
    if (next) next->onComplete([&] { ++nextCalls; });
    rt::CompletionQueue::shared().drain();

    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(nextCalls, 0);
    // After Stop, next is null and so is the current channel; in the other cases the new channel
    // must have survived the stale end.
    EXPECT_EQ(engine().currentChannel(), next);
    // Only the replay goes further. Its stale and real ends come from the same track, so the path
    // cannot tell them apart, and the real one must still get through.
    if (GetParam() != Change::PlaySameTrackAgain) return;

    // The replayed track still ends by its own end, once.
    EXPECT_TRUE(next->isPlaying());
    ASSERT_TRUE(pumpUntil([&] { return nextCalls > 0; }, patience));
    pumpFor(100ms);
    EXPECT_EQ(nextCalls, 1);
    EXPECT_EQ(oldCalls, 0);
}

// --- No device

struct MissingDevice {
    // Becomes part of the test's name, where gtest allows only letters, digits and underscores.
    std::string label;
    std::string driver;
    // Without a value, AUDIODEV stays as the environment had it.
    std::optional<std::string> audioDevice;
};

void PrintTo(const MissingDevice& device, std::ostream* out) {
    *out << device.label;
}

class MissingDeviceTest : public bm::test::AudioTestFixture,
                          public ::testing::WithParamInterface<MissingDevice> {
  protected:
    void SetUp() override {
        AudioTestFixture::SetUp();
        // The engine must be closed here, so that the test's own open starts audio under the
        // changed variables.
        engine().close();
        remember("SDL_AUDIODRIVER");
        remember("AUDIODEV");
    }
    void TearDown() override {
        // Closes the engine before the environment is put back.
        AudioTestFixture::TearDown();
        for (const auto& [name, value] : saved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }
    void remember(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        // Copies the text, since a later setenv may invalidate the pointer from getenv. A variable
        // that was not set is stored as nullopt and is unset again afterwards, not left empty.
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// Two ways to have no output: a driver name SDL does not know, and a known driver pointed at a
// device that does not exist.
INSTANTIATE_TEST_SUITE_P(Cases, MissingDeviceTest,
                         ::testing::Values(MissingDevice{"UnknownDriver", "no-such-driver", std::nullopt},
                                           MissingDevice{"DriverWithoutTheDevice", "alsa", "no-such-device"}),
                         [](const auto& info) { return info.param.label; });

TEST_P(MissingDeviceTest, PlaysUnheardOnTheDummyDriverAndMusicStillEnds) {
    // Both variables must be set before the engine opens, since SDL reads them when it starts
    // audio.
    setenv("SDL_AUDIODRIVER", GetParam().driver.c_str(), 1);
    if (GetParam().audioDevice) setenv("AUDIODEV", GetParam().audioDevice->c_str(), 1);
    bm::test::LogCapture log;
    engine().open(rt::AudioOutput::Device);
    ASSERT_TRUE(engine().mixer());
    EXPECT_TRUE(log.contains("no output device")) << log.text();
    // Shows that the fallback really replaced the requested driver.
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");

    auto effect = SoundEffect::decode(bm::test::toneMp3(100ms), "select-sfx");
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->play(1));
    auto shortTrack = MusicTrack::open(writeTone("short.mp3", 150ms));
    ASSERT_TRUE(shortTrack);
    int calls = 0;
    // The channel returned by play is not kept here, yet its handler must still run, so the test
    // must not be what keeps it alive.
    shortTrack->play(1)->onComplete([&] { ++calls; });
    EXPECT_TRUE(pumpUntil([&] { return calls == 1; }, patience));
}

}  // namespace
