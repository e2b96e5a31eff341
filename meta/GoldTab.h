#pragma once

#include <cstdint>
#include <memory>

#include "player/GoldListener.h"
#include "runtime/display/Image.h"
#include "shell/UIButton.h"
#include "shell/UIText.h"

namespace bm {

// The HUD's gold bar: counts towards the player's gold with a doubling step, one step a frame. Placed by
// its top-left corner; a long amount widens the bar to the right.
class GoldTab : public UIButton, public GoldListener {
  public:
    // Share of the bar the amount label spans at its starting width.
    static constexpr double labelWidthRatio = 0.4;
    // The plus sign's right edge sits this far (design units x resolution ratio) inside the bar's.
    static constexpr double plusInset = 47;
    static constexpr std::size_t plainDigits = 5;
    static constexpr double barStretchPerDigit = 0.075;
    static constexpr double labelStretchPerDigit = 0.23;

    // Starts at the player's gold and registers as its gold listener.
    static std::shared_ptr<GoldTab> create(std::shared_ptr<rt::Texture> bar,
                                           std::shared_ptr<rt::Texture> plus);
    GoldTab(std::shared_ptr<rt::Texture> bar, std::shared_ptr<rt::Texture> plus);
    ~GoldTab() override;

    void updateGold(int gold) override;
    // Shows the value, re-laying the bar and label only when it differs from the value shown.
    void setAmountInstantly(std::int64_t value);
    // One frame of the count.
    void updateFrame();

    // 64-bit so a doubling step towards a figure near the int limit cannot overflow.
    std::int64_t targetGold() const { return _targetGold; }
    std::int64_t currentGold() const { return _currentGold; }
    std::int64_t goldAdder() const { return _goldAdder; }
    std::int64_t shownGold() const { return _shownGold; }
    const std::shared_ptr<UIText>& amountLabel() const { return _amountLabel; }
    const std::shared_ptr<rt::Image>& plusImage() const { return _plusImage; }
    // The bar's width in the tab's own units.
    double barWidth() const { return buttonBody()->barWidth(); }

  private:
    void placePlus();

    std::shared_ptr<UIText> _amountLabel;
    std::shared_ptr<rt::Image> _plusImage;
    double _labelStartWidth = 0;
    double _barStartWidth = 0;
    std::int64_t _targetGold = 0;
    std::int64_t _currentGold = 0;
    std::int64_t _goldAdder = 0;
    std::int64_t _shownGold = -1;
};

}  // namespace bm
