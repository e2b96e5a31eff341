#pragma once

#include <memory>

#include "player/HammerListener.h"
#include "runtime/display/Image.h"
#include "runtime/display/Texture.h"
#include "shell/UIButton.h"
#include "shell/UIText.h"

namespace bm {

// The hammer control beside the in-level panel: the stock on a plate under the body ("+" when empty) and a
// pulsing symbol while hammer mode is armed. Placed by the centre of its body.
class HammerUI : public UIButton, public HammerListener {
  public:
    static constexpr double pulseInSeconds = 0.25;
    static constexpr double pulseSeconds = 0.5;
    static constexpr double pulseHigh = 1.1;
    static constexpr double pulseLow = 0.9;

    // Reads the stock and registers as a hammer listener of the player.
    static std::shared_ptr<HammerUI> create(int itemId, std::shared_ptr<rt::Texture> texture);
    HammerUI(int itemId, std::shared_ptr<rt::Texture> texture);
    // A control outliving its level must not be told of the next level's hammers.
    ~HammerUI() override;

    bool isActivated() const { return _activated; }
    // Arms the control; nothing without a hammer.
    void activate();
    void inactivate();
    // A count equal to the one shown is ignored.
    void updateHammer(int hammers) override;

    int itemId() const { return _itemId; }
    int currentHammer() const { return _currentHammer; }
    const std::shared_ptr<rt::Image>& itemSymbol() const { return _itemSymbol; }
    const std::shared_ptr<rt::Image>& amountBg() const { return _amountBg; }
    const std::shared_ptr<UIText>& amountLabel() const { return _amountLabel; }

  private:
    void showAmount();
    // One swing of the pulse, towards `scale`; the next swing goes the other way.
    void pulseTo(double scale, double seconds);

    int _itemId;
    int _currentHammer = 0;
    bool _activated = false;
    std::shared_ptr<rt::Image> _itemSymbol;
    std::shared_ptr<rt::Image> _amountBg;
    std::shared_ptr<UIText> _amountLabel;
};

}  // namespace bm
