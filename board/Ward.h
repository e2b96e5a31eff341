#pragma once

#include <memory>

#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"

namespace bm {

// The marker beside a generator cell: the ward picture, centred, and the emblem of its type when the
// atlas has one. It glows once for every piece the generator makes.
class Ward : public rt::Sprite {
  public:
    static constexpr double componentScale = 0.75;
    static constexpr double componentRise = 0.02;
    // Overlapping working animations beyond this many play silently.
    static constexpr int soundingAnimations = 2;

    explicit Ward(int type);

    int wardType() const { return _wardType; }
    void playWardWorkingAnimation();
    int workingAnimationCount() const { return _workingAnimationCount; }
    const std::shared_ptr<rt::Image>& body() const { return _body; }
    const std::shared_ptr<rt::Image>& wardComponent() const { return _wardComponent; }

  private:
    int _wardType;
    std::shared_ptr<rt::Image> _body;
    std::shared_ptr<rt::Image> _wardComponent;
    int _workingAnimationCount = 0;
};

}  // namespace bm
