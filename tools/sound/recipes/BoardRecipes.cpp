#include "tools/sound/recipes/Motifs.h"
#include "tools/sound/recipes/Recipes.h"

namespace sound {

using namespace notes;

namespace {

// The same layer growing to its end instead of dying away.
Layer swelling(Layer layer) {
    layer.env = {layer.length * 0.7, 0.0, 1.0, 0.05};
    return layer;
}

}  // namespace

// A swap that matches nothing: a dull falling bonk. Two play at once, so it sits a little low.
Recipe matchNone(int) {
    return {.layers = {{.source = Source::Tone,
                        .wave = Wave::Square,
                        .length = 0.17,
                        .freq = 330,
                        .freqEnd = 220,
                        .env = {0.002, 0.05, 0, 0.04},
                        .filter = FilterKind::Lowpass,
                        .cutoff = 1300,
                        .q = 0.8},
                       thump(170, 120, 0, 0.16, 0.8)},
            .trimDb = -3};
}

// Jewels matched: a bright chime; four or more ring a rising triad with more sparkle.
Recipe matchJewels(int size) {
    std::vector<Layer> layers;
    if (size <= 3) {
        layers = {glass(C6, 0, 0.35), bell(G6, 0.03, 0.3, 0.45), sparkle(C7, 1.0, 30, 0, 0.25, 0.25)};
    } else {
        layers = arpeggio(glass, {C6, E6, G6}, 0, 0.04, 0.42);
        layers.push_back(bell(C7, 0.1, 0.4, 0.5));
        layers.push_back(sparkle(E7, 0.8, 45, 0.02, 0.4, 0.3));
        layers.push_back(whoosh(1500, 6000, 0, 0.15, 0.2));
    }
    return {.layers = layers, .reverb = 0.15, .room = 0.35};
}

// Falling pieces landing: a soft, short wooden tock.
Recipe oreDrop(int) {
    return {.layers = {blip(520, 380, 0, 0.07, Wave::Sine), blip(1040, 900, 0, 0.03, Wave::Triangle, 0.25)},
            .trimDb = -7};
}

// A goal piece arrives: a quick two-bell ding.
Recipe gotObjective(int) {
    return {
        .layers = {bell(E6, 0, 0.4, 0.8), bell(B6, 0.07, 0.35, 0.7), sparkle(E7, 0.7, 25, 0.05, 0.25, 0.25)},
        .reverb = 0.18,
        .room = 0.35,
        .trimDb = -2};
}

// A treasure box found: a rising discovery run and a glittering end.
Recipe foundTbox(int) {
    std::vector<Layer> layers = arpeggio(chime, {G5, C6, E6, G6}, 0, 0.08, 0.45, 0.8);
    layers.push_back(bell(C7, 0.32, 0.8, 0.8));
    layers.push_back(pad(C6, 0.3, 0.8, 0.2));
    layers.push_back(sparkle(C7, 1.0, 35, 0.3, 0.7, 0.3));
    return {.layers = layers, .reverb = 0.3, .room = 0.5};
}

// A medal collected: the clink of metal and a warm major chord.
Recipe medalFinish(int) {
    std::vector<Layer> layers{{.source = Source::Fm,
                               .length = 0.5,
                               .freq = 1568,
                               .env = {0.001, 0.12, 0, 0.15},
                               .ratio = 1.41,
                               .index = 2.5,
                               .indexDecay = 0.05,
                               .gain = 0.6}};
    append(layers, arpeggio(chime, {G5, B5, D6, G6}, 0.05, 0.025, 0.65, 0.55));
    layers.push_back(sparkle(G6, 1.0, 25, 0.08, 0.5, 0.25));
    return {.layers = layers, .reverb = 0.25, .room = 0.45};
}

// A crown's bubble bursts at the finish line: a pop, then a little royal call.
Recipe totemFinishLine(int) {
    std::vector<Layer> layers{blip(250, 1400, 0, 0.06, Wave::Sine, 0.9),
                              burst(FilterKind::Highpass, 2500, 5000, 0, 0.03, 0.4)};
    append(layers, arpeggio(brass, {C5, G5}, 0.06, 0.1, 0.35, 0.5));
    append(layers, arpeggio(bell, {C6, G6}, 0.06, 0.1, 0.4, 0.45));
    layers.push_back(sparkle(G6, 1.0, 25, 0.12, 0.45, 0.25));
    return {.layers = layers, .reverb = 0.25, .room = 0.45};
}

// A crown freed from its magitek cover: a magical sweep rising into a chime.
Recipe totemMagitekFinish(int) {
    return {.layers = {{.source = Source::Fm,
                        .length = 0.35,
                        .freq = 400,
                        .freqEnd = 1600,
                        .glide = 0.7,
                        .env = {0.02, 0.15, 0.3, 0.1},
                        .ratio = 1.5,
                        .index = 2.0,
                        .indexDecay = 0.2,
                        .gain = 0.6},
                       sparkle(G6, 1.2, 40, 0.05, 0.5, 0.3),
                       chime(E6, 0.22, 0.5, 0.7),
                       chime(B6, 0.25, 0.45, 0.4)},
            .reverb = 0.25,
            .room = 0.45};
}

// Aura spreading: a soft swelling glow with a shimmer on top.
Recipe auraAppear(int) {
    return {.layers = {pad(C6, 0, 0.65, 0.5), pad(E6, 0.03, 0.62, 0.4), pad(G6, 0.06, 0.6, 0.35),
                       sparkle(C7, 1.0, 20, 0.1, 0.5, 0.2)},
            .reverb = 0.3,
            .room = 0.5,
            .trimDb = -3};
}

// A generator's ward letting a piece in: a short magical whirr.
Recipe wardWorking(int) {
    return {.layers = {{.source = Source::Tone,
                        .wave = Wave::Saw,
                        .length = 0.45,
                        .freq = 220,
                        .freqEnd = 330,
                        .env = {0.05, 0.2, 0.4, 0.12},
                        .filter = FilterKind::Bandpass,
                        .cutoff = 500,
                        .cutoffEnd = 2400,
                        .q = 3.0,
                        .vibratoHz = 14,
                        .vibratoDepth = 0.5},
                       {.source = Source::Fm,
                        .at = 0.05,
                        .length = 0.35,
                        .freq = 880,
                        .freqEnd = 1320,
                        .env = {0.03, 0.15, 0, 0.1},
                        .ratio = 0.5,
                        .index = 1.0,
                        .gain = 0.3}},
            .reverb = 0.15,
            .room = 0.4,
            .trimDb = -3};
}

// The potion water rising: bubbles climbing over a swell.
Recipe waterIncrease(int) {
    std::vector<Layer> layers{{.source = Source::Noise,
                               .length = 0.75,
                               .env = {0.25, 0, 1, 0.35},
                               .filter = FilterKind::Lowpass,
                               .cutoff = 300,
                               .cutoffEnd = 1200,
                               .q = 1.0,
                               .gain = 0.5}};
    const double starts[] = {0.0, 0.08, 0.15, 0.21, 0.28, 0.34, 0.41, 0.5};
    double base = 380;
    for (double t : starts) {
        layers.push_back(blip(base, base * 2.2, t, 0.06, Wave::Sine, 0.5));
        base *= 1.12;
    }
    return {.layers = layers, .reverb = 0.15, .room = 0.35};
}

// Fire catching: an igniting roar with crackles.
Recipe fireAppear(int) {
    return {.layers = {{.source = Source::Noise,
                        .length = 0.5,
                        .env = {0.06, 0.15, 0.2, 0.15},
                        .filter = FilterKind::Bandpass,
                        .cutoff = 300,
                        .cutoffEnd = 2200,
                        .q = 0.9},
                       burst(FilterKind::Lowpass, 500, 250, 0, 0.5, 0.7),
                       crackle(2000, 60, 0.03, 0.5, 0.6)},
            .drive = 0.2,
            .reverb = 0.1,
            .room = 0.3};
}

// A fire put out: a steaming hiss and a falling fizzle.
Recipe fireDisappear(int) {
    return {.layers = {{.source = Source::Noise,
                        .length = 0.45,
                        .env = {0.01, 0.15, 0, 0.12},
                        .filter = FilterKind::Highpass,
                        .cutoff = 2500,
                        .cutoffEnd = 6000,
                        .q = 0.7},
                       blip(700, 180, 0, 0.3, Wave::Triangle, 0.35),
                       crackle(3000, 30, 0, 0.25, 0.35)},
            .reverb = 0.1,
            .room = 0.3};
}

// A lightning bolt: a sharp crack, sizzle, and a rolling rumble.
Recipe lightningStrike(int) {
    return {.layers = {burst(FilterKind::Highpass, 1500, 1500, 0, 0.06, 1.0),
                       crackle(1500, 320, 0, 0.22, 0.8),
                       {.source = Source::Noise,
                        .at = 0.01,
                        .length = 1.05,
                        .env = {0.02, 0.35, 0, 0.35},
                        .filter = FilterKind::Lowpass,
                        .cutoff = 320,
                        .cutoffEnd = 110,
                        .q = 0.9,
                        .gain = 0.9},
                       {.source = Source::Noise,
                        .at = 0.02,
                        .length = 0.8,
                        .env = {0.03, 0.25, 0, 0.3},
                        .filter = FilterKind::Bandpass,
                        .cutoff = 700,
                        .cutoffEnd = 250,
                        .q = 0.8,
                        .gain = 0.7},
                       thump(90, 38, 0, 0.4, 0.4)},
            .drive = 0.3,
            .echo = 0.3,  // the thunder rolls back off the hills
            .echoTime = 0.19,
            .echoFeedback = 0.35,
            .reverb = 0.25,
            .room = 0.6};
}

// The electric field grows: a buzzing zap up.
Recipe lightningIncrease(int) {
    return {.layers = {{.source = Source::Tone,
                        .wave = Wave::Saw,
                        .length = 0.32,
                        .freq = 300,
                        .freqEnd = 1800,
                        .glide = 0.6,
                        .env = {0.005, 0.15, 0.2, 0.08},
                        .filter = FilterKind::Bandpass,
                        .cutoff = 600,
                        .cutoffEnd = 4000,
                        .q = 2.0,
                        .vibratoHz = 32,
                        .vibratoDepth = 1.0},
                       swelling(crackle(3000, 120, 0, 0.3, 0.4))},
            .reverb = 0.12,
            .room = 0.35};
}

// The field weakens: the zap falls away.
Recipe lightningDecrease(int) {
    return {.layers = {{.source = Source::Tone,
                        .wave = Wave::Saw,
                        .length = 0.3,
                        .freq = 1600,
                        .freqEnd = 240,
                        .glide = 0.6,
                        .env = {0.003, 0.1, 0, 0.08},
                        .filter = FilterKind::Bandpass,
                        .cutoff = 3500,
                        .cutoffEnd = 500,
                        .q = 2.0,
                        .vibratoHz = 28,
                        .vibratoDepth = 1.0},
                       burst(FilterKind::Highpass, 4000, 4000, 0, 0.2, 0.35)},
            .reverb = 0.1,
            .room = 0.35};
}

}  // namespace sound
