#include "meta/GoldShopDialog.h"

namespace bm {

GoldShopDialog::GoldShopDialog() : ClosableDialog(DialogSize::Large) {}

}  // namespace bm
