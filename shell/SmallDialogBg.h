/*
 * Supplies the picture and title style for the small dialog background.
 */
#pragma once

#include "shell/TitledDialogBg.h"

namespace bm {

class SmallDialogBg : public TitledDialogBg {
  public:
    SmallDialogBg() : TitledDialogBg("bg-dialog-small", "dialog-title-1") {}
};

}  // namespace bm
