/*
 * Supplies the picture and title style for the medium dialog background.
 */
#pragma once

#include "shell/TitledDialogBg.h"

namespace bm {

class MediumDialogBg : public TitledDialogBg {
  public:
    MediumDialogBg() : TitledDialogBg("bg-dialog-medium", "dialog-title-1") {}
};

}  // namespace bm
