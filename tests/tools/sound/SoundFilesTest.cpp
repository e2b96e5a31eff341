// Checks the files the build generated, decoded as a player would hear them.
#include "SoundTestSupport.h"

#include "tools/sound/master/Loudness.h"
#include "tools/sound/master/Mastering.h"
#include "tools/sound/recipes/Recipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

using soundtest::decodeBuilt;

// Runs over the whole catalogue, effects and music alike, so the tests here hold only rules that
// both must meet.
class SoundFile : public testing::TestWithParam<const sound::CatalogueEntry*> {};

TEST_P(SoundFile, ExistsAndDecodesAt44kHzWithGaplessInfo) {
    const auto& e = *GetParam();
    const auto path = soundtest::builtSounds() / e.fileName();
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const auto decoded = decodeBuilt(e);
    EXPECT_EQ(decoded.sampleRate, 44100);
    // Effects are mono and music is stereo. Tests further down rely on this when they index
    // samples directly.
    EXPECT_EQ(decoded.audio.channels, e.isMusic() ? 2 : 1);
    EXPECT_TRUE(decoded.gapless) << "the Info tag with delay and padding is missing";
    EXPECT_GT(decoded.frames, 0);
}

TEST_P(SoundFile, LastsWithinItsBounds) {
    const auto& e = *GetParam();
    const double seconds = decodeBuilt(e).audio.seconds();
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);
}

