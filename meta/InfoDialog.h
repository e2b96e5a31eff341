#pragma once

#include "shell/ClosableDialog.h"

namespace bm {

// The information dialog.
class InfoDialog : public ClosableDialog {
  public:
    InfoDialog();
};

}  // namespace bm
