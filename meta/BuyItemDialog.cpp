#include "meta/BuyItemDialog.h"

namespace bm {

BuyItemDialog::BuyItemDialog(int itemId) : UIDialog(DialogSize::Medium), _itemId(itemId) {
    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
}

void BuyItemDialog::onTriggered(rt::Event& event) {
    if (isCloseButton(event)) notifyClosed(_dialogClosedCallback);
}

}  // namespace bm
