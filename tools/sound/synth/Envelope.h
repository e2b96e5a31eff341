#pragma once

namespace sound {

// Amplitude over a note of fixed length: a smooth attack, an exponential fall towards the sustain
// level, and a release that reaches exactly zero at the end, so no note ends in a click.
struct Envelope {
    double attack = 0.003;  // s
    double decay = 0.0;     // time constant of the fall in s; 0 holds full level
    double sustain = 0.0;   // level the fall tends to
    double release = 0.02;  // s before the end

    double at(double t, double length) const;
};

}  // namespace sound
