#pragma once

#include <functional>

#include "shell/UIDialog.h"

namespace bm {

// The energy dialog.
class EnergyDialog : public UIDialog {
  public:
    EnergyDialog();

    void setDialogClosedCallback(std::function<void()> callback) {
        _dialogClosedCallback = std::move(callback);
    }
    // Called when Refill is pressed with too little gold.
    void setInsufficientGoldCallback(std::function<void()> callback) {
        _insufficientGoldCallback = std::move(callback);
    }

  private:
    void onTriggered(rt::Event& event);

    std::function<void()> _dialogClosedCallback;
    std::function<void()> _insufficientGoldCallback;
};

}  // namespace bm
