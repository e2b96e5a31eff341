/*
 * Shows the player's energy with a countdown to the next one, and changes its layout between
 * having energy and having none. The constructor builds the labels, the counter and the buttons,
 * then fills them through updateEnergy, the same entry the player later calls as the energy clock
 * runs. That method splits the work between the amount and the counter, and each remembers what it
 * last showed so that unchanged values cost no redraw. Presses go through onTriggered, either to
 * the director for asking friends or to refill, which needs enough gold. Registration happens in
 * create and ends on disposal or destruction.
 */
#include "meta/EnergyDialog.h"

#include <cmath>
#include <string>

#include "director/AppDirector.h"
#include "player/Player.h"
#include "runtime/core/Log.h"
#include "shell/GameAssets.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

// Shares of the background.
constexpr double frameY = -0.2;
constexpr double amountY = -0.06;
constexpr double amountWidth = 0.14;
constexpr double amountHeight = 0.06;
constexpr double bandY = 0.07;
constexpr double bandWidth = 0.86;
constexpr double bandHeight = 0.14;
constexpr double counterY = 0.22;
constexpr double buttonsY = 0.37;
constexpr std::uint32_t bandColour = 0x3A1A5E;
// Shares of the counter plate: the caption on the left, the time on the right.
constexpr double counterCaptionX = -0.13;
// The two texts share the plate without overlapping: the caption is centred at -0.13 and spans
// -0.46 to 0.20, and the time is centred at 0.33 and spans 0.20 to 0.46.
constexpr double counterCaptionWidth = 0.66;
constexpr double counterTimeX = 0.33;
constexpr double counterTimeWidth = 0.26;
// Shares of the Refill button's body: the label on the left, the price and the coin on the right.
constexpr double refillLabelX = 0.29;
constexpr double refillPriceX = 0.62;
constexpr double refillPriceWidth = 0.2;
constexpr double refillCoinX = 0.82;
constexpr double refillCoinScale = 0.9167;

void playSelect() {
    if (auto* sound = SoundManager::singleton()) sound->playSFX("select");
}

std::shared_ptr<rt::Image> hudImage(const std::string& name) {
    auto image = GameAssets::shared().newImageFromTextureAtlas("huds", name);
    if (!image) {
        rt::log().error("energy dialog: no picture \"{}\" in atlas \"huds\"", name);
        return nullptr;
    }
    image->alignPivot();
    return image;
}

std::shared_ptr<UIButton> hudButton(const std::string& name) {
    auto button = GameAssets::shared().newUIButtonFromTextureAtlas("huds", name);
    if (!button) rt::log().error("energy dialog: no button \"{}\" in atlas \"huds\"", name);
    return button;
}

}  // namespace

// Registration is a separate step after make_shared because the listener is handed over as a
// shared pointer, and none exists while the constructor is still running.
std::shared_ptr<EnergyDialog> EnergyDialog::create() {
    auto dialog = std::make_shared<EnergyDialog>();
    if (Player* player = Player::singleton()) player->addEnergyListener(dialog);
    return dialog;
}

