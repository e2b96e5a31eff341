#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/display/Image.h"
#include "shell/ClosableDialog.h"
#include "shell/UIText.h"

namespace bm {

// Tells the player how a purchase ended: a title, a message, the symbol of what was bought and the
// amount. The director puts it into one of its six forms right after making it.
class PurchaseFeedbackDialog : public ClosableDialog {
  public:
    PurchaseFeedbackDialog();

    void purchasedSuccessWithEarnedGoldBars(int gold);
    // The amount always reads "5/5": a refill fills the energy whatever the value.
    void purchasedSuccessWithEarnedEnergies(int energy);
    void purchasedSuccessWithEarnedItem(int itemId, int amount);
    void purchasedGoldFailWithErrorCode(int code);
    void purchasedEnergyFailWithErrorCode(int code);
    void purchasedItemFailWithErrorCode(int code);

    // The item of a successful item result; -1 for every other form.
    int itemId() const { return _itemId; }
    const std::string& titleText() const { return _titleText; }
    const std::string& messageText() const { return _messageLabel->text(); }
    const std::string& amountText() const { return _amountLabel->text(); }
    // Closes like the close button; null when the picture is missing.
    const std::shared_ptr<UIButton>& continueButton() const { return _continueButton; }
    // Empty until a form is set.
    const std::string& symbolName() const { return _symbolName; }
    // Null until a form is set, or when the picture is missing (logged).
    const std::shared_ptr<rt::Image>& symbol() const { return _symbol; }

    // "symbol-success" or "symbol-fail" beside the message; empty until a form is set.
    const std::string& statusSymbolName() const { return _statusSymbolName; }
    // Null until a form is set, or when the picture is missing (logged).
    const std::shared_ptr<rt::Image>& statusSymbol() const { return _statusSymbol; }

    // The message key of a failure code: 1 sync problems, 2 no connection, any other a plain failure.
    static const char* failureMessageKey(int code);

  private:
    void onTriggered(rt::Event& event) override;
    void show(const char* titleKey, const char* messageKey, std::string symbolName, std::string amount);
    void showFailure(int code, std::string symbolName);
    void showStatus(bool success);

    int _itemId = -1;
    std::string _titleText;
    std::string _symbolName;
    std::shared_ptr<rt::Image> _symbol;
    std::string _statusSymbolName;
    std::shared_ptr<rt::Image> _statusSymbol;
    std::shared_ptr<UIText> _amountLabel;
    std::shared_ptr<UIText> _messageLabel;
    std::shared_ptr<UIButton> _continueButton;
};

}  // namespace bm
