#include "meta/LuckyWheelDialog.h"

namespace bm {

LuckyWheelDialog::LuckyWheelDialog() : UIDialog(DialogSize::Large) {
    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
}

void LuckyWheelDialog::onTriggered(rt::Event& event) {
    if (isCloseButton(event)) notifyClosed(_dialogClosedCallback);
}

}  // namespace bm
