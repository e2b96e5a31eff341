#pragma once

#include "runtime/display/DisplayObjectContainer.h"

namespace rt {

// The plain container the game builds its layers, scenes and dialogs from.
class Sprite : public DisplayObjectContainer {};

}  // namespace rt
