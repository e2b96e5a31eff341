#pragma once

#include "tools/sound/synth/Rng.h"

#include <vector>

namespace sound {

// A plucked string (Karplus-Strong): a burst of noise circulating in a tuned, damped delay line.
// The fractional delay is read with linear interpolation so high notes stay in tune.
class Pluck {
  public:
    // decaySeconds: time for the string to fall by 60 dB; brightness in [0, 1] colours the pluck.
    Pluck(double frequency, double decaySeconds, double brightness, Rng& rng);

    double next();

  private:
    std::vector<double> line;
    std::size_t write = 0;
    double delay;
    double loss;
    double last = 0.0;
};

}  // namespace sound
