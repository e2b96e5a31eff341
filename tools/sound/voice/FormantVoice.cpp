/*
 * Turns phoneme text into sound in two stages. First plan looks up each word in a table and lays
 * out a sequence of targets, with a relative pitch for each; one unknown word rejects the whole
 * text. Then speak walks the targets sample by sample, with glide blending each parameter across
 * boundaries. A glottal pulse and breath noise pass through five resonances in series, while hiss
 * takes a separate bandpass and is added at the end. Filter states, phase and smoothed pitch carry
 * across targets, so the sound has no seams.
 */
#include "tools/sound/voice/FormantVoice.h"

#include "tools/sound/Words.h"
#include "tools/sound/synth/Audio.h"
#include "tools/sound/synth/Biquad.h"
#include "tools/sound/synth/Resonator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace sound {

namespace {

// The sound of one stretch of speech, held as a target that neighbours glide towards.
struct Target {
    std::array<double, 3> formant{500, 1500, 2500};
    std::array<double, 3> bandwidth{60, 90, 150};
    double voicing = 0.0;     // level of the glottal source
    double aspiration = 0.0;  // breath noise through the formants
    double frication = 0.0;   // hiss through its own band
    double hissFreq = 4000.0;
    double hissQ = 1.0;
    double seconds = 0.08;
    bool vowel = false;
};

enum class Kind { Vowel, Diphthong, Sonorant, Fricative, Breath, Stop, Affricate };

// One table row. The second formant set is read only for diphthongs, and the hiss fields only for
// fricatives, stops and affricates, so other rows leave them zero.
struct Phoneme {
    std::string_view name;
    Kind kind;
    std::array<double, 3> formant;   // target, or the consonant's locus
    std::array<double, 3> formant2;  // diphthong end
    double voicing;
    double frication;
    double hissFreq;
    double hissQ;
    double seconds;
};

// Formant values of an adult speaker; consonants give the locus their neighbours bend towards.
constexpr std::array kPhonemes{
    Phoneme{"AE", Kind::Vowel, {660, 1720, 2410}, {}, 1.0, 0, 0, 0, 0.11},
    Phoneme{"AA", Kind::Vowel, {730, 1090, 2440}, {}, 1.0, 0, 0, 0, 0.11},
    Phoneme{"AH", Kind::Vowel, {620, 1220, 2550}, {}, 0.9, 0, 0, 0, 0.07},
    Phoneme{"AX", Kind::Vowel, {500, 1450, 2500}, {}, 0.8, 0, 0, 0, 0.055},
    Phoneme{"EH", Kind::Vowel, {530, 1840, 2480}, {}, 1.0, 0, 0, 0, 0.09},
    Phoneme{"IH", Kind::Vowel, {400, 1920, 2560}, {}, 0.9, 0, 0, 0, 0.065},
    Phoneme{"IY", Kind::Vowel, {290, 2290, 3010}, {}, 0.9, 0, 0, 0, 0.09},
    Phoneme{"AO", Kind::Vowel, {570, 840, 2410}, {}, 1.0, 0, 0, 0, 0.11},
    Phoneme{"ER", Kind::Vowel, {490, 1350, 1690}, {}, 0.9, 0, 0, 0, 0.1},
    Phoneme{"EY", Kind::Diphthong, {480, 1900, 2500}, {330, 2250, 2900}, 1.0, 0, 0, 0, 0.14},
    Phoneme{"AY", Kind::Diphthong, {730, 1100, 2450}, {420, 1900, 2550}, 1.0, 0, 0, 0, 0.17},
    Phoneme{"M", Kind::Sonorant, {280, 1100, 2200}, {}, 0.4, 0, 0, 0, 0.07},
    Phoneme{"N", Kind::Sonorant, {280, 1700, 2600}, {}, 0.4, 0, 0, 0, 0.06},
    Phoneme{"L", Kind::Sonorant, {360, 1100, 2800}, {}, 0.6, 0, 0, 0, 0.06},
    Phoneme{"R", Kind::Sonorant, {420, 1300, 1600}, {}, 0.65, 0, 0, 0, 0.06},
    Phoneme{"F", Kind::Fricative, {340, 1100, 2400}, {}, 0.0, 0.3, 5000, 0.6, 0.09},
    Phoneme{"S", Kind::Fricative, {320, 1700, 2600}, {}, 0.0, 0.55, 6200, 2.5, 0.11},
    Phoneme{"SH", Kind::Fricative, {300, 1800, 2400}, {}, 0.0, 0.6, 3000, 1.8, 0.11},
    Phoneme{"HH", Kind::Breath, {}, {}, 0.0, 0, 0, 0, 0.07},
    Phoneme{"T", Kind::Stop, {400, 1800, 2600}, {}, 0.0, 0.7, 4500, 1.2, 0.05},
    Phoneme{"K", Kind::Stop, {350, 1900, 2300}, {}, 0.0, 0.7, 2200, 1.5, 0.055},
    Phoneme{"D", Kind::Stop, {250, 1700, 2600}, {}, 0.12, 0.3, 4000, 1.2, 0.04},
    Phoneme{"B", Kind::Stop, {250, 900, 2200}, {}, 0.12, 0.3, 900, 1.0, 0.045},
    Phoneme{"JH", Kind::Affricate, {300, 1900, 2500}, {}, 0.3, 0.5, 2800, 1.5, 0.07},
};

constexpr double kStressLength = 1.7;
constexpr double kStressPitch = 1.35;
constexpr double kFormantGlide = 0.05;  // s, each side of a boundary
constexpr double kLevelGlide = 0.012;

// Matches the exact, case-sensitive name without its stress mark. The pointer refers to the
// constant table and stays valid; null means unknown.
const Phoneme* find(std::string_view name) {
    for (const Phoneme& p : kPhonemes)
        if (p.name == name) return &p;
    return nullptr;
}

// Common starting point for all kinds of phoneme: consonants call it too, then clear the vowel
// flag and override what differs. Aspiration and frication stay at zero unless set afterwards.
Target vowelTarget(const std::array<double, 3>& f, double voicing, double seconds) {
    Target t;
    t.formant = f;
    t.bandwidth = {60, 90, 150};
    t.voicing = voicing;
    t.seconds = seconds;
    t.vowel = true;
    return t;
}

// Expands each phoneme into one or more targets; the stress of each target scales the pitch.
struct Plan {
    std::vector<Target> targets;
    std::vector<double> pitch;  // relative pitch of each target
};

// Keeps both vectors the same length, which speak needs because it indexes them with the same k.
void add(Plan& plan, Target t, double pitch) {
    plan.targets.push_back(t);
    plan.pitch.push_back(pitch);
}

// Returns nullopt at the first unknown word, but an empty plan for text without words, so callers
// have to test for both.
std::optional<Plan> plan(std::string_view text) {
    Plan out;
    const auto list = splitWords(text);
    for (std::size_t k = 0; k < list.size(); ++k) {
        std::string_view name = list[k];
        const bool stressed = !name.empty() && name.back() == '\'';
        if (stressed) name.remove_suffix(1);
        const Phoneme* p = find(name);
        if (!p) return std::nullopt;
        // A stressed AE' lasts 0.11 * 1.7 = 0.187 s at 1.35 times the pitch.
        const double length = p->seconds * (stressed ? kStressLength : 1.0);
        const double pitch = stressed ? kStressPitch : 1.0;
        switch (p->kind) {
            case Kind::Vowel:
                add(out, vowelTarget(p->formant, p->voicing, length), pitch);
                break;
            case Kind::Diphthong:
                // The shares 0.55 and 0.45 add up to the full length, so AY at 0.17 s splits into
                // 0.0935 s and 0.0765 s. The second part is a little quieter and lower.
                add(out, vowelTarget(p->formant, p->voicing, length * 0.55), pitch);
                add(out, vowelTarget(p->formant2, p->voicing * 0.9, length * 0.45), pitch * 0.95);
                break;
            case Kind::Sonorant: {
                Target t = vowelTarget(p->formant, p->voicing, length);
                t.vowel = false;
                // The nasals get much wider upper resonances, which damps them against the first.
                t.bandwidth = name == "M" || name == "N" ? std::array<double, 3>{50, 350, 500}
                                                         : std::array<double, 3>{60, 120, 160};
                add(out, t, pitch);
                break;
            }
            case Kind::Fricative: {
                Target t = vowelTarget(p->formant, 0.0, length);
                t.vowel = false;
                t.frication = p->frication;
                t.hissFreq = p->hissFreq;
                t.hissQ = p->hissQ;
                add(out, t, pitch);
                break;
            }
            case Kind::Breath: {
                // Breath takes the shape of the vowel that follows.
                std::array<double, 3> next{500, 1500, 2500};
                // The next word still carries its stress mark, which must go before the lookup. A
                // breath at the end of the text keeps the neutral formants, and a diphthong lends
                // its starting ones.
                if (k + 1 < list.size()) {
                    std::string_view n = list[k + 1];
                    if (!n.empty() && n.back() == '\'') n.remove_suffix(1);
                    if (const Phoneme* q = find(n)) next = q->formant;
                }
                Target t = vowelTarget(next, 0.0, length);
                t.vowel = false;
                t.aspiration = 0.5;
                t.bandwidth = {200, 200, 250};
                add(out, t, pitch);
                break;
            }
            case Kind::Stop: {
                // A stop becomes two or three targets: closure, burst and, if voiceless, breath.
                // Stress stretches the closure alone; an unstressed T takes 0.05 + 0.012 + 0.035 =
                // 0.097 s. With zero voicing the closure is silent apart from the glides at its
                // edges.
                Target closure = vowelTarget(p->formant, p->voicing, length);
                closure.vowel = false;
                closure.bandwidth = {120, 300, 400};
                add(out, closure, pitch);
                Target burst = closure;
                burst.voicing = p->voicing > 0.0 ? 0.3 : 0.0;
                burst.frication = p->frication;
                burst.hissFreq = p->hissFreq;
                burst.hissQ = p->hissQ;
                burst.seconds = 0.012;
                add(out, burst, pitch);
                if (p->voicing == 0.0) {
                    // Copied from the closure and not the burst, so no frication carries over into
                    // the breath.
                    Target breath = closure;
                    breath.aspiration = 0.35;
                    breath.seconds = 0.035;
                    breath.bandwidth = {200, 200, 250};
                    add(out, breath, pitch);
                }
                break;
            }
            case Kind::Affricate: {
                // The closure has a fixed length, so stress stretches only the hiss: an unstressed
                // JH lasts 0.035 + 0.07 = 0.105 s.
                Target closure = vowelTarget(p->formant, 0.12, 0.035);
                closure.vowel = false;
                add(out, closure, pitch);
                Target hiss = closure;
                hiss.voicing = p->voicing;
                hiss.frication = p->frication;
                hiss.hissFreq = p->hissFreq;
                hiss.hissQ = p->hissQ;
                hiss.seconds = length;
                add(out, hiss, pitch);
                break;
            }
        }
    }
    return out;
}

// A raised cosine from 0 to 1 that is flat at both ends, so glides start and stop without a
// corner; 0.5 maps to 0.5.
double smooth(double x) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0));
}

