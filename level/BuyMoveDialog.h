#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/display/Event.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "shell/UIButton.h"
#include "shell/UIText.h"

namespace bm {

// The out-of-moves offer: five more moves for gold, or the close that loses the level. A plain container
// centred on the origin; the level scene moves and removes it.
class BuyMoveDialog : public rt::Sprite {
  public:
    static constexpr int movesPerPurchase = 5;

    // `numOfBuyMoveTimes` extensions were bought in this attempt already; they set the price.
    BuyMoveDialog(int numOfBuyMoveTimes, std::string text);

    // Buy with the gold for it; without it the gold shop opens over the offer instead.
    void setBuyMoveCallback(std::function<void()> callback) { _buyMoveCallback = std::move(callback); }
    void setDialogClosedCallback(std::function<void()> callback) {
        _dialogClosedCallback = std::move(callback);
    }
    // The gold tab alone when the next extension is affordable, else nothing of the top HUD.
    void updateHudStates() const;
    // Whether Buy opened the gold shop since the last purchase began; the gold bought there may resume the
    // purchase once.
    bool openedGoldShop() const { return _openedGoldShop; }
    void clearGoldShopVisit() { _openedGoldShop = false; }

    int numOfBuyMoveTimes() const { return _numOfBuyMoveTimes; }
    int price() const { return _price; }
    // Null when a picture is missing (logged).
    const std::shared_ptr<rt::Image>& background() const { return _background; }
    const std::shared_ptr<UIButton>& buyButton() const { return _buyButton; }
    const std::shared_ptr<UIButton>& closeButton() const { return _closeButton; }
    const std::shared_ptr<UIText>& title() const { return _title; }
    const std::shared_ptr<UIText>& text() const { return _text; }
    const std::shared_ptr<UIText>& priceLabel() const { return _priceLabel; }

  private:
    void onTriggered(rt::Event& event);
    void addBuyButton(double width, double height);

    int _numOfBuyMoveTimes;
    int _price;
    bool _openedGoldShop = false;
    std::function<void()> _buyMoveCallback, _dialogClosedCallback;
    std::shared_ptr<rt::Image> _background;
    std::shared_ptr<UIButton> _buyButton, _closeButton;
    std::shared_ptr<UIText> _title, _text, _priceLabel;
};

}  // namespace bm
