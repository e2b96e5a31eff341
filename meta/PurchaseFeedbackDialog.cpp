#include "meta/PurchaseFeedbackDialog.h"

#include <array>
#include <utility>

#include "runtime/core/Log.h"
#include "shell/GameAssets.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

constexpr const char* successTitle = "Success!";
constexpr const char* successMessage = "Have fun with your purchase!";
constexpr const char* failureTitle = "Purchase failed!";
constexpr const char* goldSymbol = "coin-record-coin-0";
constexpr const char* energySymbol = "symbol-energy";
constexpr const char* itemSymbolPrefix = "symbol-item-";

// Layout as shares of the background: the symbol above the centre, its amount below it, the message lower.
constexpr double symbolY = -0.12;
constexpr double amountY = 0.1;
constexpr double amountWidth = 0.3;
constexpr double amountHeight = 0.12;
constexpr double messageY = 0.2;
constexpr double continueY = 0.36;
constexpr double messageWidth = 0.8;
constexpr double messageHeight = 0.22;

}  // namespace

const char* PurchaseFeedbackDialog::failureMessageKey(int code) {
    static constexpr std::array<std::pair<int, const char*>, 2> messages{
        {{1, "Sync problems."}, {2, "No Internet connection"}}};
    for (const auto& [known, key] : messages)
        if (known == code) return key;
    return "Purchase failed!";
}

PurchaseFeedbackDialog::PurchaseFeedbackDialog() : ClosableDialog(DialogSize::Medium) {
    const double width = bg()->width();
    const double height = bg()->height();
    _amountLabel = std::make_shared<UIText>(width * amountWidth, height * amountHeight, "", "amount-7");
    _amountLabel->alignPivot();
    _amountLabel->setY(height * amountY);
    addChild(_amountLabel);
    _messageLabel =
        std::make_shared<UIText>(width * messageWidth, height * messageHeight, "", "description-2");
    _messageLabel->alignPivot();
    _messageLabel->setY(height * messageY);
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

    if (_symbol) _symbol->removeFromParent(true);
    _symbol = GameAssets::shared().newImageFromTextureAtlas("huds", symbolName);
    if (_symbol) {
        _symbol->alignPivot();
        _symbol->setY(bg()->height() * symbolY);
        addChild(_symbol);
    } else {
        rt::log().error("Purchase result: no picture \"{}\" in atlas \"huds\"", symbolName);
    }
    _symbolName = std::move(symbolName);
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
    showFailure(code, std::string(itemSymbolPrefix) + "1");
}

}  // namespace bm