// Value of one parameter at time tau into target k: it glides to the midpoint at each boundary.
template <class Get>
double glide(const std::vector<Target>& targets, std::size_t k, double tau, double window, Get get) {
    const Target& cur = targets[k];
    const double here = get(cur);
    // Capped at half the target so the glide in and the glide out never overlap; a 0.012 s burst
    // leaves 0.006 s for each, whatever the window.
    const double half = std::min(window, cur.seconds / 2.0);
    if (k > 0 && tau < half) {
        // Both sides of a boundary aim for the same average, which keeps the parameter continuous
        // when k advances. Between first formants of 660 and 280 they meet at 470.
        const double mid = 0.5 * (get(targets[k - 1]) + here);
        return mid + (here - mid) * smooth(tau / half);
    }
    if (k + 1 < targets.size() && cur.seconds - tau < half) {
        const double mid = 0.5 * (get(targets[k + 1]) + here);
        return mid + (here - mid) * smooth((cur.seconds - tau) / half);
    }
    return here;
}

// Rosenberg glottal flow over one period (phase 0 to 1): opens, closes, then rests.
double glottalFlow(double phase) {
    // The flow rises from 0 to 1 until phase 0.4, falls back to 0 by 0.56 and rests for the
    // remainder. The pieces join without jumps, which matters because speak takes differences of
    // it.
    constexpr double open = 0.4, close = 0.16;
    if (phase < open) return 0.5 * (1.0 - std::cos(std::numbers::pi * phase / open));
    if (phase < open + close) return std::cos(0.5 * std::numbers::pi * (phase - open) / close);
    return 0.0;
}

}  // namespace

