#pragma once

namespace rt {

enum class ButtonState { Up, Down, Over, Disabled };

}  // namespace rt
