/*
 * Plays music and effects on the audio engine's silent output, which writes a history of events
 * instead of sounding, and compares that history and the channel state with what is expected. The
 * fixture opens the engine and then makes two tracks and two effects for the tests to play. A test
 * moves time with advance() or ends the track with finishCurrentTrack(), and the end takes effect
 * when the shared completion queue is drained. Several tests act in the gap between those two
 * steps, stopping, replacing or reopening while an end is still queued.
 */
#include "AudioTestFixture.h"

#include "runtime/audio/MusicChannel.h"
#include "runtime/audio/MusicTrack.h"
#include "runtime/audio/SoundEffect.h"
#include "runtime/core/CompletionQueue.h"
#include "support/runtime/ToneMp3.h"

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using bm::test::Change;
using rt::AudioEvent;
using Kind = rt::AudioEvent::Kind;
using rt::MusicChannel;
using rt::MusicTrack;
using rt::SoundEffect;

// Delivers queued track ends on the test's own thread. Without this call after an end, the
// completion handlers have not run yet.
void drain() {
    rt::CompletionQueue::shared().drain();
}

class SilentOutputTest : public bm::test::AudioTestFixture {
  protected:
    void SetUp() override {
        AudioTestFixture::SetUp();
        // The engine has to be open before the effects below are made, because SoundEffect::decode
        // fails while it is closed.
        engine().open(rt::AudioOutput::Silent);
        menu = MusicTrack::open(writeTone("menu.mp3", 400ms));
        ingame = MusicTrack::open(writeTone("ingame.mp3", 400ms));
        select = SoundEffect::decode(bm::test::toneMp3(100ms), "select-sfx");
        swap = SoundEffect::decode(bm::test::toneMp3(100ms), "swap-sfx");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use these
        // pointers without checking them again.
        ASSERT_TRUE(menu && ingame && select && swap);
    }

    std::shared_ptr<MusicTrack> menu;
    std::shared_ptr<MusicTrack> ingame;
    std::shared_ptr<SoundEffect> select;
    std::shared_ptr<SoundEffect> swap;
};

// --- Effects

