/*
 * Mixes the notes of a score into left, right and room buffers, adds reverb and folds the overhang
 * back onto the start. For each note a table picks the function that builds its layers, and the
 * layers are rendered and summed at the note's place. One random generator, running through the
 * notes in order, varies timing, level and pan; a second, made anew for each note, feeds the layer
 * rendering. The sums are not clamped, so samples may exceed 1 until the track is mastered.
 */
#include "tools/sound/music/Sequencer.h"

#include "tools/sound/effects/EffectRenderer.h"
#include "tools/sound/recipes/Motifs.h"
#include "tools/sound/synth/Reverb.h"
#include "tools/sound/synth/Rng.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

// Anything still ringing after this is cut off, so it has to outlast the longest release and the
// room.
constexpr double kTail = 6.0;  // s rendered past the loop, then folded over its start

// How one instrument sounds a note, where it sits and how much of it goes to the room.
struct Voicing {
    // Builds the layers of one note; pitch is a MIDI number and velocity already includes level.
    std::vector<Layer> (*make)(double pitch, double seconds, double velocity);
    double pan;     // -1 left to 1 right
    double send;    // share sent to the room
    double jitter;  // s of timing looseness
    double level;   // evens out how loud the instruments are at the same velocity
};

std::vector<Layer> harp(double p, double s, double v) {
    // The time is capped and then extended: a note of 0.5 s asks for 1.1 s, and any above 1.5 s
    // for 2.1 s.
    return {pluck(p, 0, std::min(s, 1.5) + 0.6, v)};
}
std::vector<Layer> celesta(double p, double s, double v) {
    return {chime(p, 0, std::min(s, 1.2) + 0.8, v)};
}
std::vector<Layer> bellNote(double p, double s, double v) {
    return {bell(p, 0, std::min(s, 1.0) + 1.0, v)};
}

// A tone with vibrato, a faint triangle an octave above it, and noise filtered around that same
// octave for the breath.
std::vector<Layer> flute(double p, double s, double v) {
    const double length = s + 0.12;
    return {{.source = Source::Tone,
             .length = length,
             .freq = midiHz(p),
             .env = {0.05, 0.0, 1.0, 0.1},
             .vibratoHz = 5.0,
             .vibratoDepth = 0.12,
             .gain = v},
            {.source = Source::Tone,
             .wave = Wave::Triangle,
             .length = length,
             .freq = midiHz(p) * 2.0,
             .env = {0.06, 0.0, 1.0, 0.1},
             .gain = v * 0.15},
            {.source = Source::Noise,
             .length = length,
             .env = {0.03, 0.1, 0.3, 0.1},
             .filter = FilterKind::Bandpass,
             .cutoff = midiHz(p) * 2.0,
             .q = 4.0,
             .gain = v * 0.15}};
}

std::vector<Layer> padNote(double p, double s, double v) {
    // Running 0.8 s past the note makes each chord overlap the one after it.
    const double length = s + 0.8;
    std::vector<Layer> out;
    // Two saws 0.14 semitones apart beat slowly against each other, about 3.6 times a second near
    // 440 Hz. Each has half the gain, so together they reach at most what one would at full gain.
    for (double detune : {-0.07, 0.07})
        out.push_back({.source = Source::Tone,
                       .wave = Wave::Saw,
                       .length = length,
                       .freq = midiHz(p + detune),
                       .env = {0.5, 0.0, 1.0, 0.8},
                       .filter = FilterKind::Lowpass,
                       .cutoff = 1100,
                       .q = 0.6,
                       .gain = v * 0.5});
    return out;
}

std::vector<Layer> bassNote(double p, double s, double v) {
    const double length = s + 0.1;
    return {{.source = Source::Tone,
             .wave = Wave::Triangle,
             .length = length,
             .freq = midiHz(p),
             .env = {0.01, 0.8, 0.6, 0.08},
             .gain = v},
            {.source = Source::Tone,
             .length = length,
             .freq = midiHz(p),
             .env = {0.01, 0.8, 0.6, 0.08},
             .gain = v * 0.6}};
}

std::vector<Layer> pluckBass(double p, double s, double v) {
    // Long notes are cut to 0.6 s plus the release, which keeps the sound plucked; the falling
    // cutoff darkens it after the attack.
    const double length = std::min(s, 0.6) + 0.08;
    return {{.source = Source::Tone,
             .wave = Wave::Saw,
             .length = length,
             .freq = midiHz(p),
             .env = {0.004, 0.18, 0.3, 0.05},
             .filter = FilterKind::Lowpass,
             .cutoff = 1400,
             .cutoffEnd = 300,
             .q = 1.2,
             .gain = v},
            {.source = Source::Tone,
             .length = length,
             .freq = midiHz(p),
             .env = {0.004, 0.25, 0.4, 0.05},
             .gain = v * 0.6}};
}

// The note's length is ignored, as a struck bar cannot be held. The modulation dies away much
// faster than the tone, leaving a bright strike and then a plainer sound.
std::vector<Layer> marimba(double p, double, double v) {
    return {{.source = Source::Fm,
             .length = 0.5,
             .freq = midiHz(p),
             .env = {0.001, 0.12, 0.0, 0.15},
             .ratio = 4.0,
             .index = 1.2,
             .indexDecay = 0.015,
             .gain = v}};
}

