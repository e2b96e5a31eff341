#include "meta/SelectableDialog.h"

namespace bm {

SelectableDialog::SelectableDialog() : ClosableDialog(DialogSize::Small) {}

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
