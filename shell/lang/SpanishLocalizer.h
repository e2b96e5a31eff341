/*
 * Text table tested first, for codes containing "es" anywhere.
 */
#pragma once

#include "shell/lang/Localizer.h"

namespace bm {

class SpanishLocalizer : public Localizer {
  public:
    SpanishLocalizer();
};

}  // namespace bm