TEST_P(SoundFile, StaysBelowFullScaleAndIsNotSilent) {
    const auto decoded = decodeBuilt(*GetParam());
    const double peak = sound::Loudness::peak(decoded.audio);
    EXPECT_LT(peak, 0.99) << "clips";
    EXPECT_GT(peak, 0.1);
    // A single spike could satisfy the peak check above; this one needs some sustained level as
    // well.
    EXPECT_GT(sound::Loudness::peakMomentary(decoded.audio), -40.0);
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so the dashes of
// entry names have to be replaced.
std::string nameOf(const testing::TestParamInfo<const sound::CatalogueEntry*>& info) {
    return soundtest::paramName(info.param);
}

INSTANTIATE_TEST_SUITE_P(All, SoundFile, testing::ValuesIn(soundtest::allEntries()), nameOf);

// Music loops instead; its seam is checked further down.
class SoundEffectFile : public testing::TestWithParam<const sound::CatalogueEntry*> {};

TEST_P(SoundEffectFile, StartsAndEndsWithoutAClick) {
    // Binding a reference to a member of the returned temporary keeps the whole decoded result
    // alive until the test ends.
    const sound::Audio& a = decodeBuilt(*GetParam()).audio;
    ASSERT_GT(a.frames(), 0u);
    EXPECT_LT(std::fabs(a.samples.front()), 0.05);
    EXPECT_LT(std::fabs(a.samples.back()), 0.05);
    // The last 5 ms have faded out: far below the effect's own level.
    const std::size_t tail = sound::toFrames(0.005);
    const double end = soundtest::rms(a, 0, a.frames() - tail, a.frames());
    // For a peak of 0.5, about -6 dB, the tail must stay under -46 dB, an RMS of about 0.005.
    EXPECT_LT(soundtest::toDb(end), soundtest::toDb(sound::Loudness::peak(a)) - 40.0);
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundEffectFile, testing::ValuesIn(soundtest::effectEntries()), nameOf);

TEST(SoundEffects, AreLevelMatched) {
    // The loudness comes first in the pair so that sorting goes by level; the name travels along
    // for the failure messages.
    std::vector<std::pair<double, std::string>> levels;
    for (const auto* e : soundtest::effectEntries()) {
        const double loudness = sound::Loudness::peakMomentary(decodeBuilt(*e).audio);
        const double trim = e->effect(e->variant).trimDb;
        // Each sits on the common level plus its own trim; the limiter may take a little off spiky ones.
        EXPECT_NEAR(loudness, sound::kEffectLoudness + trim, 2.0) << e->name;
        levels.push_back({loudness, std::string(e->name)});
    }
    std::sort(levels.begin(), levels.end());
    // With an even count this takes the upper of the two middle levels: the third of four.
    const double median = levels[levels.size() / 2].first;
    // The margins differ by direction: an effect may stand out by 3 dB at most, but may sit up to
    // 9 dB under the median.
    EXPECT_LE(levels.back().first - median, 3.0) << levels.back().second << " is much louder than the rest";
    EXPECT_LE(median - levels.front().first, 9.0)
        << levels.front().second << " is much quieter than the rest";
}

TEST(SoundEffects, StarsRiseInPitch) {
    // The dominant frequency of each star's first 100 ms, by zero crossings of a smoothed signal.
    const auto crossings = [](const sound::Audio& a) {
        int count = 0;
        // The counts compare as pitches only over equal time. A steady 880 Hz tone crosses zero
        // about 176 times in 0.1 s.
        const std::size_t n = std::min(a.frames(), sound::toFrames(0.1));
        for (std::size_t i = 1; i < n; ++i)
            if ((a.samples[i - 1] < 0.0f) != (a.samples[i] < 0.0f)) ++count;
        return count;
    };
    const int one = crossings(decodeBuilt(*sound::Catalogue::find("end-of-level-star-1")).audio);
    const int two = crossings(decodeBuilt(*sound::Catalogue::find("end-of-level-star-2")).audio);
    const int three = crossings(decodeBuilt(*sound::Catalogue::find("end-of-level-star-3")).audio);
    EXPECT_LT(one, two);
    EXPECT_LT(two, three);
}

class SoundMusic : public testing::TestWithParam<const sound::CatalogueEntry*> {};

TEST_P(SoundMusic, LoopsWithoutAClickAtTheSeam) {
    const sound::Audio& a = decodeBuilt(*GetParam()).audio;
    // Besides the minimum length, this ensures that the subtractions from n below cannot wrap
    // around.
    ASSERT_GT(a.frames(), sound::toFrames(60.0));
    const std::size_t n = a.frames();
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c == 0 ? "left" : "right");
        // The index wraps at n, and c picks the left or right sample of the frame.
        const auto at = [&](std::size_t i) { return a.samples[(i % n) * 2 + static_cast<std::size_t>(c)]; };
        // The step from the last sample to the first is no bigger than the steps around it.
        double around = 0.0;
        const std::size_t span = 256;
        // Takes the largest of 256 steps on either side of the seam. With k = 1 these are n-2 to
        // n-1 and 0 to 1, so the seam's own step is not part of its yardstick.
        for (std::size_t k = 1; k <= span; ++k)
            around = std::max({around, static_cast<double>(std::fabs(at(n - 1 - k) - at(n - k))),
                               static_cast<double>(std::fabs(at(k) - at(k - 1)))});
        // The floor of 0.002 keeps a nearly silent seam from failing over tiny steps.
        EXPECT_LE(std::fabs(at(0) - at(n - 1)), std::max(around, 0.002));
    }
    // Nor does the level jump more at the seam than it does at the bar lines inside the track.
    const sound::Score score = GetParam()->music();
    const double bar = 4.0 * score.beatSeconds();
    const std::size_t w = sound::toFrames(0.05);
    // Gives the level change in dB between the 50 ms before a frame and the 50 ms after it, for
    // the worse channel.
    const auto jump = [&](std::size_t at) {
        double worst = 0.0;
        for (int c = 0; c < 2; ++c) {
            // Frame 0 has nothing before it, so the end of the track stands in, just as a looping
            // player would hear it.
            const double before = at >= w ? soundtest::rms(a, c, at - w, at) : soundtest::rms(a, c, n - w, n);
            const double after = soundtest::rms(a, c, at, at + w);
            worst = std::max(worst, std::fabs(soundtest::toDb(after) - soundtest::toDb(before)));
        }
        return worst;
    };
    double inside = 0.0;
    for (int b = 1; b < score.bars; ++b)
        inside = std::max(inside, jump(sound::toFrames(b * bar)));
    EXPECT_LE(jump(0), inside + 1.0);
}

TEST_P(SoundMusic, SitsBelowTheEffects) {
    // Music is measured over the whole track, while effects are measured by their loudest moment.
    const double music = sound::Loudness::integrated(decodeBuilt(*GetParam()).audio);
    EXPECT_NEAR(music, sound::kMusicLoudness, 1.5);
    EXPECT_LT(music, sound::kEffectLoudness);
}

INSTANTIATE_TEST_SUITE_P(Tracks, SoundMusic, testing::ValuesIn(soundtest::musicEntries()), nameOf);

}  // namespace
