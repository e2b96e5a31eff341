#include "meta/InboxDialog.h"

namespace bm {

InboxDialog::InboxDialog() : UIDialog(DialogSize::Small) {
    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
}

void InboxDialog::onTriggered(rt::Event& event) {
    if (isCloseButton(event)) notifyClosed(_dialogClosedCallback);
}

void InboxDialog::createInboxRequestSlots() {}

}  // namespace bm
