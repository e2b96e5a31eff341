#pragma once

#include <cstddef>
#include <vector>

namespace sound {

// Every sound is rendered and encoded at this rate.
inline constexpr int kSampleRate = 44100;

// Interleaved float samples in [-1, 1]: one channel for effects, two for music.
struct Audio {
    int channels = 1;
    std::vector<float> samples;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

inline std::size_t toFrames(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double midiHz(double note);

}  // namespace sound
