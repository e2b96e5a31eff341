/*
 * Text table used when the locale code matches no other language.
 */
#pragma once

#include "shell/lang/Localizer.h"

namespace bm {

class EnglishLocalizer : public Localizer {
  public:
    EnglishLocalizer();
};

}  // namespace bm
