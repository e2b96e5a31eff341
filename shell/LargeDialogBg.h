/*
 * Supplies the picture and title style for the large dialog background.
 */
#pragma once

#include "shell/TitledDialogBg.h"

namespace bm {

class LargeDialogBg : public TitledDialogBg {
  public:
    LargeDialogBg() : TitledDialogBg("bg-dialog-large", "dialog-title-2") {}
};

}  // namespace bm
