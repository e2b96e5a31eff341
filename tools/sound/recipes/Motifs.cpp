/*
 * Each instrument or gesture function only fills in a Layer description; no samples are computed
 * here. Times scale mostly with the requested length, so one shape serves short and long sounds,
 * while attacks of struck sounds stay at a fixed few milliseconds. Instruments take MIDI notes and
 * convert them through midiHz, whereas most gestures take Hz directly. Recipes collect the layers
 * in a vector, using arpeggio for runs of notes and append to join the parts.
 */
#include "tools/sound/recipes/Motifs.h"

#include "tools/sound/synth/Audio.h"

namespace sound {

// The four envelope values are attack, decay constant, sustain and release. With sustain 0 the
// note rings away by itself: a length of 0.45 s gives a decay constant of 0.135 s and a release
// over the last 0.135 s. Designated fields must keep Layer's declaration order or this won't
// compile.
Layer bell(double note, double at, double length, double gain) {
    return {.source = Source::Fm,
            .at = at,
            .length = length,
            .freq = midiHz(note),
            .env = {0.001, length * 0.3, 0.0, length * 0.3},
            .ratio = 3.5,
            .index = 1.8,
            .indexDecay = 0.12,
            .gain = gain};
}

Layer chime(double note, double at, double length, double gain) {
    return {.source = Source::Fm,
            .at = at,
            .length = length,
            .freq = midiHz(note),
            .env = {0.002, length * 0.35, 0.0, length * 0.3},
            .ratio = 1.0,
            .index = 1.2,
            .indexDecay = 0.08,
            .gain = gain};
}

// Shortest attack and smallest indexDecay of the three FM instruments, with a ratio that is not a
// whole number, so its partials are inharmonic.
Layer glass(double note, double at, double length, double gain) {
    return {.source = Source::Fm,
            .at = at,
            .length = length,
            .freq = midiHz(note),
            .env = {0.0008, length * 0.25, 0.0, length * 0.3},
            .ratio = 2.76,
            .index = 1.4,
            .indexDecay = 0.03,
            .gain = gain};
}

Layer pluck(double note, double at, double length, double gain) {
    return {.source = Source::Pluck,
            .at = at,
            .length = length,
            .freq = midiHz(note),
            .env = {0.001, length * 0.4, 0.0, length * 0.25},
            .brightness = 0.6,
            .gain = gain};
}

// The release is 40% of the length but at most 0.12 s: a 0.2 s note releases over 0.08 s, and any
// note from 0.3 s up over 0.12 s. Both cutoffs follow the pitch, so A4 gets 880 and 2200 Hz and
// the tone keeps its character across the range.
Layer brass(double note, double at, double length, double gain) {
    return {.source = Source::Tone,
            .wave = Wave::Saw,
            .at = at,
            .length = length,
            .freq = midiHz(note),
            .env = {0.04, length * 0.8, 0.5, std::min(0.12, length * 0.4)},
            .filter = FilterKind::Lowpass,
            .cutoff = midiHz(note) * 2.0,
            .cutoffEnd = midiHz(note) * 5.0,
            .q = 0.9,
            .vibratoHz = 5.0,
            .vibratoDepth = 0.08,
            .gain = gain};
}

// Decay 0 holds full level between the two ramps. A 2 s pad rises until 0.7 s, holds until 1.0 s
// and fades to zero at 2 s.
Layer pad(double note, double at, double length, double gain) {
    return {.source = Source::Tone,
            .wave = Wave::Triangle,
            .at = at,
            .length = length,
            .freq = midiHz(note),
            .env = {length * 0.35, 0.0, 1.0, length * 0.5},
            .vibratoHz = 4.5,
            .vibratoDepth = 0.1,
            .gain = gain};
}

// The ends are in Hz, not MIDI notes, so passing a note constant would give a far too low sound.
Layer blip(double fromHz, double toHz, double at, double length, Wave wave, double gain) {
    return {.source = Source::Tone,
            .wave = wave,
            .at = at,
            .length = length,
            .freq = fromHz,
            .freqEnd = toHz,
            .glide = 0.6,
            .env = {0.001, length * 0.4, 0.0, length * 0.3},
            .gain = gain};
}

// Rise and fall take 95% of the length, leaving a short peak just before the middle.
Layer whoosh(double fromHz, double toHz, double at, double length, double gain) {
    return {.source = Source::Noise,
            .at = at,
            .length = length,
            .env = {length * 0.45, 0.0, 1.0, length * 0.5},
            .filter = FilterKind::Bandpass,
            .cutoff = fromHz,
            .cutoffEnd = toHz,
            .q = 1.6,
            .gain = gain};
}

Layer thump(double fromHz, double toHz, double at, double length, double gain) {
    return {.source = Source::Tone,
            .at = at,
            .length = length,
            .freq = fromHz,
            .freqEnd = toHz,
            .glide = 0.35,
            .env = {0.001, length * 0.35, 0.0, length * 0.35},
            .gain = gain};
}

// Equal frequencies keep the filter still, as selectButton does with 3500 twice.
Layer burst(FilterKind filter, double fromHz, double toHz, double at, double length, double gain) {
    return {.source = Source::Noise,
            .at = at,
            .length = length,
            .env = {0.001, length * 0.25, 0.0, length * 0.4},
            .filter = filter,
            .cutoff = fromHz,
            .cutoffEnd = toHz,
            .q = 0.8,
            .gain = gain};
}

Layer crackle(double cutoff, double density, double at, double length, double gain) {
    return {.source = Source::Grains,
            .at = at,
            .length = length,
            .env = {0.01, length * 0.5, 0.0, length * 0.3},
            .filter = FilterKind::Highpass,
            .cutoff = cutoff,
            .q = 0.7,
            .density = density,
            .grainLength = 0.004,
            .gain = gain};
}

// Mixed units: fromNote is a MIDI note, while octaves goes unchanged into spread. The level holds
// until the last 40% of the length.
Layer sparkle(double fromNote, double octaves, double density, double at, double length, double gain) {
    return {.source = Source::Tinks,
            .at = at,
            .length = length,
            .freq = midiHz(fromNote),
            .env = {0.005, 0.0, 1.0, length * 0.4},
            .density = density,
            .grainLength = 0.035,
            .spread = octaves,
            .gain = gain};
}

// Takes any function with the four-double signature, so the six instruments fit but the gestures
// do not. An empty note list gives an empty vector.
std::vector<Layer> arpeggio(Layer (*instrument)(double, double, double, double),
                            std::initializer_list<double> notes, double at, double step, double length,
                            double gain) {
    std::vector<Layer> out;
    double t = at;
    for (double n : notes) {
        // Default arguments are lost through a function pointer, so gain is always passed. Length
        // is independent of step, so notes may overlap: 0.28 s notes from 0.12 s, 0.08 s apart,
        // sound over 0.12 to 0.40 and 0.20 to 0.48.
        out.push_back(instrument(n, t, length, gain));
        t += step;
    }
    return out;
}

// The two must be different vectors, because insert may not read from the vector it is growing.
void append(std::vector<Layer>& to, const std::vector<Layer>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace sound
