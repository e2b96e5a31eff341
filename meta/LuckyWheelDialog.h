#pragma once

#include "shell/ClosableDialog.h"

namespace bm {

// The lucky wheel.
class LuckyWheelDialog : public ClosableDialog {
  public:
    LuckyWheelDialog();
};

}  // namespace bm
