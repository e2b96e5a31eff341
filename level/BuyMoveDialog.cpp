/*
 * Offers extra moves for gold and reports the player's choice through callbacks. The constructor
 * measures the background once, or takes the fallback size, and places the title, text and buttons
 * as shares of it around the origin. One listener on the container receives the button triggers,
 * and onTriggered tells them apart by target. No gold is taken here: the dialog asks Player
 * whether the purchase is affordable, then either runs the buy callback or notes the visit and
 * opens the gold shop.
 */
#include "level/BuyMoveDialog.h"

#include "level/LevelDirector.h"
#include "player/Player.h"
#include "runtime/core/Log.h"
#include "shell/GameAssets.h"
#include "shell/LevelHud.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

constexpr const char* backgroundAtlas = "ingame-ui-1";
constexpr const char* backgroundName = "ingame-dialog-bg-big";
// The offer keeps a readable size when its background is missing.
constexpr double fallbackWidth = 700;
constexpr double fallbackHeight = 500;
// Shares of the background.
constexpr double titleY = -0.3732;
constexpr double titleHeight = 0.14;
// Positions count from the centre. At the fallback height of 500 the text centre lies at -35 and
// its box is 250 high, so it runs from -160 to 90.
constexpr double textY = -0.07;
constexpr double textWidth = 0.9;
constexpr double textHeight = 0.5;
constexpr double closeX = 0.455;
constexpr double closeY = -0.345;
constexpr double buyY = 0.305;
// Shares of the Buy button's body: "+5" on the left, the caption in the middle, the price on the right.
constexpr double plusX = 0.15;
constexpr double captionX = 0.5;
constexpr double priceX = 0.85;
// Each side label covers 0.26 of the body around its centre: 0.02 to 0.28 for the plus and 0.72 to
// 0.98 for the price, which leaves the middle to the caption.
constexpr double sideWidth = 0.26;

// Returns null after logging when the picture is missing, so callers must test the result before
// placing or adding it.
std::shared_ptr<UIButton> centredButton(const char* atlas, const char* name) {
    auto button = GameAssets::shared().newUIButtonFromTextureAtlas(atlas, name);
    if (!button) {
        rt::log().error("Out-of-moves offer: no picture \"{}\" in atlas \"{}\"", name, atlas);
        return nullptr;
    }
    button->alignAllToCenter();
    return button;
}

// Sets only y; x stays untouched, which keeps the label on the dialog's vertical axis.
std::shared_ptr<UIText> centredText(double width, double height, std::string text, const char* style,
                                    double y) {
    auto label = std::make_shared<UIText>(width, height, std::move(text), style);
    label->alignPivot();
    label->setY(y);
    return label;
}

}  // namespace

// The price is fixed here from the purchase count, so a later extension at another price needs a
// new dialog.
BuyMoveDialog::BuyMoveDialog(int numOfBuyMoveTimes, std::string text)
    : _numOfBuyMoveTimes(numOfBuyMoveTimes), _price(Player::getMovePrices(numOfBuyMoveTimes)) {
    _background = GameAssets::shared().newImageFromTextureAtlas(backgroundAtlas, backgroundName);
    if (_background) {
        _background->alignPivot();
        addChild(_background);
    } else {
        rt::log().error("Out-of-moves offer: no picture \"{}\" in atlas \"{}\"", backgroundName,
                        backgroundAtlas);
    }
    const double w = _background ? _background->width() : fallbackWidth;
    const double h = _background ? _background->height() : fallbackHeight;
    _title = centredText(w * textWidth, h * titleHeight, Localizer::getLocalizedStringFor("Out of moves!"),
                         "dialog-title-1", h * titleY);
    addChild(_title);
    _text = centredText(w * textWidth, h * textHeight, std::move(text), "description-4", h * textY);
    addChild(_text);
    _closeButton = centredButton("huds", "button-close-dialog");
    if (_closeButton) {
        _closeButton->setX(w * closeX);
        _closeButton->setY(h * closeY);
        addChild(_closeButton);
    }
    addBuyButton(w, h);
    // Registered on the dialog, not on each button, so a missing button needs no special case
    // here.
    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
}

void BuyMoveDialog::addBuyButton(double, double h) {
    _buyButton = centredButton("ingame-ui-1", "button-buy-move");
    if (!_buyButton) return;
    _buyButton->createText(Localizer::getLocalizedStringFor("Play on"), "button-8", captionX, 0.5);
    _buyButton->alignAllToCenter();
    // Measured in the coordinates of the button's contents, because the side labels become
    // children of those contents.
    const rt::Rectangle body = _buyButton->buttonBody()->getBounds(_buyButton->buttonContents().get());
    // With a body starting at -200 and 400 wide, the price centre falls at -200 + 400 * 0.85 = 140
    // and the plus at -140, each label 104 wide.
    auto side = [&](std::string caption, double x) {
        auto label = std::make_shared<UIText>(body.width * sideWidth, body.height * 0.9, std::move(caption),
                                              "button-3");
        label->alignPivot();
        label->setX(body.x + body.width * x);
        label->setY(body.y + body.height / 2);
        _buyButton->buttonContents()->addChild(label);
        return label;
    };
    _priceLabel = side(std::to_string(_price), priceX);
    side("+" + std::to_string(movesPerPurchase), plusX);
    _buyButton->setY(h * buyY);
    addChild(_buyButton);
}

void BuyMoveDialog::onTriggered(rt::Event& event) {
    // The null tests keep an absent button from matching an event whose target is null.
    const bool buy = _buyButton && event.target() == _buyButton.get();
    const bool close = _closeButton && event.target() == _closeButton.get();
    if (!buy && !close) return;
    if (SoundManager* sound = SoundManager::singleton()) sound->playSFX("select");
    if (close) {
        // A copy: the callback may remove this offer.
        if (auto callback = _dialogClosedCallback) callback();
        return;
    }
    Player* player = Player::singleton();
    // Asks with the same purchase count that set the displayed price. Without a player the
    // purchase counts as unaffordable and takes the shop path.
    if (player && player->canBuyMovesWithGold(_numOfBuyMoveTimes)) {
        if (auto callback = _buyMoveCallback) callback();
        return;
    }
    // Set before the shop is asked for, and kept until clearGoldShopVisit is called.
    _openedGoldShop = true;
    if (LevelDirector* director = LevelDirector::shared()) director->showGoldShopDialog();
}

// Does nothing without a director or HUD. A missing player is treated like one who cannot pay.
void BuyMoveDialog::updateHudStates() const {
    LevelDirector* director = LevelDirector::shared();
    LevelHud* hud = director ? director->levelHud() : nullptr;
    if (!hud) return;
    Player* player = Player::singleton();
    if (player && player->canBuyMovesWithGold(_numOfBuyMoveTimes))
        hud->playShowGoldTabOnlyTransition();
    else
        hud->playHideEverything();
}

}  // namespace bm
