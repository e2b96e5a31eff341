#pragma once

#include <functional>

#include "shell/UIDialog.h"

namespace bm {

// The lucky wheel.
class LuckyWheelDialog : public UIDialog {
  public:
    LuckyWheelDialog();

    void setDialogClosedCallback(std::function<void()> callback) {
        _dialogClosedCallback = std::move(callback);
    }

  private:
    void onTriggered(rt::Event& event);

    std::function<void()> _dialogClosedCallback;
};

}  // namespace bm