EnergyDialog::EnergyDialog() : ClosableDialog(DialogSize::Medium) {
    const Player* player = Player::singleton();
    // Read once and kept. The label built in buildButtons shows this number, and later energy
    // updates do not touch it.
    _refillPrice = player ? player->getGoldForRefillEnergies() : Player::refillGoldBeforeLogin;
    const double w = bg()->width();
    const double h = bg()->height();

    if (auto frame = hudImage("item-frame-bg-yellow")) {
        frame->setY(h * frameY);
        addChild(frame);
    }
    if (auto symbol = hudImage("symbol-energy")) {
        symbol->setY(h * frameY);
        addChild(symbol);
    }
    if (auto plate = hudImage("item-amount-bg")) {
        plate->setY(h * amountY);
        addChild(plate);
    }
    _amountLabel = std::make_shared<UIText>(w * amountWidth, h * amountHeight, "", "amount-2");
    _amountLabel->alignPivot();
    _amountLabel->setY(h * amountY);
    addChild(_amountLabel);

    auto band = std::make_shared<rt::Quad>(w * bandWidth, h * bandHeight, bandColour);
    band->alignPivot();
    band->setY(h * bandY);
    addChild(band);
    _captionLabel = std::make_shared<UIText>(w * bandWidth * 0.94, h * bandHeight, "", "description-1");
    _captionLabel->alignPivot();
    _captionLabel->setY(h * bandY);
    addChild(_captionLabel);

    buildCounter();
    buildButtons();
    // Has to come last, since it writes to the labels and moves the buttons made above. Without a
    // player it shows 0 energy, and the -1 hides the counter.
    updateEnergy(player ? player->energy() : 0, player ? player->energyRegenCounter() : -1);
}

// Covers a dialog that is freed without having been disposed. After a disposal it merely asks for
// the same removal again.
EnergyDialog::~EnergyDialog() {
    if (Player* player = Player::singleton()) player->removeEnergyListener(this);
}

void EnergyDialog::onDispose() {
    // A dialog sliding away or waiting to be freed must not be told again.
    if (Player* player = Player::singleton()) player->removeEnergyListener(this);
    ClosableDialog::onDispose();
}

// The sprite is made even when the plate picture is missing. The caption and the time are then
// laid out on an area of 0.48 by 0.136 of the background, so the countdown still appears, only
// without its plate.
void EnergyDialog::buildCounter() {
    const double h = bg()->height();
    _counter = std::make_shared<rt::Sprite>();
    _counter->setY(h * counterY);
    double width = bg()->width() * 0.48;
    double height = h * 0.136;
    if (auto plate = hudImage("dialog-energy-counter-bg")) {
        width = plate->width();
        height = plate->height();
        _counter->addChild(plate);
    }
    auto caption =
        std::make_shared<UIText>(width * counterCaptionWidth, height * 0.8,
                                 Localizer::getLocalizedStringFor("Time to next energy:"), "time-caption");
    caption->alignPivot();
    caption->setX(width * counterCaptionX);
    _counter->addChild(caption);
    _timeLabel = std::make_shared<UIText>(width * counterTimeWidth, height * 0.8, "", "time");
    _timeLabel->alignPivot();
    _timeLabel->setX(width * counterTimeX);
    _counter->addChild(_timeLabel);
    addChild(_counter);
}

void EnergyDialog::buildButtons() {
    const double y = bg()->height() * buttonsY;
    _askButton = hudButton("button-dialog-ask");
    if (_askButton) {
        _askButton->createText(Localizer::getLocalizedStringFor("Ask friends"), "button-4", 0.5, 0.5);
        _askButton->alignAllToCenter();
        _askButton->setY(y);
        addChild(_askButton);
    }
    _refillButton = hudButton("button-dialog-medium-green");
    if (!_refillButton) return;
    _refillButton->createText(Localizer::getLocalizedStringFor("Refill\nenergies"), "button-2", refillLabelX,
                              0.5);
    _refillButton->buttonText()->alignFormat(rt::HAlign::Left);
    _refillButton->alignAllToCenter();
    // The price and the coin are placed from the body's left edge. For a body 300 wide starting at
    // -150, the price is centred at -150 + 186 = 36 and the coin at -150 + 246 = 96.
    const rt::Rectangle body = _refillButton->buttonBody()->getBounds(_refillButton->buttonContents().get());
    _refillPriceLabel = std::make_shared<UIText>(body.width * refillPriceWidth, body.height * 0.9,
                                                 std::to_string(_refillPrice), "button-1");
    _refillPriceLabel->alignPivot();
    _refillPriceLabel->setX(body.x + body.width * refillPriceX);
    _refillPriceLabel->setY(body.y + body.height / 2);
    _refillButton->buttonContents()->addChild(_refillPriceLabel);
    if (auto coin = hudImage("coin-record-coin-0")) {
        coin->setScale(refillCoinScale);
        coin->setX(body.x + body.width * refillCoinX);
        coin->setY(body.y + body.height / 2);
        _refillButton->buttonContents()->addChild(coin);
    }
    _refillButton->setY(y);
    addChild(_refillButton);
}

