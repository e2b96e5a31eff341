/*
 * Renders a recipe to mono samples in two stages. For each layer, raw() makes the source signal,
 * applyFilter() colours it, and renderLayer() applies envelope and gain. render() then adds the
 * layers into one buffer at their start times and runs drive, echo and reverb over the sum.
 * Randomness comes only from the seed passed in, with a separate generator per layer, so the same
 * recipe and seed repeat the same sound.
 */
#include "tools/sound/effects/EffectRenderer.h"

#include "tools/sound/synth/Echo.h"
#include "tools/sound/synth/Pluck.h"
#include "tools/sound/synth/Reverb.h"
#include "tools/sound/voice/FormantVoice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

// Updating coefficients in steps saves work; a larger step makes a filter sweep more coarse.
constexpr std::size_t kFilterStep = 16;  // samples between filter coefficient updates in a sweep
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Exponential sweep from a to b as x goes 0 to 1, shaped by glide.
double sweep(double a, double b, double x, double glide) {
    // An end value of 0 means no sweep, and the ratio and power below need positive values. From
    // 400 to 1600 at x = 0.5, glide 1 gives 400 * 4^0.5 = 800, while glide 2 gives 400 * 4^0.25,
    // about 566.
    if (b <= 0.0 || a <= 0.0) return a;
    return a * std::pow(b / a, std::pow(std::clamp(x, 0.0, 1.0), glide));
}

// Vibrato multiplies the swept pitch, so its depth is in semitones at any frequency: depth 1
// swings between about 0.944 and 1.059 times the pitch.
double pitchAt(const Layer& layer, double t) {
    double f = sweep(layer.freq, layer.freqEnd, t / layer.length, layer.glide);
    if (layer.vibratoDepth != 0.0)
        f *= std::exp2(layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoHz * t) / 12.0);
    return f;
}

std::vector<float> raw(const Layer& layer, Rng& rng) {
    const std::size_t n = toFrames(layer.length);
    std::vector<float> out(n, 0.0f);
    switch (layer.source) {
        case Source::Tone: {
            Oscillator osc(layer.wave, rng.uniform());
            for (std::size_t i = 0; i < n; ++i)
                out[i] = static_cast<float>(osc.next(pitchAt(layer, i / double(kSampleRate))));
            break;
        }
        case Source::Fm: {
            // Both phases count in cycles, not radians, and are wrapped to 0..1 below so they keep
            // their precision in long layers.
            double carrier = 0.0, modulator = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                const double t = i / double(kSampleRate);
                const double f = pitchAt(layer, t);
                const double depth =
                    layer.indexDecay > 0.0 ? layer.index * std::exp(-t / layer.indexDecay) : layer.index;
                out[i] =
                    static_cast<float>(std::sin(kTwoPi * carrier + depth * std::sin(kTwoPi * modulator)));
                carrier += f / kSampleRate;
                modulator += f * layer.ratio / kSampleRate;
                carrier -= std::floor(carrier);
                modulator -= std::floor(modulator);
            }
            break;
        }
        case Source::Noise:
            for (float& s : out)
                s = static_cast<float>(rng.bipolar());
            break;
        case Source::Pluck: {
            // The string is asked to ring three times as long as the envelope's decay, 0.3 s for a
            // decay of 0.1 s, so the envelope does most of the shaping. Without a decay the layer
            // length is used.
            const double decay = layer.env.decay > 0.0 ? layer.env.decay * 3.0 : layer.length;
            Pluck string(layer.freq, decay, layer.brightness, rng);
            for (float& s : out)
                s = static_cast<float>(string.next());
            break;
        }
        case Source::Grains: {
            // Turns events per second into a chance per sample, so density 50 gives about 50
            // clicks a second on average.
            const double chance = layer.density / kSampleRate;
            // The per-sample factor that lets the level fall to 1/e in grainLength seconds; the
            // lower bound avoids dividing by zero.
            const double fall = std::exp(-1.0 / (std::max(layer.grainLength, 1e-4) * kSampleRate));
            double level = 0.0;
            for (float& s : out) {
                if (rng.uniform() < chance) level += rng.range(0.3, 1.0);
                level *= fall;
                s = static_cast<float>(level * rng.bipolar());
            }
            break;
        }
        case Source::Tinks: {
            const auto count = static_cast<int>(std::lround(layer.density * layer.length));
            const double life = std::max(layer.grainLength, 1e-3);
            for (int k = 0; k < count; ++k) {
                // Starts stay in the first 80% of the layer, which leaves late pings some time to
                // fade.
                const double start = rng.uniform() * layer.length * 0.8;
                const double f = layer.freq * std::exp2(layer.spread * rng.uniform());
                const double amp = rng.range(0.4, 1.0);
                const double phase = rng.uniform();
                const std::size_t first = toFrames(start);
                // After six lifetimes a ping is down to e^-6, about 0.25%, so it is cut there, or
                // at the layer's end if that comes first.
                const std::size_t last = std::min(n, first + toFrames(life * 6.0));
                for (std::size_t i = first; i < last; ++i) {
                    const double t = (i - first) / double(kSampleRate);
                    // Pings start at a random phase, and a ramp of half a millisecond avoids a
                    // click.
                    const double attack = std::min(1.0, t / 0.0005);
                    out[i] += static_cast<float>(amp * attack * std::exp(-t / life) *
                                                 std::sin(kTwoPi * (phase + f * t)));
                }
            }
            break;
        }
        case Source::Voice:
            // Speech sets its own duration, so the result may not have n samples; render() goes by
            // the actual size.
            return FormantVoice::speak(layer.text, layer.freq, rng);
    }
    return out;
}

