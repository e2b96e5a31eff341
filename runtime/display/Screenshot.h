#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace rt {

// Reads back what the renderer has drawn (call before presenting).
class Screenshot {
  public:
    using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

    // RGBA32 copy of the current render target; null (logged) on failure.
    static SurfacePtr capture(SDL_Renderer* renderer);
    // false (logged) on failure.
    static bool savePng(SDL_Renderer* renderer, const std::string& path);
};

}  // namespace rt