// A tick of the clock that changes only the time leaves the title, the caption and the buttons
// alone, because showAmount returns early for an energy it already shows.
void EnergyDialog::updateEnergy(int energy, double seconds) {
    showAmount(energy);
    showCounter(seconds);
}

// The remembered energy starts at -1, so the first call with 0 or more always draws. An energy of
// 3 reads "x3", while 0 or less reads "0" and switches the texts and buttons to the empty layout.
void EnergyDialog::showAmount(int energy) {
    if (energy == _shownEnergy) return;
    _shownEnergy = energy;
    const bool empty = energy <= 0;
    _amountLabel->setText(empty ? "0" : "x" + std::to_string(energy));
    _captionLabel->setText(Localizer::getLocalizedStringFor(
        empty ? "Ask your friends for extra\nenergies or buy full energies now!"
              : "Ask your friends for\nmore energies."));
    _titleText = Localizer::getLocalizedStringFor(empty ? "No more energies!" : "Get more energies!");
    bg()->setTitleText(_titleText);
    // On a background 600 wide the empty layout puts Ask at -120 and Refill at 120. With energy
    // left the offset is 0, so Ask stands in the middle and Refill, at the same place, is hidden.
    const double offset = empty ? bg()->width() * buttonOffsetX : 0;
    if (_askButton) _askButton->setX(-offset);
    if (_refillButton) {
        _refillButton->setVisible(empty);
        _refillButton->setX(offset);
    }
}

// A negative time hides the whole counter and leaves the remembered minutes and seconds as they
// are. That is sound because the label keeps its text too, so the same time can reappear without
// being written again.
void EnergyDialog::showCounter(double seconds) {
    const bool running = seconds >= 0;
    if (_counter) _counter->setVisible(running);
    if (!running) return;
    // Rounded down to whole seconds before the split: 125.7 becomes 125, then 2 minutes and 5
    // seconds, shown as "2:05". The zero is added only for seconds below 10.
    const auto whole = static_cast<long long>(std::floor(seconds));
    const int minutes = static_cast<int>(whole / 60);
    const int secs = static_cast<int>(whole % 60);
    if (minutes == _shownMinutes && secs == _shownSeconds) return;
    _shownMinutes = minutes;
    _shownSeconds = secs;
    _timeLabel->setText(std::to_string(minutes) + (secs < 10 ? ":0" : ":") + std::to_string(secs));
}

void EnergyDialog::onTriggered(rt::Event& event) {
    if (_refillButton && event.target() == _refillButton.get()) {
        playSelect();
        refill();
        return;
    }
    if (_askButton && event.target() == _askButton.get()) {
        playSelect();
        if (AppDirector* director = AppDirector::singleton()) director->showRequestEnergyDialog();
        return;
    }
    ClosableDialog::onTriggered(event);
}

// The director is told first and the dialog closed afterwards. Nothing of the dialog is used once
// the close callback has been called, so keep any new work on members before that call.
void EnergyDialog::refill() {
    Player* player = Player::singleton();
    if (player && player->canRefillEnergiesWithGold()) {
        if (AppDirector* director = AppDirector::singleton()) director->gonnaRefillEnergies();
        // A copy: the close may replace the stored callback.
        if (auto closed = dialogClosedCallback()) closed();
        return;
    }
    // Copied for the same reason as the close callback: replacing the stored function during the
    // call would otherwise destroy it while it runs.
    if (auto callback = _insufficientGoldCallback) callback();
}

}  // namespace bm
