/*
 * Brings a rendered sound to a set loudness and keeps its peaks under a ceiling, editing the
 * interleaved samples in place. Effects pass through DC removal, tail trim and fades, then repeat
 * measure, gain and limit, because limiting takes away some of the loudness the gain has just set.
 * The trim needs the DC gone, since an offset would count as signal against its threshold, and the
 * fades come after it so that they shape the new end. Music is measured once and only scaled.
 */
#include "tools/sound/master/Mastering.h"

#include "tools/sound/master/Loudness.h"
#include "tools/sound/synth/Biquad.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <vector>

namespace sound {

namespace {

constexpr double kLookahead = 0.002;  // s the limiter sees ahead, so it turns down before a peak
constexpr double kRelease = 0.06;     // s to recover after it
// Upper bound on the measure, gain and limit rounds; masterEffect stops sooner once it is within
// 0.2 dB.
constexpr int kLoudnessPasses = 4;

// Running minimum over [i - radius, i + radius].
std::vector<double> slidingMin(const std::vector<double>& v, std::size_t radius) {
    std::vector<double> out(v.size());
    // Holds indices whose values rise from front to back, so the front is the minimum. Each index
    // enters and leaves at most once, which keeps the cost linear whatever the radius.
    std::deque<std::size_t> window;
    std::size_t next = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        while (next < v.size() && next <= i + radius) {
            // An older value that is no smaller leaves the window first, so it can never be the
            // minimum again. With {1, 0.5, 1} and radius 1, the 0.5 evicts the first 1 and out[0]
            // is 0.5.
            while (!window.empty() && v[window.back()] >= v[next])
                window.pop_back();
            window.push_back(next++);
        }
        // Written as a sum because i - radius would wrap around for small unsigned i.
        while (window.front() + radius < i)
            window.pop_front();
        out[i] = v[window.front()];
    }
    return out;
}

}  // namespace

void Mastering::removeDc(Audio& audio) {
    const auto channels = static_cast<std::size_t>(audio.channels);
    for (std::size_t c = 0; c < channels; ++c) {
        // The filter carries state from sample to sample, so each channel needs its own or left
        // and right would mix.
        Biquad dc(FilterKind::Highpass, 20.0, 0.707);
        for (std::size_t i = c; i < audio.samples.size(); i += channels)
            audio.samples[i] = static_cast<float>(dc.process(audio.samples[i]));
    }
}

void Mastering::trimSilentTail(Audio& audio, double belowPeakDb) {
    // Relative to the sound's own peak: -45 dB gives a factor of about 0.0056.
    const double threshold = Loudness::peak(audio) * std::pow(10.0, belowPeakDb / 20.0);
    const auto channels = static_cast<std::size_t>(audio.channels);
    std::size_t last = 0;
    for (std::size_t i = 0; i < audio.samples.size(); ++i)
        if (std::fabs(audio.samples[i]) > threshold) last = i / channels + 1;
    // Keeps 10 ms after the last loud frame, and the min stops a short tail from growing. In pure
    // silence nothing exceeds the zero threshold, so at most those 10 ms remain.
    audio.samples.resize(std::min(audio.samples.size(), (last + toFrames(0.01)) * channels));
}

void Mastering::fadeEnds(Audio& audio, double fadeIn, double fadeOut) {
    const std::size_t frames = audio.frames();
    const auto channels = static_cast<std::size_t>(audio.channels);
    const std::size_t in = std::min(frames, toFrames(fadeIn));
    const std::size_t out = std::min(frames, toFrames(fadeOut));
    for (std::size_t i = 0; i < frames; ++i) {
        double g = 1.0;
        // Raised cosine, 0 at the first frame and 0.5 half way. A zero-length fade never gets
        // here, so there is no division by zero; in a short clip both fades may overlap and
        // multiply.
        if (i < in) g *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / double(in));
        const std::size_t fromEnd = frames - 1 - i;
        if (fromEnd < out) g *= 0.5 - 0.5 * std::cos(std::numbers::pi * fromEnd / double(out));
        for (std::size_t c = 0; c < channels; ++c)
            audio.samples[i * channels + c] *= static_cast<float>(g);
    }
}

