#pragma once

#include "shell/ClosableDialog.h"

namespace bm {

// The gold shop.
class GoldShopDialog : public ClosableDialog {
  public:
    GoldShopDialog();
};

}  // namespace bm
