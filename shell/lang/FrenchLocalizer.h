/*
 * Text table for codes containing "fr" but neither "es" nor "pt".
 */
#pragma once

#include "shell/lang/Localizer.h"

namespace bm {

class FrenchLocalizer : public Localizer {
  public:
    FrenchLocalizer();
};

}  // namespace bm
