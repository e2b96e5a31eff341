#pragma once

#include <string_view>
#include <vector>

namespace sound {

enum class Instrument { Harp, Celesta, Bell, Flute, Pad, Bass, PluckBass, Marimba, Kick, Snare, Hat, Shaker };

// One note of a song, placed in beats; pitch is a MIDI number (ignored by drums).
struct Note {
    double beat;
    double beats;
    double pitch;
    double velocity;
    Instrument instrument;
};

// A looping piece: tempo, length in bars of four beats, and its notes. Notes that ring past the last
// bar sound again over the start, so the loop is seamless.
struct Score {
    double bpm = 100.0;
    int bars = 0;
    std::vector<Note> notes;

    double beatSeconds() const { return 60.0 / bpm; }
    double seconds() const { return bars * 4 * beatSeconds(); }
};

}  // namespace sound
