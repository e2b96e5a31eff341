#include "meta/InfoDialog.h"

namespace bm {

InfoDialog::InfoDialog() : UIDialog(DialogSize::Large) {
    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
}

void InfoDialog::onTriggered(rt::Event& event) {
    if (isCloseButton(event)) notifyClosed(_dialogClosedCallback);
}

}  // namespace bm
