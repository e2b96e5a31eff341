#pragma once

namespace rt {

// Hover: a pointer moving with no button pressed (mice only; touch screens report none).
enum class TouchPhase { Began, Moved, Ended, Hover };

}  // namespace rt
