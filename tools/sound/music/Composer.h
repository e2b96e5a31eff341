#pragma once

#include "tools/sound/music/Score.h"

#include <optional>
#include <string_view>
#include <vector>

// Writing music as text. A melody is notes "E5:1.5" (name, octave, beats) and rests "r:1", with "|"
// between bars; a chord is a name such as "D", "F#m", "A/C#" or "Asus"; a rhythm is one character per
// step, "x" a hit, "o" a soft hit, "." nothing.
namespace sound {

// MIDI number of a note name such as "C#5" or "Bb4"; nothing for a malformed name.
std::optional<double> notePitch(std::string_view name);

// Chord tones: the root in octave 3, then the triad above it.
std::optional<std::vector<double>> chordTones(std::string_view name);

// Length in beats of each bar of a melody (for checking that every bar is full).
std::vector<double> barLengths(std::string_view melody);

class Composer {
  public:
    explicit Composer(Score& score) : score(score) {}

    // A melody starting at the given bar; throws std::invalid_argument on a bad note or a bar not of 4 beats.
    void melody(std::string_view text, int bar, Instrument instrument, double velocity, int transpose = 0);
    // One chord per bar from the given bar (an unknown chord throws std::invalid_argument).
    void sustained(const std::vector<std::string_view>& chords, int bar, Instrument instrument,
                   double velocity, int octave);
    void arpeggio(const std::vector<std::string_view>& chords, int bar, Instrument instrument,
                  double velocity, const std::vector<int>& pattern, double step, int octave);
    void bass(const std::vector<std::string_view>& chords, int bar, Instrument instrument, double velocity,
              const std::vector<int>& pattern, double step);
    // A rhythm repeated every bar over bars [from, to).
    void rhythm(std::string_view steps, int from, int to, Instrument instrument, double velocity);

  private:
    Score& score;
};

}  // namespace sound
