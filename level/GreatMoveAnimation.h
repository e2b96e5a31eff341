#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "shell/AnimationWithSound.h"
#include "shell/UIText.h"

namespace bm {

// The praise banner of a big combo: a burst of particles behind a plate with the word, which pops in
// frame by frame, holds and fades out, then removes and disposes itself. Placed by its centre; it takes no
// touches.
class GreatMoveAnimation : public rt::Sprite {
  public:
    static constexpr std::array<std::string_view, 7> words{
        "FANTASTIC!", "TERRIFIC!", "HISTORIC!", "MAJESTIC!", "SENSATIONAL!", "PHENOMENAL!", "LEGEND!"};
    static constexpr double particlesScale = 4;
    static constexpr double holdSeconds = 0.8;
    static constexpr double fadeSeconds = 0.6;
    // The front's pop: frames of 1/30 s and the scale (x, y) reached at the end of each step.
    struct PopStep {
        int frames;
        double scaleX, scaleY;
    };
    static constexpr std::array<PopStep, 5> popSteps{
        {{3, 0.672, 1.124}, {2, 1.16, 1.21}, {2, 0.87, 1.11}, {3, 1.06, 0.96}, {3, 1, 1}}};
    // The step whose start speaks the word.
    static constexpr std::size_t soundStep = 1;

    // `number` 0 to 6 picks the word; others are taken as 0 (logged).
    explicit GreatMoveAnimation(int number);

    void beginAnimation();

    int number() const { return _number; }
    const std::shared_ptr<AnimationWithSound>& particles() const { return _particles; }
    const std::shared_ptr<rt::Sprite>& front() const { return _front; }
    const std::shared_ptr<UIText>& label() const { return _label; }

  private:
    void pop(std::size_t step);
    void fadeOut();

    int _number;
    std::shared_ptr<AnimationWithSound> _particles;
    std::shared_ptr<rt::Sprite> _front;
    std::shared_ptr<UIText> _label;
};

}  // namespace bm
