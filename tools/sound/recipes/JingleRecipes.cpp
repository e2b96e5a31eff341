#include "tools/sound/recipes/Motifs.h"
#include "tools/sound/recipes/Recipes.h"
#include "tools/sound/synth/Audio.h"

#include <algorithm>
#include <array>

namespace sound {

using namespace notes;

namespace {

using Instrument = Layer (*)(double, double, double, double);

// A level intro: a short melody on its lead, a held chord under the last note, and the colour of
// the level's element on top.
struct IntroTheme {
    Instrument lead;
    std::vector<double> melody;
    double step;
    Instrument bed;
    std::vector<double> chord;
    std::vector<Layer> colour;
};

std::vector<Layer> bubbles(double at) {
    std::vector<Layer> out;
    double base = 500;
    for (int i = 0; i < 6; ++i, base *= 1.1)
        out.push_back(blip(base, base * 2.2, at + 0.09 * i, 0.06, Wave::Sine, 0.35));
    return out;
}

const std::array<IntroTheme, 9>& introThemes() {
    static const std::array<IntroTheme, 9> themes{{
        // 1: potion water, flowing harp and bubbles
        {pluck, {A5, D6, Fs6, A6, Fs6, D7}, 0.1, pad, {D5, Fs5, A5}, bubbles(0.1)},
        // 2: treasure, bells glinting
        {bell, {C6, E6, G6, E6, C7}, 0.12, chime, {C5, E5, G5, C6}, {sparkle(C7, 1.0, 30, 0.45, 0.9, 0.3)}},
        // 3: crowns to the finish line, a little march call
        {brass, {G4, C5, C5, E5, G5}, 0.13, brass, {C4, E4, G4, C5}, {thump(120, 60, 0, 0.15, 0.5)}},
        // 4: fire, warm and urgent
        {brass, {A4, C5, E5, A5, G5, A5}, 0.1, pad, {A3, E4, A4, C5}, {crackle(2000, 40, 0.3, 1.0, 0.4)}},
        // 5: magitek crowns, a machine-like arpeggio
        {glass,
         {E5, B5, E6, G6, B6, E7},
         0.08,
         pad,
         {E4, B4, E5, G5},
         {blip(1800, 400, 0.55, 0.15, Wave::Square, 0.2)}},
        // 6: aura, a glowing swell
        {chime, {C6, G6, E6, B6}, 0.16, pad, {C5, E5, G5, B5}, {sparkle(G6, 1.5, 25, 0.2, 1.2, 0.3)}},
        // 7: lightning, a zapping run and a distant rumble
        {glass,
         {D5, A5, D6, F6, A6},
         0.09,
         pad,
         {D4, A4, D5, F5},
         {crackle(2500, 80, 0.1, 0.6, 0.35), burst(FilterKind::Lowpass, 250, 120, 0.5, 0.9, 0.5)}},
        // 8: jewel collecting, crystalline chimes
        {glass,
         {E6, Gs6, B6, E7, B6, E7},
         0.09,
         chime,
         {E5, Gs5, B5, E6},
         {sparkle(E7, 0.8, 40, 0.3, 0.8, 0.3)}},
        // 9: medals, a bright fanfare of bells
        {bell, {G5, C6, E6, G6}, 0.12, brass, {C4, G4, C5, E5}, {sparkle(G6, 1.0, 25, 0.4, 0.9, 0.25)}},
    }};
    return themes;
}

}  // namespace

Recipe levelIntro(int kind) {
    const IntroTheme& theme = introThemes()[static_cast<std::size_t>(std::clamp(kind, 1, 9) - 1)];
    std::vector<Layer> layers;
    double t = 0.0;
    for (std::size_t i = 0; i < theme.melody.size(); ++i, t += theme.step) {
        const bool last = i + 1 == theme.melody.size();
        layers.push_back(theme.lead(theme.melody[i], t, last ? 1.1 : theme.step * 2.5, last ? 0.9 : 0.7));
    }
    const double landing = t - theme.step;
    for (std::size_t i = 0; i < theme.chord.size(); ++i)
        layers.push_back(theme.bed(theme.chord[i], landing + 0.015 * i, 1.0, 0.35));
    append(layers, theme.colour);
    return {.layers = layers, .reverb = 0.28, .room = 0.55};
}

// The objective reached: a bright fanfare, "ta-ta-ta-taaa", with bells and a major chord.
Recipe victory(int) {
    std::vector<Layer> layers{brass(G4, 0, 0.14, 0.8),   brass(G4, 0.15, 0.14, 0.8),
                              brass(G4, 0.3, 0.14, 0.8), brass(C5, 0.45, 1.3, 1.0),
                              brass(E5, 0.45, 1.3, 0.7), brass(G5, 0.45, 1.3, 0.6)};
    append(layers, arpeggio(bell, {C6, E6, G6, C7}, 0.45, 0.07, 1.0, 0.45));
    layers.push_back(pad(C4, 0.45, 1.4, 0.4));
    layers.push_back(sparkle(C7, 1.2, 35, 0.5, 1.2, 0.3));
    layers.push_back(thump(110, 55, 0.45, 0.3, 0.6));
    return {.layers = layers, .reverb = 0.3, .room = 0.6};
}

// The quit banner or the out-of-moves offer: three notes sinking chromatically.
Recipe loseObjective(int) {
    std::vector<Layer> layers;
    const double melody[] = {E5, Eb5, D5};
    for (int i = 0; i < 3; ++i)
        layers.push_back({.source = Source::Tone,
                          .wave = Wave::Triangle,
                          .at = 0.2 * i,
                          .length = i == 2 ? 0.8 : 0.22,
                          .freq = midiHz(melody[i]),
                          .env = {0.01, 0.3, 0.3, 0.15},
                          .filter = FilterKind::Lowpass,
                          .cutoff = 2000,
                          .q = 0.7,
                          .vibratoHz = 5,
                          .vibratoDepth = i == 2 ? 0.2 : 0.0});
    layers.push_back(pad(G3, 0.4, 0.8, 0.5));
    layers.push_back(thump(110, 60, 0.4, 0.3, 0.4));
    return {.layers = layers, .reverb = 0.25, .room = 0.5};
}

// The level lost: a sad, drooping horn, "wah wah wah waaah".
Recipe loseGame(int) {
    std::vector<Layer> layers;
    const double melody[] = {G4, Fs4, F4, E4};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        Layer horn = brass(melody[i], 0.36 * i, last ? 0.95 : 0.34, 0.9);
        horn.freqEnd = horn.freq * (last ? 0.94 : 0.97);
        horn.vibratoDepth = last ? 0.35 : 0.05;
        if (last) horn.cutoffEnd = horn.freq * 1.2;  // the last note closes as it dies: "waaah"
        layers.push_back(horn);
    }
    layers.push_back(pad(C4, 1.08, 1.0, 0.35));
    return {.layers = layers, .reverb = 0.25, .room = 0.5};
}

