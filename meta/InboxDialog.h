#pragma once

#include <functional>

#include "shell/UIDialog.h"

namespace bm {

// The inbox of the player's pending requests.
class InboxDialog : public UIDialog {
  public:
    InboxDialog();

    void setDialogClosedCallback(std::function<void()> callback) {
        _dialogClosedCallback = std::move(callback);
    }
    // Fills the request rows; the director calls it right after the dialog's slide starts.
    void createInboxRequestSlots();

  private:
    void onTriggered(rt::Event& event);

    std::function<void()> _dialogClosedCallback;
};

}  // namespace bm
