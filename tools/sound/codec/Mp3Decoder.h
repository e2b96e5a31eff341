#pragma once

#include "tools/sound/synth/Audio.h"

#include <cstdint>
#include <vector>

namespace sound {

// The decoded content of an MP3 stream, with the encoder's delay and padding removed when the
// stream's Info tag gives them, so the samples line up with what was encoded.
struct DecodedMp3 {
    Audio audio;
    int sampleRate = 0;
    bool gapless = false;  // delay and padding were found and removed
    int frames = 0;        // MPEG frames decoded
};

// Decodes with the decoder that ships inside libmp3lame (hip).
class Mp3Decoder {
  public:
    static DecodedMp3 decode(const std::vector<std::uint8_t>& bytes);
};

}  // namespace sound
