#include "meta/GoldShopDialog.h"

namespace bm {

GoldShopDialog::GoldShopDialog() : UIDialog(DialogSize::Large) {
    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
}

void GoldShopDialog::onTriggered(rt::Event& event) {
    if (isCloseButton(event)) notifyClosed(_dialogClosedCallback);
}

}  // namespace bm
