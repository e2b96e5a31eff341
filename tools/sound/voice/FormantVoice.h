#pragma once

#include "tools/sound/synth/Rng.h"

#include <string_view>
#include <vector>

namespace sound {

// A small formant speech synthesiser for the spoken praise words and the title. A glottal pulse
// train (or noise, for breath) passes a cascade of resonances whose frequencies glide between
// phoneme targets; hiss and bursts of consonants come through their own band filters.
//
// Text is ARPAbet-like phonemes separated by spaces, a vowel marked with ' carries the stress:
// "F AE N T AE' S T IH K".
class FormantVoice {
  public:
    static std::vector<float> speak(std::string_view text, double pitch, Rng& rng);

    // Whether every phoneme of the text is known (tests check the catalogue's words with it).
    static bool knows(std::string_view text);
};

}  // namespace sound
