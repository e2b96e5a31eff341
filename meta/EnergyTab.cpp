/*
 * A button that shows the player's energy and the time to the next one, kept up to date by the
 * player's energy clock. The constructor builds the labels and fills them at once through
 * updateEnergy, and create then registers the finished tab as a listener, which needs a shared
 * pointer. The destructor ends the registration.
 */
#include "meta/EnergyTab.h"

#include <cmath>
#include <string>

#include "player/Player.h"
#include "shell/GlobalState.h"
#include "shell/lang/Localizer.h"

namespace bm {

std::shared_ptr<EnergyTab> EnergyTab::create(std::shared_ptr<rt::Texture> bar,
                                             std::shared_ptr<rt::Texture> plus) {
    auto tab = std::make_shared<EnergyTab>(std::move(bar), std::move(plus));
    if (Player* player = Player::singleton()) player->addEnergyListener(tab);
    return tab;
}

EnergyTab::EnergyTab(std::shared_ptr<rt::Texture> bar, std::shared_ptr<rt::Texture> plus)
    : UIButton(std::move(bar)) {
    alignAllToCenter();
    const double width = buttonBody()->width();
    const double height = buttonBody()->height();
    _amountLabel = std::make_shared<UIText>(width * 0.4, height * 0.8, "", "amount-4");
    _amountLabel->alignPivot();
    _amountLabel->setY(height * amountYRatio);
    buttonContents()->addChild(_amountLabel);
    _timerLabel = std::make_shared<UIText>(width * 0.6, height * 0.5, "", "time-ebar");
    _timerLabel->alignPivot();
    _timerLabel->setY(height * timerYRatio);
    buttonContents()->addChild(_timerLabel);
    _plusImage = std::make_shared<rt::Image>(std::move(plus));
    _plusImage->alignPivot(rt::HAlign::Right, rt::VAlign::Center);
    // The pivot is on the picture's right edge, so this sets where that edge lies. With a bar 300
    // wide and a ratio of 1 it is 150 - 47 = 103 right of the centre.
    _plusImage->setX(width / 2 - plusInset * GlobalState::resolutionRatio);
    buttonContents()->addChild(_plusImage);

    const Player* player = Player::singleton();
    // Needs both labels in place. The -1 used without a player makes the timer read "Full".
    updateEnergy(player ? player->energy() : 0, player ? player->energyRegenCounter() : -1);
}

EnergyTab::~EnergyTab() {
    if (Player* player = Player::singleton()) player->removeEnergyListener(this);
}

std::string EnergyTab::timerText(double seconds) {
    // Written as a negated comparison so that a time that is not a number also reads "Full" and
    // never reaches the conversion to an integer. Otherwise 65.9 gives "1:05", and 3600 gives
    // "60:00", as there are no hours.
    if (!(seconds >= 0)) return Localizer::getLocalizedStringFor("Full");
    const auto whole = static_cast<long long>(std::floor(seconds));
    const long long secs = whole % 60;
    return std::to_string(whole / 60) + (secs < 10 ? ":0" : ":") + std::to_string(secs);
}

void EnergyTab::updateEnergy(int energy, double seconds) {
    if (energy != _shownEnergy) {
        _shownEnergy = energy;
        _amountLabel->setText(std::to_string(energy));
    }
    // By text, not by minutes and seconds, so a time shown before "Full" is written again on its return.
    std::string text = timerText(seconds);
    if (text != _timerLabel->text()) _timerLabel->setText(std::move(text));
}

}  // namespace bm
