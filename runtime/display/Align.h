/*
 * Names the horizontal and vertical positions used when aligning within bounds.
 */
#pragma once

namespace rt {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

}  // namespace rt
