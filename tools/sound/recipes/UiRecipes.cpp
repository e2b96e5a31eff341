#include "tools/sound/recipes/Motifs.h"
#include "tools/sound/recipes/Recipes.h"

namespace sound {

using namespace notes;

// The generic tap: a soft round pop, quiet because it is heard all the time.
Recipe selectButton(int) {
    return {.layers = {blip(1500, 700, 0, 0.06, Wave::Sine),
                       burst(FilterKind::Highpass, 3500, 3500, 0, 0.012, 0.25)},
            .trimDb = -3};
}

// A jewel picked up: a small glassy tink.
Recipe selectOre(int) {
    return {
        .layers = {glass(C7, 0, 0.16), chime(C6, 0, 0.12, 0.4)}, .reverb = 0.1, .room = 0.3, .trimDb = -2};
}

// The hammer taken in hand: a metal ring over a short rising swish.
Recipe selectHammer(int) {
    return {.layers = {whoosh(500, 3000, 0, 0.22, 0.6),
                       {.source = Source::Fm,
                        .at = 0.12,
                        .length = 0.4,
                        .freq = 1180,
                        .env = {0.001, 0.12, 0, 0.12},
                        .ratio = 1.41,
                        .index = 3.0,
                        .indexDecay = 0.08,
                        .gain = 0.7},
                       chime(G6, 0.13, 0.3, 0.3)},
            .reverb = 0.12,
            .room = 0.3};
}

// A menu dialog rises: an upward air stroke and two rising soft notes.
Recipe dialogIn(int) {
    Layer air = whoosh(250, 3200, 0, 0.3, 0.8);
    air.q = 2.5;  // narrow, so the stroke is heard to climb
    std::vector<Layer> layers{air};
    append(layers, arpeggio(chime, {D6, A6}, 0.12, 0.08, 0.28, 0.4));
    return {.layers = layers, .reverb = 0.12, .room = 0.35};
}

// It slides away: the same stroke falling, notes stepping down.
Recipe dialogOut(int) {
    std::vector<Layer> layers{{.source = Source::Noise,
                               .length = 0.26,
                               .env = {0.02, 0.1, 0, 0.1},
                               .filter = FilterKind::Bandpass,
                               .cutoff = 3500,
                               .cutoffEnd = 450,
                               .q = 1.6}};
    append(layers, arpeggio(chime, {D6, G5}, 0.03, 0.07, 0.25, 0.4));
    return {.layers = layers, .reverb = 0.1, .room = 0.35};
}

// In-level banners: woodier plucks, so they differ from the menu's dialogs.
Recipe ingameDialogIn(int) {
    std::vector<Layer> layers{whoosh(350, 2800, 0, 0.26, 0.7)};
    append(layers, arpeggio(pluck, {C5, G5, C6}, 0.1, 0.05, 0.35, 0.6));
    return {.layers = layers, .reverb = 0.12, .room = 0.4};
}

Recipe ingameDialogOut(int) {
    std::vector<Layer> layers{{.source = Source::Noise,
                               .length = 0.24,
                               .env = {0.02, 0.09, 0, 0.1},
                               .filter = FilterKind::Bandpass,
                               .cutoff = 2800,
                               .cutoffEnd = 350,
                               .q = 1.6}};
    append(layers, arpeggio(pluck, {C6, G5, C5}, 0.03, 0.05, 0.3, 0.55));
    return {.layers = layers, .reverb = 0.1, .room = 0.4};
}

// The option panel opening or closing: two quick wooden ticks.
Recipe optionTab(int) {
    return {.layers = {blip(950, 820, 0, 0.045, Wave::Sine), blip(1250, 1100, 0.055, 0.045, Wave::Sine),
                       burst(FilterKind::Bandpass, 2600, 2600, 0, 0.01, 0.3),
                       burst(FilterKind::Bandpass, 3000, 3000, 0.055, 0.01, 0.3)},
            .trimDb = -2};
}

// Leaving: two notes falling to rest.
Recipe exitButton(int) {
    std::vector<Layer> layers = arpeggio(chime, {E6, A5}, 0, 0.09, 0.32, 0.8);
    layers.push_back(whoosh(2400, 500, 0, 0.2, 0.3));
    return {.layers = layers, .reverb = 0.15, .room = 0.4};
}

// Trying again: a hopeful run upward ending on a bell.
Recipe retryButton(int) {
    std::vector<Layer> layers = arpeggio(pluck, {C5, E5, G5}, 0, 0.06, 0.3, 0.7);
    layers.push_back(bell(C6, 0.18, 0.45, 0.6));
    layers.push_back(whoosh(500, 3000, 0, 0.22, 0.35));
    return {.layers = layers, .reverb = 0.18, .room = 0.4};
}

// The board reshuffling: a clatter of pieces in a swirl of air.
Recipe shuffling(int) {
    return {.layers = {{.source = Source::Grains,
                        .length = 0.95,
                        .env = {0.08, 0, 1, 0.3},
                        .filter = FilterKind::Bandpass,
                        .cutoff = 2200,
                        .q = 1.2,
                        .density = 45,
                        .grainLength = 0.006},
                       sparkle(F6, 1.0, 16, 0.05, 0.9, 0.35),
                       whoosh(500, 2500, 0, 0.5, 0.5),
                       whoosh(2500, 600, 0.45, 0.5, 0.5)},
            .reverb = 0.12,
            .room = 0.4};
}

}  // namespace sound
