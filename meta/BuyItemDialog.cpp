/*
 * Lays out a dialog that sells one item for gold and turns a press of Buy into a purchase. The
 * constructor places the parts by shares of the background's size, so they must be sized after the
 * base class has built that background. A press goes from onTriggered to buy, which either raises
 * the sync screen and asks the player object to buy, or calls the insufficient-gold callback. The
 * answer returns through a static function that holds no dialog and reports to the director.
 */
#include "meta/BuyItemDialog.h"

#include <string>

#include "director/AppDirector.h"
#include "player/Player.h"
#include "runtime/core/Log.h"
#include "runtime/display/Quad.h"
#include "shell/GameAssets.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

// Shares of the background.
constexpr double frameY = -0.17;
constexpr double amountY = -0.03;
constexpr double amountWidth = 0.14;
constexpr double amountHeight = 0.06;
constexpr double bandY = 0.15;
constexpr double bandWidth = 0.86;
constexpr double bandHeight = 0.17;
constexpr double buyY = 0.36;
constexpr std::uint32_t bandColour = 0x3A1A5E;
// Shares of the Buy button's body: the caption on the left, the price on the right.
constexpr double captionX = 0.36;
constexpr double priceX = 0.76;
constexpr double priceWidth = 0.36;

// A missing picture is logged and comes back as null, so callers test the result before adding it.
// The centred pivot makes y the picture's middle, which lets the frame and the item symbol share
// one y and sit on each other.
std::shared_ptr<rt::Image> centredImage(const std::string& atlas, const std::string& name, double y) {
    auto image = GameAssets::shared().newImageFromTextureAtlas(atlas, name);
    if (!image) {
        rt::log().error("hammer pack: no picture \"{}\" in atlas \"{}\"", name, atlas);
        return nullptr;
    }
    image->alignPivot();
    image->setY(y);
    return image;
}

}  // namespace

BuyItemDialog::BuyItemDialog(int itemId) : ClosableDialog(DialogSize::Medium), _itemId(itemId) {
    const double w = bg()->width();
    const double h = bg()->height();
    bg()->setTitleText(Localizer::getLocalizedStringFor("Hammer Pack"));

    if (auto frame = centredImage("huds", "item-frame-bg-purple", h * frameY)) addChild(frame);
    _itemImage = centredImage("huds", "symbol-item-" + std::to_string(itemId), h * frameY);
    if (_itemImage) addChild(_itemImage);
    if (auto plate = centredImage("huds", "item-amount-bg", h * amountY)) addChild(plate);
    auto amount = std::make_shared<UIText>(w * amountWidth, h * amountHeight, amountText, "amount-1");
    amount->alignPivot();
    amount->setY(h * amountY);
    addChild(amount);

    auto band = std::make_shared<rt::Quad>(w * bandWidth, h * bandHeight, bandColour);
    band->alignPivot();
    band->setY(h * bandY);
    addChild(band);
    _descriptionLabel = std::make_shared<UIText>(
        w * bandWidth * 0.94, h * bandHeight,
        Localizer::getLocalizedStringFor("item_desc_" + std::to_string(itemId)), "description-1");
    _descriptionLabel->alignPivot();
    _descriptionLabel->setY(h * bandY);
    addChild(_descriptionLabel);

    _buyButton = GameAssets::shared().newUIButtonFromTextureAtlas("ingame-ui-1", "button-buy-item");
    if (!_buyButton) {
        rt::log().error("hammer pack: no picture \"button-buy-item\" in atlas \"ingame-ui-1\"");
        // Without its picture the dialog still opens, only with no Buy button and no price. The
        // member stays null, which is why onTriggered tests it first.
        return;
    }
    _buyButton->createText(Localizer::getLocalizedStringFor("Buy"), "button-10", captionX, 0.5);
    _buyButton->buttonText()->alignFormat(rt::HAlign::Left);
    _buyButton->alignAllToCenter();
    // Measured in the space of the button's contents, where the price is added. A body 200 wide
    // starting at x -100 puts the middle of the price at -100 + 200 * 0.76 = 52, with a label 72
    // wide.
    const rt::Rectangle body = _buyButton->buttonBody()->getBounds(_buyButton->buttonContents().get());
    auto price = std::make_shared<UIText>(body.width * priceWidth, body.height * 0.9, priceText, "button-9");
    price->alignPivot();
    price->setX(body.x + body.width * priceX);
    price->setY(body.y + body.height / 2);
    _buyButton->buttonContents()->addChild(price);
    _buyButton->setY(h * buyY);
    addChild(_buyButton);
}

void BuyItemDialog::buyItemSuccess(int itemId, int amount, ResultCode code) {
    if (AppDirector* director = AppDirector::singleton())
        director->onPurchaseItemFeedback(itemId, amount, code);
}

void BuyItemDialog::onTriggered(rt::Event& event) {
    if (_buyButton && event.target() == _buyButton.get()) {
        buy();
        if (auto* sound = SoundManager::singleton()) sound->playSFX("select");
        return;
    }
    ClosableDialog::onTriggered(event);
}

// With no player, or when the player refuses the purchase, control falls through to the
// insufficient-gold callback, and the sync screen is not raised.
void BuyItemDialog::buy() {
    Player* player = Player::singleton();
    if (player && player->canBuyItemWithGold(_itemId)) {
        // Raised before the purchase starts, so that an answer given during the buyItem call
        // already finds the screen it has to take down.
        if (AppDirector* director = AppDirector::singleton()) director->showSyncScene();
        player->buyItem(_itemId, &BuyItemDialog::buyItemSuccess);
        return;
    }
    // A copy: the call parks this dialog and may replace the callback.
    if (auto callback = _insufficientGoldCallback) callback();
}

}  // namespace bm
