#pragma once

#include "tools/sound/synth/Biquad.h"
#include "tools/sound/synth/Envelope.h"
#include "tools/sound/synth/Oscillator.h"

#include <string_view>

namespace sound {

enum class Source {
    Tone,    // an oscillator of the given wave
    Fm,      // a sine carrier with a sine modulator: bells, glass, metal
    Noise,   // white noise, usually filtered
    Pluck,   // a plucked string
    Grains,  // a crackle of short noise clicks at random times
    Tinks,   // a shower of short sine pings at random times and pitches
    Voice,   // spoken phonemes (text) from the formant voice
};

// One sound event of an effect: a source, where it starts, how long it lasts, how its pitch, level
// and colour move. Fields a source does not use are ignored.
struct Layer {
    Source source = Source::Tone;
    Wave wave = Wave::Sine;
    double at = 0.0;       // start, s
    double length = 0.2;   // s, release included
    double freq = 440.0;   // Hz at the start (voice: the speaking pitch)
    double freqEnd = 0.0;  // Hz at the end; 0 keeps the start pitch
    double glide = 1.0;    // shape of the sweep: below 1 moves early, above 1 late
    Envelope env{};
    FilterKind filter = FilterKind::None;
    double cutoff = 2000.0;  // Hz at the start
    double cutoffEnd = 0.0;  // Hz at the end; 0 keeps the start
    double q = 0.707;
    double ratio = 1.0;       // Fm: modulator frequency over carrier
    double index = 0.0;       // Fm: modulation depth at the start; it falls with indexDecay
    double indexDecay = 0.0;  // Fm: time constant of the depth, s; 0 holds it
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // semitones
    double density = 0.0;       // Grains, Tinks: events per second
    double grainLength = 0.01;  // Grains, Tinks: decay of one event, s
    double spread = 0.0;        // Tinks: pitch spread in octaves above freq
    double brightness = 0.5;    // Pluck
    double gain = 1.0;
    std::string_view text{};  // Voice: phonemes, see FormantVoice
};

}  // namespace sound
