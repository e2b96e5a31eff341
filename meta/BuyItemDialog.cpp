#include "meta/BuyItemDialog.h"

namespace bm {

BuyItemDialog::BuyItemDialog(int itemId) : ClosableDialog(DialogSize::Medium), _itemId(itemId) {}

}  // namespace bm
