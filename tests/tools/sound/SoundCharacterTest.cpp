// Effects whose moment has a direction (rising, falling, building up) move that way.
#include "SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

namespace {

// In-place radix-2 transform without scaling. The length must be a power of two, because both the
// reordering and the passes work by halving and doubling.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the samples in bit-reversed order. j counts upwards with its bits mirrored: for n = 8,
    // i = 1 pairs with 4 and i = 3 with 6. Swapping only when i < j keeps a pair from being
    // swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const auto w = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wn = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k, wn *= w) {
                // Both inputs are copied out first, since the next two lines overwrite them.
                const auto u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Power-weighted mean frequency of frames [from, to), from Hann-windowed 1024-point spectra.
double brightness(const sound::Audio& a, std::size_t from, std::size_t to) {
    constexpr std::size_t kSize = 1024;
    double weighted = 0.0, total = 0.0;
    // Windows overlap by half, so sound near the edge of one, where the Hann curve is close to
    // zero, counts fully in the next. A span shorter than 1024 frames has no window and ends up as
    // 0.
    for (std::size_t start = from; start + kSize <= to; start += kSize / 2) {
        std::vector<std::complex<double>> bins(kSize);
        // The index uses one sample per frame, so the audio has to be mono.
        for (std::size_t k = 0; k < kSize; ++k)
            bins[k] = a.samples[start + k] * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * k / kSize));
        fft(bins);
        // Bin 0 is a constant offset, not a tone, and the bins above the half mirror those below.
        // At 44100 Hz, bin 10 stands for 10 * 44100 / 1024, about 431 Hz.
        for (std::size_t k = 1; k < kSize / 2; ++k) {
            const double p = std::norm(bins[k]);
            weighted += p * k * double(sound::kSampleRate) / kSize;
            total += p;
        }
    }
    return total > 0.0 ? weighted / total : 0.0;
}

// The span where the sound is within 25 dB of its loudest 20 ms: the body, without the room's tail.
std::pair<std::size_t, std::size_t> body(const sound::Audio& a) {
    const std::size_t w = sound::toFrames(0.02);
    double loudest = 0.0;
    for (std::size_t i = 0; i + w <= a.frames(); i += w / 2)
        loudest = std::max(loudest, soundtest::rms(a, 0, i, i + w));
    // These start values are the wrong way round on purpose: if no window passes, as in silence,
    // first stays above last and the caller can tell. The comparison below is strict, so silence
    // does not match its own zero level.
    std::size_t first = a.frames(), last = 0;
    for (std::size_t i = 0; i + w <= a.frames(); i += w / 2)
        if (soundtest::rms(a, 0, i, i + w) > loudest * std::pow(10.0, -25.0 / 20.0)) {
            first = std::min(first, i);
            last = i + w;
        }
    return {first, last};
}

enum class Moves { BrighterAtTheEnd, DarkerAtTheEnd, LouderAtTheEnd };

struct Character {
    const char* name;
    Moves moves;
};

TEST(SoundCharacter, EffectsMoveTheWayTheirMomentDoes) {
    // A row holds one movement, so an effect that must move in two ways has two rows.
    const Character table[] = {
        {"dialog-in", Moves::BrighterAtTheEnd},
        {"dialog-out", Moves::DarkerAtTheEnd},
        {"ingame-dialog-in", Moves::BrighterAtTheEnd},
        {"ingame-dialog-out", Moves::DarkerAtTheEnd},
        {"lightning-increase", Moves::BrighterAtTheEnd},
        {"lightning-decrease", Moves::DarkerAtTheEnd},
        {"bomb-flying-start", Moves::BrighterAtTheEnd},
        {"hammer-start", Moves::BrighterAtTheEnd},
        {"water-increase", Moves::BrighterAtTheEnd},
        {"exit", Moves::DarkerAtTheEnd},
        {"lose-game", Moves::DarkerAtTheEnd},
        {"bomb-full-screen-begin", Moves::LouderAtTheEnd},
        {"bomb-full-screen-begin", Moves::BrighterAtTheEnd},
    };
    for (const Character& c : table) {
        SCOPED_TRACE(c.name);
        const sound::CatalogueEntry* e = sound::Catalogue::find(c.name);
        ASSERT_NE(e, nullptr);
        const sound::Audio a = soundtest::decodeBuilt(*e).audio;
        const auto [first, last] = body(a);
        ASSERT_LT(first, last);
        // The middle third is left out to keep the two ends apart. A body from 3000 to 9000
        // compares 3000-5000 with 7000-9000.
        const std::size_t third = (last - first) / 3;
        const std::size_t earlyEnd = first + third, lateStart = last - third;
        switch (c.moves) {
            case Moves::BrighterAtTheEnd:
                // Small drifts do not count: an early mean of 1000 Hz needs more than 1200 Hz
                // late. The darker case asks for the same ratio the other way round.
                EXPECT_GT(brightness(a, lateStart, last), 1.2 * brightness(a, first, earlyEnd));
                break;
            case Moves::DarkerAtTheEnd:
                EXPECT_LT(brightness(a, lateStart, last) * 1.2, brightness(a, first, earlyEnd));
                break;
            case Moves::LouderAtTheEnd:
                // Twice the RMS is a rise of about 6 dB.
                EXPECT_GT(soundtest::rms(a, 0, lateStart, last), 2.0 * soundtest::rms(a, 0, first, earlyEnd));
                break;
        }
    }
}

}  // namespace

namespace {

// Averages over the whole body rather than its thirds, so it compares one effect with another. The
// name must be in the catalogue, because the entry is used without a check.
double bodyBrightness(const char* name) {
    const sound::Audio a = soundtest::decodeBuilt(*sound::Catalogue::find(name)).audio;
    const auto [first, last] = body(a);
    return brightness(a, first, last);
}

// A failed swap sits low; bigger matches ring higher.
TEST(SoundCharacter, MatchesRiseWithTheirSize) {
    EXPECT_LT(bodyBrightness("match-0"), bodyBrightness("match-3"));
    EXPECT_LT(bodyBrightness("match-3"), bodyBrightness("match-4"));
}

}  // namespace
