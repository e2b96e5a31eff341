#pragma once

#include <vector>

namespace sound {

// A feedback delay whose repeats grow darker, like an echo off a far wall.
class Echo {
  public:
    Echo(double seconds, double feedback, double tone = 0.3);

    double process(double x);  // the repeats only

  private:
    std::vector<double> buffer;
    std::size_t index = 0;
    double feedback;
    double tone;
    double store = 0.0;
};

}  // namespace sound
