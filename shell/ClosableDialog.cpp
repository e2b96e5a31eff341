/*
 * Passes the triggered events that reach the dialog to an overridable handler, which reports a
 * close-button press through the stored callback.
 */
#include "shell/ClosableDialog.h"

namespace bm {

ClosableDialog::ClosableDialog(DialogSize size) : UIDialog(size) {
    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
}

void ClosableDialog::onTriggered(rt::Event& event) {
    if (isCloseButton(event)) notifyClosed(_dialogClosedCallback);
}

}  // namespace bm
