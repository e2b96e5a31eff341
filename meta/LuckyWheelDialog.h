#pragma once

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>

#include "runtime/display/Image.h"
#include "shell/ClosableDialog.h"
#include "shell/UIText.h"

namespace bm {

class LoadingScene;

// The daily free spin. The service decides the prize; the dialog turns the wheel until a sector showing
// that prize stands under the pointer. Between spins it counts down to the next free one.
//
// Angles are radians, clockwise on the screen; the wheel's angle always lies in [-pi, pi]. Velocities are
// half turns per second: the wheel turns by pi x v radians a second.
//
// Each frame (and once at construction, so the first frame is right) takes the first of: Spinning (move the
// wheel), Ended (the status stays), Waiting (the countdown), Ready (the Spin button).
class LuckyWheelDialog : public ClosableDialog {
  public:
    static constexpr double pi = std::numbers::pi;
    static constexpr double startVelocity = 0.2;
    static constexpr double topVelocity = 3;
    static constexpr double seekVelocity = 0.5;
    static constexpr double acceleration = 0.6;
    static constexpr double deceleration = 0.8;
    static constexpr double stopTolerance = 0.02 * pi;
    static constexpr double failureRotation = pi;
    static constexpr std::uint32_t spinningPointerColour = 0xD9385F;
    static constexpr std::uint32_t wonPointerColour = 0x77CF48;
    static constexpr const char* connectionLost = "Connection Lost";

    LuckyWheelDialog();

    // The spin's result from the player: (gold won, hammers won), (0, 0) for a failure. Only the first
    // result of a spin counts.
    void spinSyncCallback(int gold, int hammers);

    bool spinning() const { return _spinning; }
    bool stopping() const { return _stopping; }
    bool readyToStop() const { return _readyToStop; }
    bool endedSpinning() const { return _endedSpinning; }
    double spinningVelocity() const { return _spinningVelocity; }
    double destinationRotation() const { return _destinationRotation; }
    // -1 and -1 after a failed spin.
    int earnedGold() const { return _earnedGold; }
    int earnedHammer() const { return _earnedHammer; }

    // Null when the picture is missing (logged).
    const std::shared_ptr<rt::Image>& wheel() const { return _wheel; }
    const std::shared_ptr<rt::Image>& pointer() const { return _pointer; }
    const std::shared_ptr<UIButton>& spinButton() const { return _spinButton; }
    const std::shared_ptr<UIText>& statusText() const { return _statusText; }
    // The wheel's angle, in [-pi, pi].
    double wheelRotation() const { return _rotation; }

    // The countdown's text for the seconds left: hours, minutes and seconds, two digits each.
    static std::string countdownText(double secondsLeft);

  protected:
    void onDispose() override;

  private:
    void onTriggered(rt::Event& event) override;
    void updateFrame(double passedTime);
    // The Spin button, or else the status text.
    void showSpinButton(bool shown);
    void spin();
    void chooseDestination(int gold, int hammers);
    void beginStopping();
    void moveWheel(double passedTime);
    // Turns the wheel by the angle, wrapping it into [-pi, pi].
    void turnWheel(double radians);
    void setWheelRotation(double radians);
    void endWithPrize();
    void showStatus(const char* key);
    void removeOwnSyncScene();
    bool hasResult() const { return _earnedGold != 0 || _earnedHammer != 0; }
    bool failed() const { return _earnedGold == -1 && _earnedHammer == -1; }

    bool _spinning = false;
    bool _stopping = false;
    bool _readyToStop = false;
    bool _endedSpinning = false;
    double _spinningVelocity = 0;
    double _destinationRotation = 0;
    int _earnedGold = 0;
    int _earnedHammer = 0;
    // Kept without a picture too, so the motion and its end do not depend on the art.
    double _rotation = 0;

    std::shared_ptr<rt::Image> _wheel;
    std::shared_ptr<rt::Image> _pointer;
    std::shared_ptr<UIButton> _spinButton;
    std::shared_ptr<UIText> _statusText;
    // The sync screen this dialog raised, while it is up.
    std::weak_ptr<LoadingScene> _syncScene;
};

}  // namespace bm
