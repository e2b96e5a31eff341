#include "meta/SelectableDialog.h"

namespace bm {

SelectableDialog::SelectableDialog() : UIDialog(DialogSize::Small) {
    addEventListener(rt::Event::TRIGGERED, [this](rt::Event& event) { onTriggered(event); });
}

void SelectableDialog::onTriggered(rt::Event& event) {
    if (isCloseButton(event)) notifyClosed(_dialogClosedCallback);
}

void SelectableDialog::buildAppFriends() {
    _mode = Mode::Ask;
}

void SelectableDialog::buildInvitableFriends() {
    _mode = Mode::Invite;
}

void SelectableDialog::sendEnergy() {
    _mode = Mode::Send;
}

}  // namespace bm
