#pragma once

#include <utility>
#include <vector>

namespace sound {

// A small plate-like room: eight damped feedback combs in parallel, then four allpasses (the classic
// Schroeder/Moorer layout). The right channel's delays are spread a little so stereo sounds wide.
class Reverb {
  public:
    // size in [0, 1] sets the decay time; damping in [0, 1] darkens the tail.
    Reverb(double size, double damping, int spread = 0);

    double process(double x);  // the wet signal only

  private:
    struct Comb {
        std::vector<double> buffer;
        std::size_t index = 0;
        double store = 0.0;
    };
    struct Allpass {
        std::vector<double> buffer;
        std::size_t index = 0;
    };

    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
    double feedback;
    double damping;
};

}  // namespace sound
