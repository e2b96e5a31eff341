/*
 * Sends synthetic tones through the MP3 encoder and straight back through the decoder, then
 * compares the result with the input. Length, alignment, loudness of the error and separation of
 * the channels are measured on samples, because the codec is lossy and exact equality can't be
 * expected. The encoder is also held to repeatable output, and both sides to refusing input they
 * can't handle.
 */
#include "tools/sound/codec/Mp3Decoder.h"
#include "tools/sound/codec/Mp3Encoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

using namespace sound;

Audio twoTones(double leftHz, double rightHz, double seconds, int channels) {
    Audio a;
    a.channels = channels;
    const std::size_t n = toFrames(seconds);
    for (std::size_t i = 0; i < n; ++i) {
        // Ramps over 200 frames at both ends so the tone has no hard edge: frame 0 gets 0, frame
        // 100 gets 0.5, and the last frame gets 0.005.
        const double fade = std::min({1.0, i / 200.0, (n - i) / 200.0});
        a.samples.push_back(
            static_cast<float>(0.5 * fade * std::sin(2.0 * std::numbers::pi * leftHz * i / kSampleRate)));
        if (channels == 2)
            a.samples.push_back(static_cast<float>(
                0.5 * fade * std::sin(2.0 * std::numbers::pi * rightHz * i / kSampleRate)));
    }
    return a;
}

// Mean squared difference between decoded and original at a given lag of the decoded signal.
double errorAtLag(const Audio& original, const Audio& decoded, int channel, long lag) {
    const auto ch = static_cast<std::size_t>(original.channels);
    double sum = 0.0;
    std::size_t count = 0;
    // Leaves out 2000 frames at each end, so that edge effects don't count. Adding on the left
    // avoids the unsigned wrap that frames() - 2000 would give for a short sound.
    for (std::size_t i = 2000; i + 2000 < original.frames(); ++i) {
        const long j = static_cast<long>(i) + lag;
        if (j < 0 || j >= static_cast<long>(decoded.frames())) continue;
        const double d =
            original.samples[i * ch + channel] - decoded.samples[static_cast<std::size_t>(j) * ch + channel];
        sum += d * d;
        ++count;
    }
    // With nothing to compare, the error is huge rather than zero, so an empty overlap can't pass
    // as a perfect match.
    return count ? sum / static_cast<double>(count) : 1e9;
}

TEST(SoundMp3RoundTrip, KeepsLengthAlignmentAndChannels) {
    const struct {
        int channels, kbps;
        double seconds;
    } cases[] = {{1, 128, 0.5}, {2, 160, 0.7}, {1, 128, 0.03}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        const Audio original = twoTones(440, 1250, c.seconds, c.channels);
        const auto bytes = Mp3Encoder(c.kbps).encode(original);
        const DecodedMp3 decoded = Mp3Decoder::decode(bytes);
        EXPECT_TRUE(decoded.gapless);
        EXPECT_EQ(decoded.sampleRate, kSampleRate);
        ASSERT_EQ(decoded.audio.channels, c.channels);
        EXPECT_EQ(decoded.audio.frames(), original.frames());
        // The 0.03 second case is there for its length and channel count; it is too short for the
        // error measurement.
        if (original.frames() < 5000) continue;
        for (int ch = 0; ch < c.channels; ++ch) {
            // The tone's mean square is 0.5 * 0.5 / 2 = 0.125, so the limit below comes to about
            // 0.0004.
            const double best = errorAtLag(original, decoded.audio, ch, 0);
            // Faithful (better than 25 dB below the signal) and aligned to the sample.
            EXPECT_LT(best, 0.125 * std::pow(10.0, -2.5));
            for (long lag : {-3L, -1L, 1L, 3L, 50L})
                EXPECT_GT(errorAtLag(original, decoded.audio, ch, lag), best);
        }
    }
}

TEST(SoundMp3RoundTrip, StereoChannelsStaySeparate) {
    const Audio original = twoTones(440, 1250, 0.5, 2);
    const Audio leftOnly = [&] {
        Audio a = original;
        // Samples are interleaved, so the odd indices are the right channel.
        for (std::size_t i = 1; i < a.samples.size(); i += 2)
            a.samples[i] = 0.0f;
        return a;
    }();
    const DecodedMp3 decoded = Mp3Decoder::decode(Mp3Encoder(160).encode(leftOnly));
    double left = 0.0, right = 0.0;
    for (std::size_t i = 0; i < decoded.audio.frames(); ++i) {
        left += decoded.audio.samples[2 * i] * decoded.audio.samples[2 * i];
        right += decoded.audio.samples[2 * i + 1] * decoded.audio.samples[2 * i + 1];
    }
    // The right channel must stay 30 dB below the left. As the comparison is strict, a fully
    // silent result fails too.
    EXPECT_LT(right, left * 1e-3);
}

TEST(SoundMp3Encoder, SameSamplesGiveSameBytes) {
    const Audio a = twoTones(330, 660, 0.4, 2);
    EXPECT_EQ(Mp3Encoder(160).encode(a), Mp3Encoder(160).encode(a));
    // A different bit rate has to change the bytes, which shows that the setting takes effect.
    EXPECT_NE(Mp3Encoder(160).encode(a), Mp3Encoder(128).encode(a));
}

TEST(SoundMp3Encoder, RefusesOtherChannelCounts) {
    Audio a;
    a.channels = 3;
    a.samples.assign(300, 0.0f);
    EXPECT_THROW(Mp3Encoder(128).encode(a), std::invalid_argument);
}

TEST(SoundMp3Decoder, RejectsWhatIsNotMp3) {
    EXPECT_THROW(Mp3Decoder::decode({}), std::runtime_error);
    // An MPEG frame starts with a byte of 0xFF, which this data doesn't contain.
    EXPECT_THROW(Mp3Decoder::decode(std::vector<std::uint8_t>(4000, 0x41)), std::runtime_error);
}

}  // namespace