void Mastering::gain(Audio& audio, double db) {
    const auto g = static_cast<float>(std::pow(10.0, db / 20.0));
    for (float& s : audio.samples)
        s *= g;
}

void Mastering::limit(Audio& audio, double ceiling) {
    const std::size_t frames = audio.frames();
    const auto channels = static_cast<std::size_t>(audio.channels);
    // One gain per frame for all channels, set by the loudest, so limiting does not shift the
    // stereo image. A sample of 1.68 under a ceiling of 0.84 asks for 0.5.
    std::vector<double> wanted(frames, 1.0);
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < channels; ++c) {
            const double a = std::fabs(audio.samples[i * channels + c]);
            if (a > ceiling) wanted[i] = std::min(wanted[i], ceiling / a);
        }
    // Smooth the running minimum with a box half its width: every value the box averages lies
    // under the wanted gain at its centre, so no peak gets past, and the gain ramps instead of jumping.
    const std::size_t radius = std::max<std::size_t>(1, toFrames(kLookahead));
    const std::vector<double> low = slidingMin(wanted, radius);
    std::vector<double> prefix(frames + 1, 0.0);
    for (std::size_t i = 0; i < frames; ++i)
        prefix[i + 1] = prefix[i] + low[i];
    const std::size_t half = radius / 2;
    std::vector<double> g(frames, 1.0);
    for (std::size_t i = 0; i < frames; ++i) {
        // At the ends the box is cut short and the sum divided by the frames really in it.
        const std::size_t a = i >= half ? i - half : 0;
        const std::size_t b = std::min(frames, i + half + 1);
        // The min catches rounding in the difference of two long sums, which could lift the mean
        // just above the wanted gain.
        g[i] = std::min((prefix[b] - prefix[a]) / static_cast<double>(b - a), wanted[i]);
    }
    const double recover = 1.0 / (kRelease * kSampleRate);
    double level = 1.0;
    for (std::size_t i = 0; i < frames; ++i) {
        // Falls at once, since g already ramps down ahead of the peak, but climbs by at most one
        // small step a frame: from 0.5 back to 1 takes 30 ms.
        level = g[i] < level ? g[i] : std::min(g[i], level + recover);
        for (std::size_t c = 0; c < channels; ++c)
            audio.samples[i * channels + c] *= static_cast<float>(level);
    }
}

void Mastering::masterEffect(Audio& audio, double trimDb) {
    if (audio.samples.empty()) return;
    removeDc(audio);
    trimSilentTail(audio, -45.0);
    fadeEnds(audio, 0.001, 0.012);
    const double target = kEffectLoudness + trimDb;
    for (int pass = 0; pass < kLoudnessPasses; ++pass) {
        const double now = Loudness::peakMomentary(audio);
        // Near silence there is no level to aim from, and the gain needed would be enormous.
        if (now <= -100.0 || std::fabs(now - target) < 0.2) break;
        gain(audio, target - now);
        limit(audio, kCeiling);
    }
    // The loop can break before its first limit, so the ceiling is enforced here for that case
    // too.
    limit(audio, kCeiling);
}

void Mastering::masterMusic(Audio& audio) {
    if (audio.samples.empty()) return;
    const double now = Loudness::integrated(audio);
    if (now > -100.0) gain(audio, kMusicLoudness - now);
    const double peak = Loudness::peak(audio);
    // The ceiling wins over the loudness target: a peak of 1.0 turns the whole track down by about
    // 1.5 dB.
    if (peak > kCeiling) gain(audio, 20.0 * std::log10(kCeiling / peak));
}

}  // namespace sound
