#pragma once

#include "tools/sound/effects/Layer.h"

#include <vector>

namespace sound {

// A whole effect: its layers, mixed, then a little shared space and colour.
struct Recipe {
    std::vector<Layer> layers;
    double drive = 0.0;      // soft saturation before the space, for weight
    double echo = 0.0;       // level of the echo repeats
    double echoTime = 0.12;  // s
    double echoFeedback = 0.3;
    double reverb = 0.0;  // level of the room
    double room = 0.5;    // size of the room, 0 to 1
    double trimDb = 0.0;  // loudness relative to the common level of all effects
};

}  // namespace sound
