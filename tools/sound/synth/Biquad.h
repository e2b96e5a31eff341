#pragma once

namespace sound {

enum class FilterKind { None, Lowpass, Highpass, Bandpass, Peak, HighShelf };

// A second-order filter (the usual cookbook designs) in transposed direct form II. Coefficients may be
// set again at any time for sweeps; the state carries over, so a sweep stays smooth.
class Biquad {
  public:
    Biquad() = default;
    Biquad(FilterKind kind, double frequency, double q, double gainDb = 0.0) {
        set(kind, frequency, q, gainDb);
    }

    void set(FilterKind kind, double frequency, double q, double gainDb = 0.0);
    double process(double x);

  private:
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;
};

}  // namespace sound
