#pragma once

namespace sound {

enum class Wave { Sine, Triangle, Saw, Square };

// A phase-accumulating oscillator whose frequency may change every sample (sweeps, vibrato, FM).
// Saw and square are band-limited with polyBLEP so high sweeps do not alias into whistles.
class Oscillator {
  public:
    explicit Oscillator(Wave wave, double phase = 0.0) : wave(wave), phase(phase) {}

    // One sample at the given frequency (Hz), then advances the phase.
    double next(double frequency);
    double currentPhase() const { return phase; }

  private:
    Wave wave;
    double phase;
};

}  // namespace sound
