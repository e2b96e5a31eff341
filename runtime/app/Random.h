#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace rt {

// The game's one uniform random source in [0, 1). The game never seeds it: it starts from the
// operating system's entropy. Tests seed it, or script the exact values the next draws return.
class Random {
  public:
    static Random& shared();

    Random();

    // Uniform in [0, 1): the next scripted value while any are left, else the generator's next draw.
    double next();

    // Restarts the generator from a fixed seed (scripted values still come first).
    void seed(std::uint64_t seed);
    // Appends values to be returned by the next draws, in order. A value outside [0, 1) is refused.
    void script(const std::vector<double>& values);
    void clearScript() { _scripted.clear(); }
    std::size_t scriptedLeft() const { return _scripted.size(); }

  private:
    std::mt19937_64 _engine;
    std::deque<double> _scripted;
};

}  // namespace rt
