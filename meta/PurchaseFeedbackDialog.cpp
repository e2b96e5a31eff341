/*
 * Builds the dialog's fixed parts once in the constructor, then fills them for one purchase result
 * at a time. Each public form sets the item id and ends in show(), the failures by way of
 * showFailure(), and show() writes the three texts and swaps the item and status pictures. The
 * same dialog can therefore be given another form later without leaving old pictures behind. A
 * picture missing from the atlas is logged and left out, and the rest still appears.
 */
#include "meta/PurchaseFeedbackDialog.h"

#include <array>
#include <string_view>
#include <utility>

#include "runtime/core/Log.h"
#include "runtime/display/Quad.h"
#include "shell/GameAssets.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

// This key also decides the status symbol: show() compares its title key with this text, so a new
// success form has to pass the same title to get the success picture.
constexpr const char* successTitle = "Success!";
constexpr const char* successMessage = "Have fun with your purchase!";
constexpr const char* failureTitle = "Purchase failed!";
constexpr const char* goldSymbol = "coin-record-coin-0";
constexpr const char* energySymbol = "symbol-energy";
constexpr const char* itemSymbolPrefix = "symbol-item-";

// Layout as shares of the background: the item in its frame above the centre, its amount plate under it,
// the message band lower with the message on its left and the success or failure symbol on its right.
constexpr double symbolY = -0.17;
constexpr double amountY = -0.03;
constexpr double amountWidth = 0.14;
constexpr double amountHeight = 0.06;
constexpr double bandY = 0.15;
constexpr double bandWidth = 0.86;
constexpr double bandHeight = 0.17;
constexpr double messageX = -0.08;
constexpr double messageWidth = 0.6;
constexpr double statusX = 0.31;
constexpr double continueY = 0.36;
constexpr std::uint32_t bandColour = 0x3A1A5E;
constexpr const char* successSymbol = "symbol-success";
constexpr const char* failureSymbol = "symbol-fail";

// Gives null when the atlas lacks the picture, so callers test the result before placing it. The
// pivot is centred, which makes later x and y values those of the picture's middle.
std::shared_ptr<rt::Image> hudImage(const std::string& name) {
    auto image = GameAssets::shared().newImageFromTextureAtlas("huds", name);
    if (!image) {
        rt::log().error("Purchase result: no picture \"{}\" in atlas \"huds\"", name);
        return nullptr;
    }
    image->alignPivot();
    return image;
}

}  // namespace

const char* PurchaseFeedbackDialog::failureMessageKey(int code) {
    static constexpr std::array<std::pair<int, const char*>, 2> messages{
        {{1, "Sync problems."}, {2, "No Internet connection"}}};
    for (const auto& [known, key] : messages)
        if (known == code) return key;
    // The same text as failureTitle, so an unlisted code such as 7 shows one phrase as both title
    // and message.
    return "Purchase failed!";
}

PurchaseFeedbackDialog::PurchaseFeedbackDialog() : ClosableDialog(DialogSize::Medium) {
    const double width = bg()->width();
    const double height = bg()->height();
    // Children are drawn in the order they are added: frame and plate go in before the amount
    // label, and the band before the message. show() adds the symbols later, which puts them on
    // top.
    if (auto frame = hudImage("item-frame-bg-purple")) {
        frame->setY(height * symbolY);
        addChild(frame);
    }
    if (auto plate = hudImage("item-amount-bg")) {
        plate->setY(height * amountY);
        addChild(plate);
    }
    // Made even if the plate picture is missing, because show() and amountText() use the label
    // without a null test.
    _amountLabel = std::make_shared<UIText>(width * amountWidth, height * amountHeight, "", "amount-7");
    _amountLabel->alignPivot();
    _amountLabel->setY(height * amountY);
    addChild(_amountLabel);
    auto band = std::make_shared<rt::Quad>(width * bandWidth, height * bandHeight, bandColour);
    band->alignPivot();
    band->setY(height * bandY);
    addChild(band);
    _messageLabel = std::make_shared<UIText>(width * messageWidth, height * bandHeight, "", "description-2");
    _messageLabel->alignFormat(rt::HAlign::Left);
    _messageLabel->alignPivot();
    // Centred at -0.08 with a width of 0.6, the message spans -0.38 to 0.22 of the background's
    // width, which leaves room for the status symbol centred at 0.31.
    _messageLabel->setX(width * messageX);
    _messageLabel->setY(height * bandY);
    addChild(_messageLabel);
    _continueButton = addActionButton("Continue", continueY);
}

