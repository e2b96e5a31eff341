#pragma once

#include <functional>

#include "shell/UIDialog.h"

namespace bm {

// The information dialog.
class InfoDialog : public UIDialog {
  public:
    InfoDialog();

    void setDialogClosedCallback(std::function<void()> callback) {
        _dialogClosedCallback = std::move(callback);
    }

  private:
    void onTriggered(rt::Event& event);

    std::function<void()> _dialogClosedCallback;
};

}  // namespace bm