bool FormantVoice::knows(std::string_view text) {
    // The second test is needed because planning succeeds on text without words.
    return plan(text).has_value() && !splitWords(text).empty();
}

// Returns no samples for unknown or empty text. The pitch is in Hz and must be above zero, since
// the pulse is divided by it. Each frame draws from rng twice, pitch jitter first and then noise,
// so changing the number or order of draws changes the sound for a given seed.
std::vector<float> FormantVoice::speak(std::string_view text, double pitch, Rng& rng) {
    const std::optional<Plan> p = plan(text);
    if (!p || p->targets.empty()) return {};
    const std::vector<Target>& targets = p->targets;

    double total = 0.0;
    for (const Target& t : targets)
        total += t.seconds;
    // Extra seconds after the last target, in which the output fades to zero.
    const double trail = 0.06;
    std::vector<float> out(toFrames(total + trail), 0.0f);

    std::array<Resonator, 5> cascade;
    // The top two resonances stay fixed; only the first three follow the targets.
    cascade[3].set(3500.0, 250.0);
    cascade[4].set(4500.0, 300.0);
    Biquad hiss;
    Biquad breathTilt(FilterKind::Highpass, 400.0, 0.7);
    double phase = 0.0, lastFlow = 0.0, smoothPitch = pitch;
    std::size_t k = 0;
    double segmentStart = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / double(kSampleRate);
        // A loop, so targets shorter than one frame could be skipped. It stops at the last target,
        // which then holds through the trail.
        while (k + 1 < targets.size() && t >= segmentStart + targets[k].seconds)
            segmentStart += targets[k++].seconds;
        // Clamped because time runs past the end of the last target during the trail.
        const double tau = std::min(t - segmentStart, targets[k].seconds);
        const auto param = [&](double window, auto get) { return glide(targets, k, tau, window, get); };

        // Retuning costs exponentials and cosines, so it happens every eighth frame, while levels
        // glide on each one. Frame 0 qualifies, which tunes the filters before their first sample.
        if (i % 8 == 0) {
            for (int f = 0; f < 3; ++f)
                cascade[static_cast<std::size_t>(f)].set(
                    param(kFormantGlide,
                          [f](const Target& x) { return x.formant[static_cast<std::size_t>(f)]; }),
                    param(kFormantGlide,
                          [f](const Target& x) { return x.bandwidth[static_cast<std::size_t>(f)]; }));
            hiss.set(FilterKind::Bandpass, param(kLevelGlide, [](const Target& x) { return x.hissFreq; }),
                     param(kLevelGlide, [](const Target& x) { return x.hissQ; }));
        }
        const double ending = i >= toFrames(total) ? std::max(0.0, 1.0 - (t - total) / trail) : 1.0;
        const double voicing = param(kLevelGlide, [](const Target& x) { return x.voicing; });
        const double aspiration = param(kLevelGlide, [](const Target& x) { return x.aspiration; });
        const double frication = param(kLevelGlide, [](const Target& x) { return x.frication; });

        // Speaking pitch: a gentle fall over the word, raised on stressed targets, with a little waver.
        const double decline = 1.1 - 0.3 * (t / std::max(total, 1e-3));
        const double target = pitch * decline * p->pitch[k];
        // Closes 0.12% of the gap per frame, a time constant of about 833 frames, so pitch steps
        // between targets become slides.
        smoothPitch += (target - smoothPitch) * 0.0012;
        const double f0 = smoothPitch * (1.0 + 0.012 * std::sin(2.0 * std::numbers::pi * 5.5 * t)) *
                          (1.0 + 0.004 * rng.bipolar());
        phase += f0 / kSampleRate;
        // One subtraction is enough while the pitch stays below the sample rate.
        if (phase >= 1.0) phase -= 1.0;
        const double flow = glottalFlow(phase);
        // The slope of the flow grows with pitch, so dividing by f0 keeps pulses about equally
        // strong on high and low voices.
        const double pulse = (flow - lastFlow) * kSampleRate / (f0 * 8.0);  // flow derivative: lip radiation
        lastFlow = flow;

        const double noise = rng.bipolar();
        // The breath filter runs on every frame, even at zero aspiration, so its state is already
        // settled when a breath begins.
        double source = voicing * pulse + aspiration * breathTilt.process(noise) * 0.6;
        for (Resonator& r : cascade)
            source = r.process(source);
        // Uses the same noise sample as the breath but bypasses the cascade, so the formants do
        // not colour the hiss.
        const double hissed = frication * hiss.process(noise) * 3.5;
        out[i] = static_cast<float>((source + hissed) * ending);
    }
    return out;
}

}  // namespace sound
