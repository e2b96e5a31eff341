#pragma once

namespace sound {

// A two-pole resonance of unit gain at 0 Hz, as formant synthesisers chain them to shape a voice.
class Resonator {
  public:
    void set(double frequency, double bandwidth);
    double process(double x);

  private:
    double a = 1.0, b = 0.0, c = 0.0;
    double y1 = 0.0, y2 = 0.0;
};

}  // namespace sound
