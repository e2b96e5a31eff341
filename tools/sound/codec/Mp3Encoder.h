#pragma once

#include "tools/sound/synth/Audio.h"

#include <cstdint>
#include <vector>

namespace sound {

// Encodes to constant-bit-rate MP3 with libmp3lame. The first frame carries the encoder's Info tag
// (delay and padding, for gapless playback) and nothing else that varies: no ID3 tag, no time stamp,
// so the same samples always give the same bytes.
class Mp3Encoder {
  public:
    explicit Mp3Encoder(int kbps) : kbps(kbps) {}

    std::vector<std::uint8_t> encode(const Audio& audio) const;

    // lame fills some shared tables the first time it starts; call once before encoding on threads.
    static void warmUp();

  private:
    int kbps;
};

}  // namespace sound
