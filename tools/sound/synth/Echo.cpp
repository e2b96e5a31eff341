/*
 * Reads the oldest sample from a ring buffer, smooths it and feeds it back with the input, so
 * repeats grow duller and quieter. The buffer holds at least one sample.
 */
#include "tools/sound/synth/Echo.h"

#include "tools/sound/synth/Audio.h"

#include <algorithm>

namespace sound {

Echo::Echo(double seconds, double feedback, double tone)
    : buffer(std::max<std::size_t>(1, toFrames(seconds)), 0.0),
      feedback(std::clamp(feedback, 0.0, 0.95)),
      tone(std::clamp(tone, 0.0, 0.95)) {}

double Echo::process(double x) {
    const double delayed = buffer[index];
    store = delayed * (1.0 - tone) + store * tone;
    buffer[index] = x + store * feedback;
    index = (index + 1) % buffer.size();
    return delayed;
}

}  // namespace sound
