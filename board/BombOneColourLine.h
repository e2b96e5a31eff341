#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/display/Sprite.h"

namespace rt {
class Quad;
}

namespace bm {

class AnimationWithSound;

// One beam of the colour bomb: a strip of looping pieces laid along the beam's own up direction from its
// origin, cropped by a rectangular mask to the current distance. Its parent turns it toward the victim.
class BombOneColourLine : public rt::Sprite {
  public:
    using Callback = std::function<void(BombOneColourLine&)>;

    BombOneColourLine(double requiredHeight, std::uint32_t targetColour);

    // Follows a victim that has moved: the strip stretches to the larger of its first length and `distance`,
    // the mask to `distance`.
    void updateDistance(double distance);
    // The timeline: the explosion at the far end after delay + start + wait, the hit one frame after the
    // explosion's frame 14 (when the fade over half the end duration starts), the end when the fade is over.
    void startAnimation(double delayTime, double startDuration, double waitDuration, double endDuration,
                        Callback bombCallback, Callback endAnimationCallback);
    // Takes the strip pieces off the animation clock and disposes the beam with its mask.
    void release();

    double requiredHeight() const { return _requiredHeight; }
    double distance() const { return _distance; }
    const std::vector<std::shared_ptr<AnimationWithSound>>& parts() const { return _parts; }
    const std::shared_ptr<rt::Sprite>& partLayer() const { return _partLayer; }
    const std::shared_ptr<rt::Quad>& partLayerMask() const { return _partLayerMask; }
    double delayTime() const { return _delayTime; }
    double startDuration() const { return _startDuration; }
    double waitDuration() const { return _waitDuration; }
    double endDuration() const { return _endDuration; }

    static constexpr double effectScale = 1;
    static constexpr int soundFrameId = 4;
    static constexpr int fadeFrameId = 14;

  private:
    void explode();
    void fadeAndHit();
    void setMaskLength(double length);

    double _requiredHeight;
    double _distance;
    double _stripWidth = 0;
    std::uint32_t _targetColour;
    std::vector<std::shared_ptr<AnimationWithSound>> _parts;
    std::shared_ptr<rt::Sprite> _partLayer;
    std::shared_ptr<rt::Quad> _partLayerMask;
    double _delayTime = 0;
    double _startDuration = 0;
    double _waitDuration = 0;
    double _endDuration = 0;
    Callback _bombCallback;
    Callback _endAnimationCallback;
};

}  // namespace bm
