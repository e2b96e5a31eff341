#pragma once

#include "tools/sound/effects/Recipe.h"
#include "tools/sound/synth/Audio.h"
#include "tools/sound/synth/Rng.h"

#include <vector>

namespace sound {

// Turns a recipe into mono samples: each layer rendered, mixed at its start, then drive, echo and room.
// Levels are raw; mastering sets the final loudness.
class EffectRenderer {
  public:
    static Audio render(const Recipe& recipe, std::uint64_t seed);
    static std::vector<float> renderLayer(const Layer& layer, Rng& rng);
};

}  // namespace sound