// Each bonus step after a win; it can repeat every 50 ms, so it is a single tiny pip.
Recipe endOfLevelBonus(int) {
    return {.layers = {glass(A6, 0, 0.07, 1.0), blip(1760, 1760, 0, 0.05, Wave::Sine, 0.5)}, .trimDb = -3};
}

// Stars lighting on the won dialog: each a bell chime a third higher, the last with a full chord.
Recipe endOfLevelStar(int star) {
    const double root[] = {C6, E6, G6};
    const double note = root[std::clamp(star, 1, 3) - 1];
    std::vector<Layer> layers{bell(note, 0, 0.75, 1.0), chime(note + 12, 0.01, 0.6, 0.4),
                              sparkle(note + 12, 1.0, 30, 0.02, 0.5, 0.3)};
    if (star >= 3) append(layers, arpeggio(chime, {C6, E6, G6, C7}, 0.05, 0.03, 0.9, 0.4));
    return {.layers = layers, .reverb = 0.25, .room = 0.5};
}

// A new level reached on the map: a burst of glitter and a rising chime.
Recipe newLevel(int) {
    std::vector<Layer> layers{whoosh(600, 5000, 0, 0.3, 0.5), sparkle(G6, 1.5, 45, 0.05, 0.7, 0.35)};
    append(layers, arpeggio(bell, {G5, D6, G6}, 0.1, 0.08, 0.6, 0.7));
    return {.layers = layers, .reverb = 0.28, .room = 0.5};
}

}  // namespace sound
