#pragma once

#include <functional>
#include <memory>
#include <string>

#include "player/EnergyListener.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "shell/ClosableDialog.h"
#include "shell/UIText.h"

namespace bm {

// The energy dialog: the player's energy and the time to the next one, Ask friends, and at 0 energy a full
// refill for gold. It follows the energy clock as one of the player's energy listeners while it lives.
class EnergyDialog : public ClosableDialog, public EnergyListener {
  public:
    // Shares of the background width by which Ask and Refill stand apart from the middle at 0 energy.
    static constexpr double buttonOffsetX = 0.2;

    // Builds the dialog and registers it with the player: what the director opens.
    static std::shared_ptr<EnergyDialog> create();
    // Built, not registered: it shows the energy of the moment and follows nothing.
    EnergyDialog();
    ~EnergyDialog() override;

    // Called when Refill is pressed with too little gold.
    void setInsufficientGoldCallback(std::function<void()> callback) {
        _insufficientGoldCallback = std::move(callback);
    }

    // seconds: to the next energy, negative when full.
    void updateEnergy(int energy, double seconds) override;

    const std::string& titleText() const { return _titleText; }
    const std::shared_ptr<UIText>& amountLabel() const { return _amountLabel; }
    const std::shared_ptr<UIText>& captionLabel() const { return _captionLabel; }
    const std::shared_ptr<UIText>& timeLabel() const { return _timeLabel; }
    // The counter plate, its caption and the time show or hide together; null when the picture is missing.
    const std::shared_ptr<rt::Sprite>& counter() const { return _counter; }
    // Null when their pictures are missing (logged).
    const std::shared_ptr<UIButton>& askButton() const { return _askButton; }
    const std::shared_ptr<UIButton>& refillButton() const { return _refillButton; }
    // The refill price shown, as it was when the dialog was built.
    int refillPrice() const { return _refillPrice; }
    // Null without the Refill button.
    const std::shared_ptr<UIText>& refillPriceLabel() const { return _refillPriceLabel; }

  protected:
    void onDispose() override;

  private:
    void onTriggered(rt::Event& event) override;
    void showAmount(int energy);
    void showCounter(double seconds);
    void buildCounter();
    void buildButtons();
    void refill();

    std::function<void()> _insufficientGoldCallback;
    int _shownEnergy = -1;
    int _shownMinutes = -1;
    int _shownSeconds = -1;
    int _refillPrice = 0;
    std::string _titleText;
    std::shared_ptr<UIText> _amountLabel;
    std::shared_ptr<UIText> _captionLabel;
    std::shared_ptr<rt::Sprite> _counter;
    std::shared_ptr<UIText> _timeLabel;
    std::shared_ptr<UIButton> _askButton;
    std::shared_ptr<UIButton> _refillButton;
    std::shared_ptr<UIText> _refillPriceLabel;
};

}  // namespace bm