void applyFilter(const Layer& layer, std::vector<float>& samples) {
    if (layer.filter == FilterKind::None) return;
    Biquad filter;
    const double length = std::max(layer.length, 1e-3);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // True at i = 0, so the filter is set before its first sample. The cutoff sweep has a
        // fixed glide of 1 and holds its end value if the samples outlast layer.length.
        if (i % kFilterStep == 0)
            filter.set(layer.filter,
                       sweep(layer.cutoff, layer.cutoffEnd, i / double(kSampleRate) / length, 1.0), layer.q);
        samples[i] = static_cast<float>(filter.process(samples[i]));
    }
}

}  // namespace

std::vector<float> EffectRenderer::renderLayer(const Layer& layer, Rng& rng) {
    std::vector<float> samples = raw(layer, rng);
    applyFilter(layer, samples);
    // Speech skips the layer envelope but still gets the gain.
    const bool shaped = layer.source != Source::Voice;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double level = shaped ? layer.env.at(i / double(kSampleRate), layer.length) : 1.0;
        samples[i] = static_cast<float>(samples[i] * level * layer.gain);
    }
    return samples;
}

Audio EffectRenderer::render(const Recipe& recipe, std::uint64_t seed) {
    std::vector<std::vector<float>> parts;
    std::size_t end = 0;
    for (std::size_t k = 0; k < recipe.layers.size(); ++k) {
        // A generator per layer means that extra random draws in one layer leave the others
        // unchanged. The seed depends on position, so reordering layers does change them.
        Rng rng(seed + 0x9e3779b97f4a7c15ULL * (k + 1));
        parts.push_back(renderLayer(recipe.layers[k], rng));
        end = std::max(end, toFrames(recipe.layers[k].at) + parts.back().size());
    }
    // Room for the echo and the room to ring out; mastering trims what stays silent.
    double tail = 0.0;
    // An echoTime of 0.12 adds 0.96 s, and a room of 0.5 adds 0.4 + 0.8 = 1.2 s.
    if (recipe.echo > 0.0) tail += recipe.echoTime * 8.0;
    if (recipe.reverb > 0.0) tail += 0.4 + 1.6 * recipe.room;
    std::vector<double> mix(end + toFrames(tail), 0.0);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::size_t start = toFrames(recipe.layers[k].at);
        for (std::size_t i = 0; i < parts[k].size(); ++i)
            mix[start + i] += parts[k][i];
    }

    if (recipe.drive > 0.0) {
        double peak = 0.0;
        for (double s : mix)
            peak = std::max(peak, std::fabs(s));
        // Dividing by the peak makes the curve independent of the mix level, and dividing by
        // tanh(k) puts the peak at 1. Drive 0.5 gives k = 4, which lifts a sample at half the peak
        // to tanh(2) / tanh(4), about 0.96.
        const double k = 1.0 + 6.0 * recipe.drive;
        if (peak > 0.0)
            for (double& s : mix)
                s = std::tanh(k * s / peak) / std::tanh(k);
    }
    // Echo runs before the reverb, so the repeats sound in the room too.
    if (recipe.echo > 0.0) {
        Echo echo(recipe.echoTime, recipe.echoFeedback);
        for (double& s : mix)
            s += recipe.echo * echo.process(s);
    }
    if (recipe.reverb > 0.0) {
        Reverb room(recipe.room, 0.5);
        for (double& s : mix)
            s += recipe.reverb * room.process(s);
    }

    Audio audio;
    audio.channels = 1;
    audio.samples.assign(mix.begin(), mix.end());
    return audio;
}

}  // namespace sound
