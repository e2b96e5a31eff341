#pragma once

#include "tools/sound/effects/Layer.h"

#include <initializer_list>
#include <vector>

// Small building blocks the recipes share: instruments for single notes and the common gestures.
// Notes are MIDI numbers; the names below spell the ones the recipes use.
namespace sound {

namespace notes {
inline constexpr double G3 = 55, A3 = 57, C4 = 60, D4 = 62, E4 = 64, F4 = 65, Fs4 = 66, G4 = 67, A4 = 69,
                        Bb4 = 70, B4 = 71, C5 = 72, Cs5 = 73, D5 = 74, Eb5 = 75, E5 = 76, F5 = 77, Fs5 = 78,
                        G5 = 79, Gs5 = 80, A5 = 81, Bb5 = 82, B5 = 83, C6 = 84, D6 = 86, E6 = 88, F6 = 89,
                        Fs6 = 90, G6 = 91, Gs6 = 92, A6 = 93, B6 = 95, C7 = 96, D7 = 98, E7 = 100, G7 = 103;
}  // namespace notes

// Instruments: one note each.
Layer bell(double note, double at, double length, double gain = 1.0);   // bright struck metal
Layer chime(double note, double at, double length, double gain = 1.0);  // warm, rounded celesta
Layer glass(double note, double at, double length, double gain = 1.0);  // thin, high glass
Layer pluck(double note, double at, double length, double gain = 1.0);  // harp-like string
Layer brass(double note, double at, double length, double gain = 1.0);  // soft swelling horn
Layer pad(double note, double at, double length, double gain = 1.0);    // slow glowing tone

// Gestures.
Layer blip(double fromHz, double toHz, double at, double length, Wave wave = Wave::Sine, double gain = 1.0);
Layer whoosh(double fromHz, double toHz, double at, double length, double gain = 1.0);
Layer thump(double fromHz, double toHz, double at, double length, double gain = 1.0);
Layer burst(FilterKind filter, double fromHz, double toHz, double at, double length, double gain = 1.0);
Layer crackle(double cutoff, double density, double at, double length, double gain = 1.0);
Layer sparkle(double fromNote, double octaves, double density, double at, double length, double gain = 1.0);

// The same instrument on a run of notes, step seconds apart.
std::vector<Layer> arpeggio(Layer (*instrument)(double, double, double, double),
                            std::initializer_list<double> notes, double at, double step, double length,
                            double gain = 1.0);

void append(std::vector<Layer>& to, const std::vector<Layer>& more);

}  // namespace sound
