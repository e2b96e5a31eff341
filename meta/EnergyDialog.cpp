#include "meta/EnergyDialog.h"

namespace bm {

EnergyDialog::EnergyDialog() : UIDialog(DialogSize::Medium) {
    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
}

void EnergyDialog::onTriggered(rt::Event& event) {
    if (isCloseButton(event)) notifyClosed(_dialogClosedCallback);
}

}  // namespace bm
