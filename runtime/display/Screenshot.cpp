/*
 * Reads the renderer's pixels into a surface and can write them out as a PNG. savePng builds on
 * capture, which has already logged the reason when it returns null, and the owning pointer frees
 * the surface on every return path.
 */
#include "runtime/display/Screenshot.h"

#include <SDL_image.h>

#include "runtime/core/Log.h"

namespace rt {

Screenshot::SurfacePtr Screenshot::capture(SDL_Renderer* renderer) {
    SurfacePtr none(nullptr, SDL_FreeSurface);
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        log().error("Screenshot: no renderer output to read ({})", SDL_GetError());
        return none;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!surface) {
        log().error("Screenshot: {}", SDL_GetError());
        return none;
    }
    // The null rectangle asks for the whole area; the requested format matches the surface's, and
    // its pitch places each row correctly.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) !=
        0) {
        log().error("Screenshot: reading pixels failed: {}", SDL_GetError());
        return none;
    }
    return surface;
}

bool Screenshot::savePng(SDL_Renderer* renderer, const std::string& path) {
    SurfacePtr surface = capture(renderer);
    if (!surface) return false;
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        log().error("Screenshot: cannot write '{}': {}", path, IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace rt
