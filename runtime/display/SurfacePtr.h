#pragma once

#include <SDL.h>

#include <memory>

namespace rt {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// An owned SDL surface; safe to make on one thread and free on another.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace rt
