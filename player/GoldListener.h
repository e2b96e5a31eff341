#pragma once

namespace bm {

// Told after every change of gold.
class GoldListener {
  public:
    virtual ~GoldListener() = default;
    virtual void updateGold(int gold) = 0;
};

}  // namespace bm
