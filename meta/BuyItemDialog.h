#pragma once

#include <functional>

#include "shell/ClosableDialog.h"

namespace bm {

// The item pack dialog: sells one item for gold.
class BuyItemDialog : public ClosableDialog {
  public:
    explicit BuyItemDialog(int itemId);

    int itemId() const { return _itemId; }
    // Called when Buy is pressed with too little gold.
    void setInsufficientGoldCallback(std::function<void()> callback) {
        _insufficientGoldCallback = std::move(callback);
    }

  private:
    int _itemId;
    std::function<void()> _insufficientGoldCallback;
};

}  // namespace bm
