#include "tools/sound/recipes/Motifs.h"
#include "tools/sound/recipes/Recipes.h"

namespace sound {

using namespace notes;

namespace {

// A line bomb's beam: a resonant saw sweeping up with rushing air.
std::vector<Layer> lineSweep(double at, double from, double to, double gain) {
    return {{.source = Source::Tone,
             .wave = Wave::Saw,
             .at = at,
             .length = 0.35,
             .freq = from,
             .freqEnd = to,
             .glide = 0.5,
             .env = {0.005, 0.15, 0.2, 0.1},
             .filter = FilterKind::Bandpass,
             .cutoff = from * 2,
             .cutoffEnd = to * 2,
             .q = 3.0,
             .gain = gain},
            whoosh(800, 6000, at, 0.4, gain * 0.7)};
}

// An explosion: a falling sine kick, a darkening blast and debris.
std::vector<Layer> blast(double at, double size) {
    // Small speakers drop the deep kick, so the blast's body lives in the mid-range noise.
    return {thump(180 - 30 * size, 45 - 8 * size, at, 0.35 + 0.3 * size, 0.45),
            burst(FilterKind::Lowpass, 3000 + 800 * size, 300 - 80 * size, at, 0.4 + 0.45 * size, 1.5),
            {.source = Source::Noise,
             .at = at,
             .length = 0.25 + 0.2 * size,
             .env = {0.001, 0.08, 0, 0.1},
             .filter = FilterKind::Bandpass,
             .cutoff = 900,
             .cutoffEnd = 400,
             .q = 0.9,
             .gain = 1.3},
            crackle(1200, 60 + 30 * size, at + 0.01, 0.3 + 0.3 * size, 0.45)};
}

}  // namespace

Recipe bombOneLine(int) {
    std::vector<Layer> layers = lineSweep(0, 180, 2400, 1.0);
    layers.push_back(thump(120, 60, 0, 0.15, 0.5));
    return {.layers = layers, .reverb = 0.12, .room = 0.4};
}

// Three lanes at once: three sweeps fanned out in time and pitch over a boom.
Recipe bombThreeLine(int) {
    std::vector<Layer> layers;
    append(layers, lineSweep(0, 160, 2000, 0.8));
    append(layers, lineSweep(0.06, 220, 2800, 0.7));
    append(layers, lineSweep(0.12, 300, 3600, 0.6));
    append(layers, blast(0, 0.3));
    return {.layers = layers, .drive = 0.2, .reverb = 0.18, .room = 0.45};
}

// The 3 x 3 bomb: a round, weighty thump.
Recipe bombNineTile(int) {
    return {.layers = blast(0, 0.5), .drive = 0.4, .reverb = 0.18, .room = 0.45};
}

// The 5 x 5 blast: deeper, longer, with a second shock.
Recipe bombTwentyFiveTile(int) {
    std::vector<Layer> layers = blast(0, 1.0);
    layers.push_back(thump(90, 32, 0.08, 0.6, 0.35));
    return {.layers = layers, .drive = 0.5, .reverb = 0.28, .room = 0.65};
}

// The colour bomb goes off: an electric spread, buzzing outward with sparks.
Recipe bombColourSpread(int) {
    return {.layers = {{.source = Source::Tone,
                        .wave = Wave::Saw,
                        .length = 0.75,
                        .freq = 200,
                        .freqEnd = 1200,
                        .glide = 0.7,
                        .env = {0.03, 0.3, 0.3, 0.2},
                        .filter = FilterKind::Lowpass,
                        .cutoff = 800,
                        .cutoffEnd = 5000,
                        .q = 2.0,
                        .vibratoHz = 25,
                        .vibratoDepth = 2.0,
                        .gain = 0.7},
                       crackle(2500, 200, 0, 0.7, 0.6),
                       {.source = Source::Fm,
                        .length = 0.7,
                        .freq = 1600,
                        .env = {0.05, 0.3, 0, 0.2},
                        .ratio = 1.5,
                        .index = 2.0,
                        .vibratoHz = 9,
                        .vibratoDepth = 0.3,
                        .gain = 0.35},
                       sparkle(C7, 1.0, 30, 0.1, 0.6, 0.3)},
            .reverb = 0.2,
            .room = 0.45};
}

// Each jewel the beam reaches: a short zap-pop, one of many in a row.
Recipe bombColourBomb(int) {
    return {.layers = {{.source = Source::Tone,
                        .wave = Wave::Square,
                        .length = 0.12,
                        .freq = 1800,
                        .freqEnd = 400,
                        .glide = 0.4,
                        .env = {0.001, 0.04, 0, 0.03},
                        .filter = FilterKind::Lowpass,
                        .cutoff = 4000,
                        .q = 0.8},
                       burst(FilterKind::Bandpass, 2500, 2500, 0, 0.05, 0.6)},
            .trimDb = -2};
}

// The recolour bomb bursts: a paint splat and blobs gliding out.
Recipe bombRecolourSpread(int) {
    std::vector<Layer> layers{{.source = Source::Noise,
                               .length = 0.25,
                               .env = {0.002, 0.06, 0, 0.08},
                               .filter = FilterKind::Bandpass,
                               .cutoff = 800,
                               .cutoffEnd = 300,
                               .q = 1.2},
                              thump(180, 80, 0, 0.15, 0.6)};
    const double starts[] = {0.03, 0.09, 0.14, 0.2, 0.27};
    double base = 420;
    for (double t : starts) {
        layers.push_back(blip(base, base * 2.5, t, 0.12, Wave::Sine, 0.45));
        base *= 1.15;
    }
    layers.push_back(whoosh(600, 3000, 0, 0.4, 0.3));
    return {.layers = layers, .reverb = 0.15, .room = 0.4};
}

// Each jewel repainted: a tiny wet bloop.
Recipe bombRecolourBomb(int) {
    return {.layers = {blip(400, 1000, 0, 0.1, Wave::Sine),
                       burst(FilterKind::Bandpass, 1500, 1500, 0, 0.02, 0.25)},
            .trimDb = -2};
}

// Two colour bombs swapped: a 1.6 s riser of air and climbing tones, tightening to the blast.
Recipe bombFullScreenBegin(int) {
    std::vector<Layer> layers{{.source = Source::Noise,
                               .length = 1.65,
                               .env = {1.45, 0, 1, 0.12},
                               .filter = FilterKind::Bandpass,
                               .cutoff = 300,
                               .cutoffEnd = 6000,
                               .q = 1.4,
                               .gain = 0.8},
                              {.source = Source::Tone,
                               .wave = Wave::Saw,
                               .length = 1.65,
                               .freq = 110,
                               .freqEnd = 880,
                               .glide = 1.6,
                               .env = {1.2, 0, 1, 0.1},
                               .filter = FilterKind::Lowpass,
                               .cutoff = 500,
                               .cutoffEnd = 5000,
                               .q = 2.5,
                               .vibratoHz = 6,
                               .vibratoDepth = 0.3,
                               .gain = 0.5},
                              {.source = Source::Tone,
                               .wave = Wave::Saw,
                               .length = 1.65,
                               .freq = 165,
                               .freqEnd = 1320,
                               .glide = 1.6,
                               .env = {1.2, 0, 1, 0.1},
                               .filter = FilterKind::Lowpass,
                               .cutoff = 500,
                               .cutoffEnd = 5000,
                               .q = 2.5,
                               .vibratoHz = 7,
                               .vibratoDepth = 0.3,
                               .gain = 0.35},
                              sparkle(C6, 2.0, 25, 0.6, 1.0, 0.25)};
    return {.layers = layers, .reverb = 0.15, .room = 0.4};
}

// Each boom of the full-board blast; several overlap, so it is short and punchy.
Recipe bombFullScreenBomb(int) {
    return {.layers = blast(0, 0.4), .drive = 0.45, .reverb = 0.15, .room = 0.4, .trimDb = -1};
}

// Flying bombs take off: an upward rush.
Recipe bombFlyingStart(int) {
    return {.layers = {whoosh(400, 3000, 0, 0.4, 0.9), blip(300, 900, 0.02, 0.3, Wave::Triangle, 0.3)},
            .reverb = 0.1,
            .room = 0.35};
}

// A flying cloud bomb bursts on its target: a soft puff with a low knock.
Recipe bombFlyingBomb(int) {
    return {.layers = {burst(FilterKind::Lowpass, 2200, 500, 0, 0.3, 1.0),
                       thump(100, 55, 0, 0.2, 0.35),
                       {.source = Source::Noise,
                        .length = 0.35,
                        .env = {0.015, 0.1, 0, 0.12},
                        .filter = FilterKind::Bandpass,
                        .cutoff = 600,
                        .q = 1.0,
                        .gain = 0.5}},
            .drive = 0.2,
            .reverb = 0.15,
            .room = 0.4};
}

}  // namespace sound
