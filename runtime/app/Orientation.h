#pragma once

namespace rt {

// The two ways a display can stand.
enum class Orientation { Landscape, Portrait };

}  // namespace rt
