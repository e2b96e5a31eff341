/*
 * Text table for codes containing "de", tested after Spanish, Portuguese and French.
 */
#pragma once

#include "shell/lang/Localizer.h"

namespace bm {

class GermanLocalizer : public Localizer {
  public:
    GermanLocalizer();
};

}  // namespace bm