void PurchaseFeedbackDialog::onTriggered(rt::Event& event) {
    if (_continueButton && event.target() == _continueButton.get()) {
        notifyClosed(dialogClosedCallback());
        return;
    }
    ClosableDialog::onTriggered(event);
}

void PurchaseFeedbackDialog::show(const char* titleKey, const char* messageKey, std::string symbolName,
                                  std::string amount) {
    _titleText = Localizer::getLocalizedStringFor(titleKey);
    bg()->setTitleText(_titleText);
    _messageLabel->setText(Localizer::getLocalizedStringFor(messageKey));
    _amountLabel->setText(std::move(amount));

    // The old picture has to leave the display list before the member is overwritten, or it would
    // stay visible under the new one.
    if (_symbol) _symbol->removeFromParent(true);
    _symbol = hudImage(symbolName);
    if (_symbol) {
        _symbol->setY(bg()->height() * symbolY);
        addChild(_symbol);
    }
    // The string_view makes this a comparison of the text; two plain char pointers would be
    // compared by address.
    showStatus(std::string_view(titleKey) == successTitle);
    // Moved last, because hudImage() above still reads the name.
    _symbolName = std::move(symbolName);
}

void PurchaseFeedbackDialog::showStatus(bool success) {
    if (_statusSymbol) _statusSymbol->removeFromParent(true);
    _statusSymbolName = success ? successSymbol : failureSymbol;
    _statusSymbol = hudImage(_statusSymbolName);
    // The name stays set even when its picture is missing, so statusSymbolName() tells the result
    // without it.
    if (!_statusSymbol) return;
    _statusSymbol->setX(bg()->width() * statusX);
    _statusSymbol->setY(bg()->height() * bandY);
    addChild(_statusSymbol);
}

void PurchaseFeedbackDialog::showFailure(int code, std::string symbolName) {
    _itemId = -1;
    show(failureTitle, failureMessageKey(code), std::move(symbolName), "+0");
}

void PurchaseFeedbackDialog::purchasedSuccessWithEarnedGoldBars(int gold) {
    _itemId = -1;
    show(successTitle, successMessage, goldSymbol, "+" + std::to_string(gold));
}

void PurchaseFeedbackDialog::purchasedSuccessWithEarnedEnergies(int) {
    _itemId = -1;
    show(successTitle, successMessage, energySymbol, "5/5");
}

// Item 3 with amount 2 shows the picture "symbol-item-3" and the text "+2".
void PurchaseFeedbackDialog::purchasedSuccessWithEarnedItem(int itemId, int amount) {
    _itemId = itemId;
    show(successTitle, successMessage, itemSymbolPrefix + std::to_string(itemId),
         "+" + std::to_string(amount));
}

void PurchaseFeedbackDialog::purchasedGoldFailWithErrorCode(int code) {
    showFailure(code, goldSymbol);
}

void PurchaseFeedbackDialog::purchasedEnergyFailWithErrorCode(int code) {
    showFailure(code, energySymbol);
}

void PurchaseFeedbackDialog::purchasedItemFailWithErrorCode(int code) {
    // A failure form receives no item id, so item 1's picture stands for whichever item was
    // wanted.
    showFailure(code, std::string(itemSymbolPrefix) + "1");
}

}  // namespace bm
