/*
 * Loads effects and music from generated MP3 data and from broken input, with the engine opened on
 * the device output. Good input must give an object with the right name and length, from memory,
 * from a file or on several worker threads at once. Bad input must give null and a log line that
 * names the source. One test closes the engine first, to show that decoding does not open the
 * mixer by itself.
 */
#include "AudioTestFixture.h"

#include "runtime/audio/MusicTrack.h"
#include "runtime/audio/SoundEffect.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/ToneMp3.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using bm::test::LogCapture;
using bm::test::toneMp3;
using bm::test::writeBytes;
using rt::MusicTrack;
using rt::SoundEffect;

// Takes the size from the view, so zero bytes inside the text are kept.
std::vector<std::byte> bytesOf(std::string_view text) {
    auto begin = reinterpret_cast<const std::byte*>(text.data());
    return {begin, begin + text.size()};
}

// The decoded length is the asked length plus the encoder's delay and padding.
void expectLengthNear(std::chrono::milliseconds actual, std::chrono::milliseconds asked) {
    // The lower bound has no slack, since a shorter result would mean that sound was lost.
    EXPECT_GE(actual, asked);
    EXPECT_LE(actual, asked + 80ms);
}

class SoundLoadingTest : public bm::test::AudioTestFixture {
  protected:
    void SetUp() override {
        AudioTestFixture::SetUp();
        engine().open(rt::AudioOutput::Device);
    }
};

// --- Good input

TEST_F(SoundLoadingTest, EffectDecodesFromMemoryAndFromAFile) {
    auto bytes = toneMp3(300ms);
    auto fromMemory = SoundEffect::decode(bytes, "select-sfx");
    ASSERT_TRUE(fromMemory);
    EXPECT_EQ(fromMemory->name(), "select-sfx");
    expectLengthNear(fromMemory->duration(), 300ms);

    auto path = dir / "select.mp3";
    writeBytes(path, bytes);
    auto fromFile = SoundEffect::loadFromFile(path);
    ASSERT_TRUE(fromFile);
    // An effect loaded from a file is named after its full path, while a decoded one takes the
    // name it is given.
    EXPECT_EQ(fromFile->name(), path.string());
    EXPECT_EQ(fromFile->duration(), fromMemory->duration());
}

TEST_F(SoundLoadingTest, MusicOpensForStreamingWithItsLength) {
    auto path = writeTone("menu.mp3", 1200ms);
    auto track = MusicTrack::open(path);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->path(), path.string());
    ASSERT_TRUE(track->duration());
    expectLengthNear(*track->duration(), 1200ms);
}

TEST_F(SoundLoadingTest, WorkerThreadsDecodeAtTheSameTime) {
    // The engine opened the mixer on the main thread; the workers only decode.
    auto bytes = toneMp3(200ms);
    // The vector gets its full size before the threads start, and each worker writes its own slot,
    // so no lock is needed. The MP3 bytes are shared but only read.
    constexpr int workers = 4;
    std::vector<std::shared_ptr<SoundEffect>> effects(workers);
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back([&, i] {
            effects[i] = SoundEffect::decode(bytes, "worker-" + std::to_string(i));
            // SDL keeps per-thread state for threads it did not start; a worker releases it before ending.
            SDL_TLSCleanup();
        });
    // All workers must be joined before the slots are read.
    for (auto& thread : threads)
        thread.join();
    for (int i = 0; i < workers; ++i) {
        ASSERT_TRUE(effects[i]) << i;
        EXPECT_EQ(effects[i]->duration(), effects[0]->duration());
    }
}

