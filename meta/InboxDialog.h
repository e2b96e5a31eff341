#pragma once

#include "shell/ClosableDialog.h"

namespace bm {

// The inbox of the player's pending requests.
class InboxDialog : public ClosableDialog {
  public:
    InboxDialog();

    // Fills the request rows; the director calls it right after the dialog's slide starts.
    void createInboxRequestSlots();
};

}  // namespace bm
