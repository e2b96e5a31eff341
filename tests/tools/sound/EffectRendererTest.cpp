/*
 * Renders small recipes and single layers and judges the samples by two simple measures: level
 * over a time window and the number of zero crossings. Level shows where sound begins, ends or
 * rings on, while crossings stand in for pitch. Random sources draw from a seeded generator, so
 * the results repeat.
 */
#include "tools/sound/effects/EffectRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sound;

double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += s[i] * s[i];
    // An empty window gives 0. The upper bound isn't checked against the size, so callers must
    // keep it within the samples.
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// A sine crosses zero twice per cycle, so the count divided by the seconds and by 2 is its
// frequency.
int crossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
    return n;
}

TEST(SoundEffectRenderer, PlacesLayersAtTheirStartAndLengthensToTheLast) {
    const Recipe r{
        .layers = {{.at = 0.1, .length = 0.2, .freq = 500}, {.at = 0.5, .length = 0.1, .freq = 900}}};
    const Audio a = EffectRenderer::render(r, 1);
    EXPECT_EQ(a.channels, 1);
    // The last layer starts at 0.5 and runs 0.1, which gives 0.6 seconds.
    EXPECT_EQ(a.frames(), toFrames(0.6));
    // Exactly zero, not just quiet: nothing may be written before the first layer starts.
    EXPECT_EQ(rms(a.samples, 0, toFrames(0.1)), 0.0);
    EXPECT_GT(rms(a.samples, toFrames(0.15), toFrames(0.25)), 0.3);
    EXPECT_EQ(rms(a.samples, toFrames(0.31), toFrames(0.5)), 0.0);
    EXPECT_GT(rms(a.samples, toFrames(0.52), toFrames(0.58)), 0.3);
}

TEST(SoundEffectRenderer, SweepsPitchFromStartToEnd) {
    const Layer up{.length = 0.5, .freq = 200, .freqEnd = 1600, .env = {0.001, 0, 1, 0.001}};
    Rng rng(1);
    const auto s = EffectRenderer::renderLayer(up, rng);
    const int early = crossings(s, 0, toFrames(0.05)),
              late = crossings(s, s.size() - toFrames(0.05), s.size());
    // Over 0.05 seconds, 22 crossings make 220 Hz, so the tolerance allows 16 to 28.
    EXPECT_NEAR(early / 0.05 / 2.0, 200 * 1.1, 60);
    EXPECT_NEAR(late / 0.05 / 2.0, 1600 * 0.95, 200);
}

TEST(SoundEffectRenderer, EverySourceMakesSound) {
    const Source sources[] = {Source::Tone,  Source::Fm,     Source::Noise,
                              Source::Pluck, Source::Grains, Source::Tinks};
    for (Source source : sources) {
        const Layer layer{.source = source,
                          .length = 0.3,
                          .freq = 600,
                          .env = {0.002, 0, 1, 0.02},
                          .index = 1.0,
                          .density = 80,
                          .grainLength = 0.01,
                          .spread = 1.0};
        // A fresh generator for each source keeps its result independent of the order in the list.
        Rng rng(5);
        const auto s = EffectRenderer::renderLayer(layer, rng);
        EXPECT_EQ(s.size(), toFrames(0.3));
        EXPECT_GT(rms(s, 0, s.size()), 0.01) << static_cast<int>(source);
    }
    // The voice gets text and no length, so its size isn't checked and just the first 0.1 seconds
    // are measured.
    const Layer voice{.source = Source::Voice, .freq = 120, .text = "AA'"};
    Rng rng(5);
    EXPECT_GT(rms(EffectRenderer::renderLayer(voice, rng), 0, toFrames(0.1)), 0.01);
}

TEST(SoundEffectRenderer, SameSeedSameSoundOtherSeedOtherNoise) {
    const Recipe r{.layers = {{.source = Source::Noise, .length = 0.1}}, .reverb = 0.2};
    // The recipe has reverb as well, so the room effect must be repeatable too.
    EXPECT_EQ(EffectRenderer::render(r, 9).samples, EffectRenderer::render(r, 9).samples);
    EXPECT_NE(EffectRenderer::render(r, 9).samples, EffectRenderer::render(r, 10).samples);
}

TEST(SoundEffectRenderer, RoomAndEchoAddATail) {
    const Layer click{.length = 0.02, .freq = 1000};
    const Audio dry = EffectRenderer::render({.layers = {click}}, 1);
    const Audio roomy = EffectRenderer::render({.layers = {click}, .reverb = 0.5, .room = 0.5}, 1);
    const Audio echoing = EffectRenderer::render({.layers = {click}, .echo = 0.5, .echoTime = 0.1}, 1);
    EXPECT_EQ(dry.frames(), toFrames(0.02));
    // The length is asserted first because rms reads up to its end index unchecked.
    ASSERT_GT(roomy.frames(), toFrames(0.3));
    EXPECT_GT(rms(roomy.samples, toFrames(0.1), toFrames(0.3)), 1e-4);
    ASSERT_GT(echoing.frames(), toFrames(0.13));
    // The 0.02 second click comes back after the echo time of 0.1, so its repeat fills exactly
    // this window.
    EXPECT_GT(rms(echoing.samples, toFrames(0.1), toFrames(0.12)), 0.1);
}

}  // namespace
