#include "SoundTestSupport.h"

#include "tools/sound/synth/Audio.h"
#include "tools/sound/voice/FormantVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace sound;

std::vector<float> say(std::string_view text, double pitch = 120.0) {
    Rng rng(11);
    return FormantVoice::speak(text, pitch, rng);
}

// Energy near a frequency (Goertzel) over a stretch of samples.
double energyAt(const std::vector<float>& s, double hz, std::size_t from, std::size_t to) {
    const double w = 2.0 * std::numbers::pi * hz / kSampleRate;
    double a = 0.0, b = 0.0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) {
        const double c = s[i] + 2.0 * std::cos(w) * a - b;
        b = a;
        a = c;
    }
    return a * a + b * b - 2.0 * std::cos(w) * a * b;
}

double bandEnergy(const std::vector<float>& s, double low, double high) {
    double sum = 0.0;
    for (double f = low; f <= high; f += 40.0)
        sum += energyAt(s, f, s.size() / 4, s.size() * 3 / 4);
    return sum;
}

TEST(SoundFormantVoice, VowelsPutTheirEnergyWhereTheirFormantsAre) {
    // "ee" has a high second formant and a low first; "ah" the reverse.
    const auto ee = say("IY'"), ah = say("AA'");
    EXPECT_GT(bandEnergy(ee, 2100, 2500) / bandEnergy(ee, 600, 900),
              10.0 * bandEnergy(ah, 2100, 2500) / bandEnergy(ah, 600, 900));
}

TEST(SoundFormantVoice, HissIsHighAndVoicingIsLow) {
    const auto s = say("S"), m = say("M");
    EXPECT_GT(bandEnergy(s, 5000, 7000), 10.0 * bandEnergy(s, 100, 1000));
    EXPECT_GT(bandEnergy(m, 100, 400), 10.0 * bandEnergy(m, 4000, 6000));
}

TEST(SoundFormantVoice, StressLengthensAndTheWordEndsInSilence) {
    const auto plain = say("AE"), stressed = say("AE'");
    EXPECT_GT(stressed.size(), plain.size() + toFrames(0.06));
    const auto word = say("F AE N T AE' S T IH K");
    ASSERT_GT(word.size(), toFrames(0.5));
    EXPECT_LT(word.size(), toFrames(1.5));
    EXPECT_NEAR(word.back(), 0.0f, 1e-3);
}

TEST(SoundFormantVoice, SpeaksAtTheGivenPitch) {
    // The pitch moves through a word (raised on the stress, falling to the end), so look at a few
    // periods in the middle of a stressed vowel.
    const auto pitchAt = [](double pitch) {
        const auto v = say("AA'", pitch);
        const std::vector<double> d(v.begin(), v.end());
        return soundtest::pitchOf(d, d.size() / 2 - toFrames(0.03), d.size() / 2 + toFrames(0.03), 60.0,
                                  400.0);
    };
    const double low = pitchAt(100.0), high = pitchAt(160.0);
    EXPECT_GT(low, 80.0);
    EXPECT_LT(low, 160.0);
    EXPECT_NEAR(high / low, 1.6, 0.2);
}

TEST(SoundFormantVoice, UnknownPhonemesAreRefused) {
    EXPECT_FALSE(FormantVoice::knows("F AE N QQ"));
    EXPECT_FALSE(FormantVoice::knows(""));
    EXPECT_FALSE(FormantVoice::knows("HH AE' L OW"));  // OW is not in our small set
    EXPECT_TRUE(say("F AE N QQ").empty());
    EXPECT_TRUE(FormantVoice::knows("L EH' JH AX N D"));
}

}  // namespace
