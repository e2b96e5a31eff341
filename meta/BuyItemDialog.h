#pragma once

#include <functional>
#include <memory>

#include "player/ResultCode.h"
#include "runtime/display/Image.h"
#include "shell/ClosableDialog.h"
#include "shell/UIText.h"

namespace bm {

// The item pack dialog: sells a pack of three of one item for gold (the only item is the hammer).
class BuyItemDialog : public ClosableDialog {
  public:
    static constexpr const char* amountText = "x3";
    static constexpr const char* priceText = "9";

    explicit BuyItemDialog(int itemId);

    int itemId() const { return _itemId; }
    // Called when Buy is pressed with too little gold.
    void setInsufficientGoldCallback(std::function<void()> callback) {
        _insufficientGoldCallback = std::move(callback);
    }
    // The answer of the player's buyItem, handed on unchanged to the director. It needs nothing of the
    // dialog: the answer of the game service may come after the dialog is gone, and it still has to take
    // the sync screen down.
    static void buyItemSuccess(int itemId, int amount, ResultCode code);

    // Null when its picture is missing (logged).
    const std::shared_ptr<UIButton>& buyButton() const { return _buyButton; }
    const std::shared_ptr<rt::Image>& itemImage() const { return _itemImage; }
    const std::shared_ptr<UIText>& descriptionLabel() const { return _descriptionLabel; }

  private:
    void onTriggered(rt::Event& event) override;
    void buy();

    int _itemId;
    std::function<void()> _insufficientGoldCallback;
    std::shared_ptr<rt::Image> _itemImage;
    std::shared_ptr<UIText> _descriptionLabel;
    std::shared_ptr<UIButton> _buyButton;
};

}  // namespace bm
