#pragma once

#include <functional>

#include "shell/ClosableDialog.h"

namespace bm {

// The energy dialog.
class EnergyDialog : public ClosableDialog {
  public:
    EnergyDialog();

    // Called when Refill is pressed with too little gold.
    void setInsufficientGoldCallback(std::function<void()> callback) {
        _insufficientGoldCallback = std::move(callback);
    }

  private:
    std::function<void()> _insufficientGoldCallback;
};

}  // namespace bm
