/*
 * Text table for codes containing "it", the last test before English.
 */
#pragma once

#include "shell/lang/Localizer.h"

namespace bm {

class ItalianLocalizer : public Localizer {
  public:
    ItalianLocalizer();
};

}  // namespace bm