// Pitch and length are ignored here and in the other drums, so the pitch that a rhythm writes has
// no effect.
std::vector<Layer> kick(double, double, double v) {
    return {thump(140, 45, 0, 0.28, v)};
}

std::vector<Layer> snare(double, double, double v) {
    return {burst(FilterKind::Bandpass, 1900, 1500, 0, 0.16, v),
            blip(210, 170, 0, 0.08, Wave::Triangle, v * 0.5)};
}

std::vector<Layer> hat(double, double, double v) {
    return {burst(FilterKind::Highpass, 7500, 7500, 0, 0.05, v)};
}

std::vector<Layer> shaker(double, double, double v) {
    return {{.source = Source::Noise,
             .length = 0.07,
             .env = {0.015, 0.02, 0.0, 0.03},
             .filter = FilterKind::Highpass,
             .cutoff = 5500,
             .q = 0.7,
             .gain = v}};
}

const Voicing& voicing(Instrument instrument) {
    // Rows are found by the enum's value, so they must keep the order of Instrument; a new
    // instrument needs its row at the matching place and a larger array.
    static const std::array<Voicing, 12> table{{
        {harp, -0.35, 0.35, 0.004, 2.5},    // Harp
        {celesta, 0.25, 0.4, 0.003, 1.0},   // Celesta
        {bellNote, 0.2, 0.45, 0.003, 1.0},  // Bell
        {flute, 0.1, 0.35, 0.004, 1.0},     // Flute
        {padNote, 0.0, 0.5, 0.0, 1.0},      // Pad
        {bassNote, 0.0, 0.1, 0.0, 0.65},    // Bass
        {pluckBass, 0.0, 0.08, 0.0, 0.55},  // PluckBass
        {marimba, -0.3, 0.25, 0.003, 1.3},  // Marimba
        {kick, 0.0, 0.05, 0.0, 1.0},        // Kick
        {snare, 0.1, 0.25, 0.002, 3.0},     // Snare
        {hat, 0.35, 0.1, 0.003, 2.5},       // Hat
        {shaker, -0.4, 0.15, 0.004, 3.0},   // Shaker
    }};
    return table[static_cast<std::size_t>(instrument)];
}

}  // namespace

Audio Sequencer::render(const Score& score, std::uint64_t seed) {
    const std::size_t loop = toFrames(score.seconds());
    const std::size_t total = loop + toFrames(kTail);
    std::vector<double> left(total, 0.0), right(total, 0.0), send(total, 0.0);
    // Drawn from in note order, so inserting a note changes the timing, level and pan of those
    // after it.
    Rng feel(seed);
    for (std::size_t n = 0; n < score.notes.size(); ++n) {
        const Note& note = score.notes[n];
        const Voicing& v = voicing(note.instrument);
        const double start =
            note.beat * score.beatSeconds() + (v.jitter > 0.0 ? v.jitter * feel.bipolar() : 0.0);
        const double velocity = v.level * note.velocity * (1.0 + 0.08 * feel.bipolar());
        // Maps pan from [-1, 1] to an angle from 0 to a quarter turn. Squared, the cosine and sine
        // add up to 1, so power stays the same wherever a note sits; the centre gives 0.707 on
        // both sides. The clamp is needed because the random shift can pass the edge.
        const double angle =
            (std::clamp(v.pan + 0.1 * feel.bipolar(), -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
        const double gl = std::cos(angle), gr = std::sin(angle);
        // A generator per note keeps its noise independent of how much the other notes draw. Using
        // n + 1 keeps the first note from getting the bare seed, and with it the same sequence as
        // feel.
        Rng rng(seed ^ (0x9e3779b97f4a7c15ULL * (n + 1)));
        // Jitter can move a note on beat 0 to before the start, where there is no frame.
        const std::size_t first = toFrames(std::max(0.0, start));
        for (const Layer& layer : v.make(note.pitch, note.beats * score.beatSeconds(), velocity)) {
            const std::vector<float> samples = EffectRenderer::renderLayer(layer, rng);
            for (std::size_t i = 0; i < samples.size() && first + i < total; ++i) {
                left[first + i] += gl * samples[i];
                right[first + i] += gr * samples[i];
                // Taken before panning, so the room hears one mono mix.
                send[first + i] += v.send * samples[i];
            }
        }
    }
    // The extra argument makes the right room differ from the left; otherwise both sides would get
    // the same reverb and it would sound narrow.
    Reverb roomLeft(0.75, 0.5), roomRight(0.75, 0.5, 23);
    for (std::size_t i = 0; i < total; ++i) {
        left[i] += 0.9 * roomLeft.process(send[i]);
        right[i] += 0.9 * roomRight.process(send[i]);
    }
    // The remainder lets a loop shorter than the tail wrap several times: with 2 s, the 6 s tail
    // is laid over it three times. Targets lie below loop and sources at or above it, so nothing
    // is added twice.
    for (std::size_t i = loop; i < total; ++i) {
        left[i % loop] += left[i];
        right[i % loop] += right[i];
    }
    Audio audio;
    audio.channels = 2;
    audio.samples.resize(loop * 2);
    for (std::size_t i = 0; i < loop; ++i) {
        audio.samples[2 * i] = static_cast<float>(left[i]);
        audio.samples[2 * i + 1] = static_cast<float>(right[i]);
    }
    return audio;
}

}  // namespace sound
