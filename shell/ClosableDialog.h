#pragma once

#include <functional>

#include "runtime/display/Event.h"
#include "shell/UIDialog.h"

namespace bm {

// A dialog the player can close: it keeps the closed callback the director sets and calls it, never
// removing itself. Its buttons' triggered events all reach onTriggered.
class ClosableDialog : public UIDialog {
  public:
    explicit ClosableDialog(DialogSize size);

    void setDialogClosedCallback(std::function<void()> callback) {
        _dialogClosedCallback = std::move(callback);
    }

  protected:
    const std::function<void()>& dialogClosedCallback() const { return _dialogClosedCallback; }
    // Every triggered event that reaches the dialog; the base closes on its close button.
    virtual void onTriggered(rt::Event& event);

  private:
    std::function<void()> _dialogClosedCallback;
};

}  // namespace bm
