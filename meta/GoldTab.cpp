/*
 * Shows a gold amount that runs towards its target instead of jumping. updateGold() sets the
 * target and the direction, and updateFrame() moves the figure one step a frame.
 * setAmountInstantly() then writes the text and stretches the bar and label for long numbers.
 */
#include "meta/GoldTab.h"

#include <string>

#include "player/Player.h"
#include "shell/GlobalState.h"

namespace bm {

// Registration passes a shared pointer to the tab, which does not exist yet inside the
// constructor, so a tab built directly is not registered.
std::shared_ptr<GoldTab> GoldTab::create(std::shared_ptr<rt::Texture> bar,
                                         std::shared_ptr<rt::Texture> plus) {
    auto tab = std::make_shared<GoldTab>(std::move(bar), std::move(plus));
    if (Player* player = Player::singleton()) player->addGoldListener(tab);
    return tab;
}

GoldTab::GoldTab(std::shared_ptr<rt::Texture> bar, std::shared_ptr<rt::Texture> plus)
    : UIButton(std::move(bar)) {
    // Later widths are computed from this unstretched one, so repeated stretching does not add up.
    _barStartWidth = buttonBody()->barWidth();
    const double height = buttonBody()->height();
    _amountLabel = std::make_shared<UIText>(_barStartWidth * labelWidthRatio, height * 0.8, "", "amount-4");
    _labelStartWidth = _amountLabel->textWidth();
    _amountLabel->alignPivot();
    _amountLabel->setY(height / 2);
    buttonContents()->addChild(_amountLabel);
    _plusImage = std::make_shared<rt::Image>(std::move(plus));
    _plusImage->alignPivot(rt::HAlign::Right, rt::VAlign::Center);
    _plusImage->setY(height / 2);
    buttonContents()->addChild(_plusImage);

    const Player* player = Player::singleton();
    _targetGold = _currentGold = player ? player->gold() : 0;
    // _shownGold starts at -1, so even an amount of 0 is laid out here.
    setAmountInstantly(_currentGold);
    placePlus();
}

GoldTab::~GoldTab() {
    if (Player* player = Player::singleton()) player->removeGoldListener(this);
}

void GoldTab::updateGold(int gold) {
    // A new target in mid-count restarts the step at 1, in whichever direction is now needed.
    _targetGold = gold;
    if (_currentGold < _targetGold)
        _goldAdder = 1;
    else if (_currentGold > _targetGold)
        _goldAdder = -1;
}

void GoldTab::updateFrame() {
    placePlus();
    if (_goldAdder == 0) return;
    // From 0 to 10 the steps 1, 2, 4 and 8 show 1, 3, 7 and then 10, as the overshoot to 15 is
    // clamped.
    _currentGold += _goldAdder;
    const bool reached = _goldAdder > 0 ? _currentGold >= _targetGold : _currentGold <= _targetGold;
    if (reached) {
        _currentGold = _targetGold;
        _goldAdder = 0;
    } else {
        _goldAdder *= 2;
    }
    setAmountInstantly(_currentGold);
}

void GoldTab::setAmountInstantly(std::int64_t value) {
    if (value == _shownGold) return;
    _shownGold = value;
    std::string text = std::to_string(value);
    // Seven digits give an extra of 2, so the bar grows to 1.15 and the label to 1.46 times the
    // starting width.
    const double extra = text.size() > plainDigits ? static_cast<double>(text.size() - plainDigits) : 0.0;
    _amountLabel->setText(std::move(text));
    // Sliced only while stretched: the plain bar is drawn in one piece, without seams.
    if (extra > 0) {
        if (!buttonBody()->isThreeSlice()) buttonBody()->setThreeSlice(0.3, 0.3);
        buttonBody()->setBarWidth(_barStartWidth * (1 + barStretchPerDigit * extra));
    } else {
        buttonBody()->clearThreeSlice();
    }
    _amountLabel->setTextWidth(_labelStartWidth * (1 + labelStretchPerDigit * extra));
    _amountLabel->alignPivot();
    _amountLabel->setX(barWidth() / 2);
}

void GoldTab::placePlus() {
    _plusImage->setX(barWidth() - plusInset * GlobalState::resolutionRatio);
}

}  // namespace bm
