#pragma once

namespace bm {

// Told after every change of hammers.
class HammerListener {
  public:
    virtual ~HammerListener() = default;
    virtual void updateHammer(int hammers) = 0;
};

}  // namespace bm
