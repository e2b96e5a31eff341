/*
 * Text table for codes containing "pt" but not "es".
 */
#pragma once

#include "shell/lang/Localizer.h"

namespace bm {

class PortugueseLocalizer : public Localizer {
  public:
    PortugueseLocalizer();
};

}  // namespace bm
