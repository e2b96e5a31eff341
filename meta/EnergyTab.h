#pragma once

#include <memory>
#include <string>

#include "player/EnergyListener.h"
#include "runtime/display/Image.h"
#include "shell/UIButton.h"
#include "shell/UIText.h"

namespace bm {

// The HUD's energy bar: the energy, and above it the time to the next one ("m:ss") or "Full". Placed by
// its centre.
class EnergyTab : public UIButton, public EnergyListener {
  public:
    static constexpr double plusInset = 47;
    static constexpr double amountYRatio = 0.06;
    static constexpr double timerYRatio = -0.365;

    // Shows the player's energy and clock, and registers as its energy listener.
    static std::shared_ptr<EnergyTab> create(std::shared_ptr<rt::Texture> bar,
                                             std::shared_ptr<rt::Texture> plus);
    EnergyTab(std::shared_ptr<rt::Texture> bar, std::shared_ptr<rt::Texture> plus);
    ~EnergyTab() override;

    // seconds: to the next energy, negative when full.
    void updateEnergy(int energy, double seconds) override;

    // "Full" (localised) for a negative time, else whole minutes (unpadded) and two-digit seconds.
    static std::string timerText(double seconds);

    const std::shared_ptr<UIText>& amountLabel() const { return _amountLabel; }
    const std::shared_ptr<UIText>& timerLabel() const { return _timerLabel; }

  private:
    std::shared_ptr<UIText> _amountLabel;
    std::shared_ptr<UIText> _timerLabel;
    std::shared_ptr<rt::Image> _plusImage;
    int _shownEnergy = -1;
};

}  // namespace bm
