#include "meta/InfoDialog.h"

namespace bm {

InfoDialog::InfoDialog() : ClosableDialog(DialogSize::Large) {}

}  // namespace bm