// SDL's audio must start on the main thread: a worker decoding first must not open the mixer.
TEST_F(SoundLoadingTest, DecodingBeforeTheEngineOpensFailsAndOpensNoMixer) {
    engine().close();
    // Mix_QuerySpec returns 0 while no audio device is open; the same check at the end proves that
    // the worker left it so.
    ASSERT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    auto bytes = toneMp3(100ms);
    LogCapture log;
    std::shared_ptr<SoundEffect> effect;
    std::thread worker([&] {
        effect = SoundEffect::decode(bytes, "early-sfx");
        SDL_TLSCleanup();
    });
    // Joining first makes it safe to read the pointer the worker wrote.
    worker.join();
    EXPECT_FALSE(effect);
    EXPECT_TRUE(log.contains("[error]")) << log.text();
    EXPECT_TRUE(log.contains("'early-sfx'")) << log.text();
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(engine().mixer(), nullptr);
}

TEST_F(SoundLoadingTest, TruncatedMp3DecodesWhatItHas) {
    auto bytes = toneMp3(1000ms);
    // Half the bytes should give about half of the 1000 ms. The bounds of 300 and 700 ms leave
    // room for the cut and the padding.
    bytes.resize(bytes.size() / 2);
    auto effect = SoundEffect::decode(bytes, "half");
    ASSERT_TRUE(effect);
    EXPECT_GT(effect->duration(), 300ms);
    EXPECT_LT(effect->duration(), 700ms);
}

// --- Bad input: logged with the file and the reason, nothing returned, nothing thrown

struct BadSound {
    // Used both as the test's name and as the file's name, so it keeps to letters, digits and
    // underscores, as gtest requires.
    std::string label;
    std::optional<std::vector<std::byte>> bytes;  // nothing: the file does not exist
};

// gtest finds this by argument lookup and prints the label in place of the raw bytes.
void PrintTo(const BadSound& sound, std::ostream* out) {
    *out << sound.label;
}

class BadSoundTest : public SoundLoadingTest, public ::testing::WithParamInterface<BadSound> {};

// The literal holds zero bytes, so its length is passed along; without it the string would end
// after four bytes.
std::vector<std::byte> id3TagOnly() {
    // An ID3v2 header announcing a 16-byte tag, then the tag, then no audio.
    std::vector<std::byte> bytes = bytesOf(std::string("ID3\x04\x00\x00\x00\x00\x00\x10", 10));
    // Ten header bytes plus sixteen zeros make 26 bytes, so the tag is complete and only the sound
    // is absent.
    bytes.resize(bytes.size() + 16, std::byte{0});
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSoundTest,
    ::testing::Values(BadSound{"missing", std::nullopt}, BadSound{"empty", std::vector<std::byte>{}},
                      BadSound{"text", bytesOf("this is not a sound at all, only some words in a file\n")},
                      BadSound{"id3_tag_only", id3TagOnly()},
                      BadSound{"wav_header_only", bytesOf(std::string("RIFF\x24\x00\x00\x00WAVE", 12))}),
    [](const auto& info) { return info.param.label; });

TEST_P(BadSoundTest, EffectIsRefusedWithAReason) {
    auto path = dir / (GetParam().label + ".mp3");
    // The missing case writes nothing, so the path leads to no file.
    if (GetParam().bytes) writeBytes(path, *GetParam().bytes);
    LogCapture log;
    EXPECT_FALSE(SoundEffect::loadFromFile(path));
    EXPECT_TRUE(log.contains("cannot")) << log.text();
    EXPECT_TRUE(log.contains(path.string())) << log.text();
    if (GetParam().bytes) {
        // A fresh capture, so the name must come from this call and not from the file load above.
        LogCapture memoryLog;
        EXPECT_FALSE(SoundEffect::decode(*GetParam().bytes, "from-memory"));
        EXPECT_TRUE(memoryLog.contains("'from-memory'")) << memoryLog.text();
    }
}

// Opening has to fail at once, not later when the music is played.
TEST_P(BadSoundTest, MusicIsRefusedWithAReason) {
    auto path = dir / (GetParam().label + ".mp3");
    if (GetParam().bytes) writeBytes(path, *GetParam().bytes);
    LogCapture log;
    EXPECT_FALSE(MusicTrack::open(path));
    EXPECT_TRUE(log.contains("cannot open music")) << log.text();
    EXPECT_TRUE(log.contains(path.string())) << log.text();
}

}  // namespace