TEST_F(SilentOutputTest, EffectsAreRecordedInOrderAndNothingReachesTheMixer) {
    EXPECT_TRUE(select->play(1));
    EXPECT_TRUE(swap->play(0.5f));
    EXPECT_TRUE(select->play(0));

    // A played volume of 0 still counts as a start and gets its own entry.
    std::vector<AudioEvent> expected{{Kind::EffectStarted, "select-sfx", 1},
                                     {Kind::EffectStarted, "swap-sfx", 0.5f},
                                     {Kind::EffectStarted, "select-sfx", 0}};
    // Copied into a vector so that both sides have the same type; the comparison then covers
    // order, count and content.
    EXPECT_EQ(std::vector(engine().history().begin(), engine().history().end()), expected);
    // Channel -1 asks SDL_mixer for the number of all playing channels, so 0 means that no effect
    // is sounding there.
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SilentOutputTest, VolumesAreBroughtIntoZeroToOne) {
    struct Case {
        float given;
        float kept;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Infinity is brought down to 1. NaN compares false with everything, so a plain clamp could
    // let it through; it has to come out as 0.
    for (auto [given, kept] : {Case{-0.5f, 0}, Case{0, 0}, Case{0.85f, 0.85f}, Case{1, 1}, Case{1.5f, 1},
                               Case{infinity, 1}, Case{nan, 0}}) {
        SCOPED_TRACE(given);
        select->play(given);
        EXPECT_EQ(engine().history().back().volume, kept);

        // From the second round on, this replaces the channel started in the round before.
        auto channel = menu->play(given);
        ASSERT_TRUE(channel);
        EXPECT_EQ(channel->volume(), kept);
        // No case ends up at 0.5, so going there first makes the next call a real change. For 1.5
        // the volume goes 1, 0.5, 1, and the last entry must carry 1, not 1.5.
        channel->setVolume(0.5f);
        channel->setVolume(given);
        EXPECT_EQ(channel->volume(), kept);
        EXPECT_EQ(engine().history().back(), (AudioEvent{Kind::MusicVolumeChanged, menu->path(), kept}));
    }
}

// --- Music

TEST_F(SilentOutputTest, PlayingTrackIsTheCurrentChannelAndTakesVolumeChangesAtOnce) {
    auto channel = menu->play(0.85f);
    ASSERT_TRUE(channel);
    EXPECT_EQ(engine().currentChannel(), channel);
    EXPECT_TRUE(channel->isPlaying());
    // Addresses are compared: the channel refers to the very track that was played, not to a copy.
    EXPECT_EQ(&channel->track(), menu.get());

    channel->setVolume(0);
    EXPECT_EQ(channel->volume(), 0);
    std::vector<AudioEvent> expected{{Kind::MusicStarted, menu->path(), 0.85f},
                                     {Kind::MusicVolumeChanged, menu->path(), 0}};
    EXPECT_EQ(std::vector(engine().history().begin(), engine().history().end()), expected);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SilentOutputTest, TrackEndsAfterItsLengthAndRunsItsHandlersOnceInOrderOnTheQueue) {
    ASSERT_TRUE(menu->duration());
    auto channel = menu->play(0.85f);
    std::vector<int> calls;
    channel->onComplete([&] { calls.push_back(1); });
    channel->onComplete([&] { calls.push_back(2); });

    // The decoded length can exceed the 400 ms asked for, so the step is taken from duration(). It
    // stops one millisecond short, and the next advance lands exactly on the end.
    engine().advance(*menu->duration() - 1ms);
    drain();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(channel->isPlaying());

    engine().advance(1ms);
    EXPECT_TRUE(calls.empty()) << "the end arrives through the completion queue, not inside advance()";
    drain();
    EXPECT_EQ(calls, (std::vector{1, 2}));
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(engine().currentChannel(), nullptr);
    // The end entry carries the volume the track was playing at.
    EXPECT_EQ(engine().history().back(), (AudioEvent{Kind::MusicEnded, menu->path(), 0.85f}));

    // Nothing is playing now, so neither more time nor a forced end may run the handlers a second
    // time.
    engine().advance(10s);
    engine().finishCurrentTrack();
    drain();
    EXPECT_EQ(calls, (std::vector{1, 2}));
}

TEST_F(SilentOutputTest, RemovedHandlersDoNotRunButTheTrackStillEnds) {
    auto channel = menu->play(1);
    int calls = 0;
    channel->onComplete([&] { ++calls; });
    // Only the handlers go. The end must still be processed, or the channel would go on reporting
    // that it plays.
    channel->removeCompleteHandlers();
    engine().finishCurrentTrack();
    drain();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(engine().history().back().kind, Kind::MusicEnded);
}

TEST_F(SilentOutputTest, HandlerMayStartTheTrackAgain) {
    int ends = 0;
    // A named std::function lets the lambda register itself on the next channel. It is captured by
    // reference, so it has to outlive the drains that call it.
    std::function<void()> again = [&] {
        ++ends;
        menu->play(0.85f)->onComplete(again);
    };
    menu->play(0.85f)->onComplete(again);

    // Each round ends one play and its handler starts another, so two rounds leave three starts
    // and two ends in the history.
    for (int round = 1; round <= 2; ++round) {
        engine().finishCurrentTrack();
        drain();
        EXPECT_EQ(ends, round);
        ASSERT_TRUE(engine().currentChannel());
        EXPECT_TRUE(engine().currentChannel()->isPlaying());
    }
    std::vector<Kind> kinds;
    for (const auto& event : engine().history())
        kinds.push_back(event.kind);
    EXPECT_EQ(kinds, (std::vector{Kind::MusicStarted, Kind::MusicEnded, Kind::MusicStarted, Kind::MusicEnded,
                                  Kind::MusicStarted}));
}

TEST_F(SilentOutputTest, StoppedChannelIsInert) {
    auto channel = menu->play(0.85f);
    int calls = 0;
    channel->onComplete([&] { ++calls; });
    channel->stop();
    // Stopping twice is allowed and adds no second MusicStopped entry.
    channel->stop();
    // A stopped channel still remembers the volume it is given, but the engine records no change
    // for it.
    channel->setVolume(0.2f);
    // A handler added after the stop is never called, just like the one added before it.
    channel->onComplete([&] { ++calls; });
    engine().advance(10s);
    engine().finishCurrentTrack();
    drain();

    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(channel->volume(), 0.2f);
    EXPECT_EQ(engine().currentChannel(), nullptr);
    // The stop entry shows 0.85, the volume at that moment; the later 0.2 appears nowhere.
    std::vector<AudioEvent> expected{{Kind::MusicStarted, menu->path(), 0.85f},
                                     {Kind::MusicStopped, menu->path(), 0.85f}};
    EXPECT_EQ(std::vector(engine().history().begin(), engine().history().end()), expected);
}

TEST_F(SilentOutputTest, ReplacedChannelLeavesTheNewTrackAlone) {
    auto old = menu->play(0.85f);
    // Starting another track stops the current one, which is where the MusicStopped entry for the
    // menu track comes from.
    auto current = ingame->play(0.5f);
    // Late calls on the replaced channel must not reach the new one: its volume stays 0.5 and it
    // keeps playing.
    old->setVolume(0);
    old->stop();

    EXPECT_FALSE(old->isPlaying());
    EXPECT_TRUE(current->isPlaying());
    EXPECT_EQ(engine().currentChannel(), current);
    EXPECT_EQ(current->volume(), 0.5f);
    std::vector<AudioEvent> expected{{Kind::MusicStarted, menu->path(), 0.85f},
                                     {Kind::MusicStopped, menu->path(), 0.85f},
                                     {Kind::MusicStarted, ingame->path(), 0.5f}};
    EXPECT_EQ(std::vector(engine().history().begin(), engine().history().end()), expected);
}

// An end already on its way when the track is stopped or replaced belongs to the old channel only.
class StaleEndTest : public SilentOutputTest, public ::testing::WithParamInterface<Change> {};

INSTANTIATE_TEST_SUITE_P(Changes, StaleEndTest, ::testing::ValuesIn(bm::test::allChanges),
                         bm::test::changeName);

TEST_P(StaleEndTest, NeverReachesAnyHandler) {
    auto old = menu->play(1);
    int oldCalls = 0;
    old->onComplete([&] { ++oldCalls; });
    // The end is now queued but not delivered. The change below happens before the drain that
    // would deliver it.
    engine().finishCurrentTrack();

    // Stays null for Change::Stop, so it also serves as the expected current channel further down.
    std::shared_ptr<MusicChannel> next;
    switch (GetParam()) {
        case Change::Stop:
            old->stop();
            break;
        case Change::PlayOtherTrack:
            next = ingame->play(1);
            break;
        // The hardest case: old and new channel share one track and path, so the stale end can be
        // told apart only by its channel.
        case Change::PlaySameTrackAgain:
            next = menu->play(1);
            break;
    }
    int nextCalls = 0;
    // Registered before the drain, so a stale end wrongly passed to the new channel would be
    // counted.
    if (next) next->onComplete([&] { ++nextCalls; });
    drain();

    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(nextCalls, 0);
    EXPECT_EQ(engine().currentChannel(), next);
    if (!next) return;
    EXPECT_TRUE(next->isPlaying());

    // The new channel still ends by its own end.
    engine().finishCurrentTrack();
    drain();
    EXPECT_EQ(nextCalls, 1);
    EXPECT_EQ(oldCalls, 0);
}

// --- The engine itself

TEST_F(SilentOutputTest, OpeningAgainStartsAfresh) {
    auto channel = menu->play(1);
    int calls = 0;
    channel->onComplete([&] { ++calls; });
    select->play(1);
    engine().finishCurrentTrack();

    // Reopening drops the history, ends the playing channel and makes the end queued just above go
    // nowhere, even though the queue is drained afterwards.
    engine().open(rt::AudioOutput::Silent);
    drain();
    EXPECT_TRUE(engine().history().empty());
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(engine().currentChannel(), nullptr);
    EXPECT_EQ(calls, 0);
}

TEST_F(SilentOutputTest, HistoryKeepsOnlyTheLatestEntries) {
    // Volumes run 0, 1, 0, 1 and so on. With 5 entries too many, entries 0 to 4 fall out and the
    // front is number 5, with volume 5 % 2 = 1. An odd number is needed to tell it from entry 0.
    const std::size_t extra = 5;
    for (std::size_t i = 0; i < rt::AudioEngine::historyLimit + extra; ++i)
        select->play(float(i % 2));
    EXPECT_EQ(engine().history().size(), rt::AudioEngine::historyLimit);
    EXPECT_EQ(engine().history().front().volume, float(extra % 2));

    engine().clearHistory();
    EXPECT_TRUE(engine().history().empty());
}

}  // namespace
