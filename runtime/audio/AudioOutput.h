#pragma once

namespace rt {

// Where playback goes. Sounds are decoded the same way for both.
enum class AudioOutput {
    // Into SDL_mixer: the audio device, or SDL's dummy driver when no device opens (heard by no one, but
    // timed as real, so music still ends).
    Device,
    // Nowhere: calls are only recorded, and music ends only through AudioEngine's advance() or
    // finishCurrentTrack(). For tests.
    Silent,
};

}  // namespace rt
