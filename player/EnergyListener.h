#pragma once

namespace bm {

// Told about the energy and its countdown: on every frame the clock runs, and after other changes.
class EnergyListener {
  public:
    virtual ~EnergyListener() = default;
    // secondsToNext: until the next energy, -1 when energy is full.
    virtual void updateEnergy(int energy, double secondsToNext) = 0;
};

}  // namespace bm
