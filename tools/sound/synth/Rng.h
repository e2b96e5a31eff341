#pragma once

#include <cstdint>
#include <string_view>

namespace sound {

// Our own noise source: splitmix64, so every effect sounds the same on every machine and run.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state(seed) {}

    // A fixed seed derived from a name (FNV-1a), so each effect has its own stream.
    static std::uint64_t seedOf(std::string_view name, std::uint64_t salt = 0);

    std::uint64_t next();
    double uniform();                                   // [0, 1)
    double bipolar() { return uniform() * 2.0 - 1.0; }  // [-1, 1)
    double range(double low, double high) { return low + (high - low) * uniform(); }

  private:
    std::uint64_t state;
};

}  // namespace sound
