/*
 * Measures how loud audio is, in decibels, and its highest sample. Both loudness figures share one
 * path: weightedPower() filters and squares the samples, windows() averages them over sliding
 * windows, and toDb() converts the result. peakMomentary() takes the loudest short window, while
 * integrated() averages longer blocks after dropping quiet ones.
 */
#include "tools/sound/master/Loudness.h"

#include "tools/sound/synth/Biquad.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sound {

namespace {

constexpr double kSilence = -120.0;

// Per-frame weighted power, summed over channels.
std::vector<double> weightedPower(const Audio& audio) {
    const std::size_t frames = audio.frames();
    const auto channels = static_cast<std::size_t>(audio.channels);
    std::vector<double> power(frames, 0.0);
    for (std::size_t c = 0; c < channels; ++c) {
        // Filters keep a history, so each channel gets its own pair. The treble lift and low cut
        // resemble the K-weighting of ITU-R BS.1770.
        Biquad shelf(FilterKind::HighShelf, 1681.0, 0.707, 4.0);
        Biquad lowCut(FilterKind::Highpass, 38.0, 0.5);
        for (std::size_t i = 0; i < frames; ++i) {
            const double y = lowCut.process(shelf.process(audio.samples[i * channels + c]));
            power[i] += y * y;
        }
    }
    return power;
}

double toDb(double meanSquare) {
    return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : kSilence;
}

// Mean power of windows of the given length, one every hop frames.
std::vector<double> windows(const std::vector<double>& power, std::size_t length, std::size_t hop) {
    std::vector<double> out;
    if (power.empty()) return out;
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (std::size_t i = 0; i < power.size(); ++i)
        prefix[i + 1] = prefix[i] + power[i];
    // A sound shorter than the window is still divided by the full length, as if padded with
    // silence: 50 ms in a 100 ms window reads about 3 dB lower.
    if (power.size() <= length) {
        out.push_back(prefix.back() / static_cast<double>(length));
        return out;
    }
    for (std::size_t start = 0; start + length <= power.size(); start += hop)
        out.push_back((prefix[start + length] - prefix[start]) / static_cast<double>(length));
    return out;
}

}  // namespace

double Loudness::peakMomentary(const Audio& audio) {
    const auto w = windows(weightedPower(audio), toFrames(0.1), toFrames(0.005));
    return w.empty() ? kSilence : toDb(*std::max_element(w.begin(), w.end()));
}

double Loudness::integrated(const Audio& audio) {
    const auto blocks = windows(weightedPower(audio), toFrames(0.4), toFrames(0.1));
    const auto gatedMean = [&](double gate) {
        double sum = 0.0;
        std::size_t count = 0;
        for (double b : blocks)
            if (toDb(b) > gate) sum += b, ++count;
        return count ? sum / static_cast<double>(count) : 0.0;
    };
    // Blocks at or below -70 are dropped first; the second gate then sits 10 dB under the mean of
    // the rest, so -20 gives a gate of -30.
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return kSilence;
    return toDb(gatedMean(toDb(absolute) - 10.0));
}

double Loudness::peak(const Audio& audio) {
    double p = 0.0;
    for (float s : audio.samples)
        p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

}  // namespace sound
