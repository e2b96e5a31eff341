#pragma once

#include "tools/sound/music/Score.h"

namespace sound {

// The start menu and map: calm and bright, harp and celesta over a soft pad, in D major.
Score menuScore();
// Levels: livelier, marimba, plucked bass and light drums under a flute and bells, in C major.
Score ingameScore();

}  // namespace sound
