#pragma once

#include <functional>

#include "shell/UIDialog.h"

namespace bm {

// The item pack dialog: sells one item for gold.
class BuyItemDialog : public UIDialog {
  public:
    explicit BuyItemDialog(int itemId);

    void setDialogClosedCallback(std::function<void()> callback) {
        _dialogClosedCallback = std::move(callback);
    }
    int itemId() const { return _itemId; }
    // Called when Buy is pressed with too little gold.
    void setInsufficientGoldCallback(std::function<void()> callback) {
        _insufficientGoldCallback = std::move(callback);
    }

  private:
    void onTriggered(rt::Event& event);

    std::function<void()> _dialogClosedCallback;
    int _itemId;
    std::function<void()> _insufficientGoldCallback;
};

}  // namespace bm
