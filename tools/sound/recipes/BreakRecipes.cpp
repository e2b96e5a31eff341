/*
 * Builds the sound descriptions for covers and blockers breaking and for the hammer's swing and
 * impact. Each function returns a Recipe by value: a list of layers, some written out field by
 * field and some made by shared helpers such as burst and thump, plus settings for the whole mix.
 * No state is shared and the int argument is ignored, so a recipe comes out the same on each call
 * and the functions can run in any order. Fields left out keep their defaults, and C++ requires
 * the named ones to follow declaration order, so a new field must be slotted in at its place.
 */
#include "tools/sound/recipes/Motifs.h"
#include "tools/sound/recipes/Recipes.h"

namespace sound {

using namespace notes;

// A lock shattering: a clank of iron, a snap, and the links rattling away.
Recipe breakLock(int) {
    // The ratios 1.41 and 2.7 are not whole numbers, so the FM partials miss the harmonic series
    // and read as metal, not as a note. The short indexDecay dulls each clank soon after its hit.
    // Starts are staggered: clank and snap at 0, second clank at 0.02, rattle from 0.03 to 0.28.
    return {.layers = {{.source = Source::Fm,
                        .length = 0.35,
                        .freq = 1100,
                        .env = {0.001, 0.08, 0, 0.1},
                        .ratio = 1.41,
                        .index = 4.0,
                        .indexDecay = 0.05},
                       {.source = Source::Fm,
                        .at = 0.02,
                        .length = 0.3,
                        .freq = 1830,
                        .env = {0.001, 0.06, 0, 0.1},
                        .ratio = 2.7,
                        .index = 2.0,
                        .indexDecay = 0.04,
                        .gain = 0.5},
                       burst(FilterKind::Highpass, 4000, 4000, 0, 0.04, 0.6),
                       {.source = Source::Grains,
                        .at = 0.03,
                        .length = 0.25,
                        .env = {0.005, 0.1, 0, 0.08},
                        .filter = FilterKind::Bandpass,
                        .cutoff = 5000,
                        .q = 1.5,
                        .density = 70,
                        .grainLength = 0.003,
                        .gain = 0.7}},
            .reverb = 0.12,
            .room = 0.3};
}

// A rock shell cracking: a stony crunch with gravel and a low knock.
Recipe breakRock(int) {
    // The burst's lowpass slides from 2600 to 700, so the crunch darkens as it fades. The gravel
    // is denser than the grit in breakCoal, 130 against 90, with slightly shorter grains.
    return {.layers = {burst(FilterKind::Lowpass, 2600, 700, 0, 0.25, 1.0),
                       {.source = Source::Grains,
                        .length = 0.3,
                        .env = {0.002, 0.1, 0, 0.08},
                        .filter = FilterKind::Bandpass,
                        .cutoff = 1200,
                        .q = 1.0,
                        .density = 130,
                        .grainLength = 0.005},
                       thump(150, 60, 0, 0.15, 0.4)},
            .drive = 0.2,
            .reverb = 0.08,
            .room = 0.3};
}

// A magitek cover breaking: an electronic bleep falling, glassy shards, a spark.
Recipe breakMagitek(int) {
    // The square drops two octaves, 1200 to 300. The FM layer's ratio of 1.5 puts its modulator at
    // 600 * 1.5 = 900 Hz, so its partials fall on multiples of 300, in tune with where the bleep
    // lands.
    return {.layers = {{.source = Source::Tone,
                        .wave = Wave::Square,
                        .length = 0.25,
                        .freq = 1200,
                        .freqEnd = 300,
                        .glide = 0.5,
                        .env = {0.002, 0.1, 0, 0.06},
                        .filter = FilterKind::Lowpass,
                        .cutoff = 3000,
                        .q = 1.5,
                        .gain = 0.6},
                       {.source = Source::Fm,
                        .length = 0.3,
                        .freq = 600,
                        .env = {0.001, 0.08, 0, 0.08},
                        .ratio = 1.5,
                        .index = 3.0,
                        .indexDecay = 0.05,
                        .gain = 0.6},
                       sparkle(D7, 1.0, 40, 0.02, 0.35, 0.35),
                       burst(FilterKind::Bandpass, 3000, 3000, 0, 0.05, 0.5)},
            .reverb = 0.15,
            .room = 0.35};
}

// A crystal shattering: a shower of high shards and a bright hiss.
Recipe breakCrystal(int) {
    // Equal cutoffs hold the hiss's filter still. The shards run 0.45 s, well past the 0.08 s
    // hiss, and the quieter glass note adds one steady pitch among them.
    return {.layers = {{.source = Source::Tinks,
                        .length = 0.45,
                        .freq = 2500,
                        .env = {0.001, 0.2, 0, 0.1},
                        .density = 120,
                        .grainLength = 0.04,
                        .spread = 1.3},
                       burst(FilterKind::Highpass, 5000, 5000, 0, 0.08, 0.4),
                       glass(G7, 0, 0.3, 0.5)},
            .reverb = 0.2,
            .room = 0.4};
}

// Coal smashed: a dull thud crumbling into grit.
Recipe breakCoal(int) {
    // The mid-range burst at gain 1.2 carries the thud, while the low thump only supports it at
    // 0.25.
    return {.layers = {thump(130, 60, 0, 0.15, 0.25),
                       burst(FilterKind::Bandpass, 1000, 450, 0, 0.2, 1.2),
                       {.source = Source::Grains,
                        .at = 0.01,
                        .length = 0.25,
                        .env = {0.002, 0.1, 0, 0.08},
                        .filter = FilterKind::Bandpass,
                        .cutoff = 1100,
                        .q = 0.8,
                        .density = 90,
                        .grainLength = 0.006,
                        .gain = 0.8}},
            .drive = 0.25,
            .reverb = 0.08,
            .room = 0.3};
}

// The hammer swinging: a rising, passing swish.
Recipe hammerStart(int) {
    // The first layer swells for 0.3 s while its filter climbs to 1600. The second enters at 0.25
    // and sweeps from 1600 down to 900, which gives the sense of something passing.
    return {.layers = {{.source = Source::Noise,
                        .length = 0.5,
                        .env = {0.3, 0, 1, 0.15},
                        .filter = FilterKind::Bandpass,
                        .cutoff = 350,
                        .cutoffEnd = 1600,
                        .q = 2.0},
                       {.source = Source::Noise,
                        .at = 0.25,
                        .length = 0.2,
                        .env = {0.08, 0, 1, 0.1},
                        .filter = FilterKind::Bandpass,
                        .cutoff = 1600,
                        .cutoffEnd = 900,
                        .q = 2.0,
                        .gain = 0.6}},
            .trimDb = -2};
}

// The hammer lands: a heavy smash, a crack, and the head ringing.
Recipe hammerGoOff(int) {
    // Thump, smash and crack all start at 0 so they fuse into one hit. The inharmonic FM ring
    // lasts 0.7 s, twice the thump, and stays audible after it at low gain.
    return {.layers = {thump(160, 45, 0, 0.35, 0.55),
                       burst(FilterKind::Lowpass, 2500, 500, 0, 0.3, 1.2),
                       burst(FilterKind::Highpass, 3000, 3000, 0, 0.04, 0.5),
                       {.source = Source::Fm,
                        .length = 0.7,
                        .freq = 700,
                        .env = {0.001, 0.2, 0, 0.25},
                        .ratio = 1.41,
                        .index = 3.0,
                        .indexDecay = 0.15,
                        .gain = 0.35}},
            .drive = 0.35,
            .reverb = 0.2,
            .room = 0.45};
}

}  // namespace sound
