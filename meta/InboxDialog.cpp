#include "meta/InboxDialog.h"

namespace bm {

InboxDialog::InboxDialog() : ClosableDialog(DialogSize::Small) {}

void InboxDialog::createInboxRequestSlots() {}

}  // namespace bm
