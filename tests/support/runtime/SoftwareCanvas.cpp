/*
 * Renders into an in-memory SDL surface, so a stage can be drawn and inspected without a window.
 * The constructor makes the surface, then the software renderer that draws on it; drawing, reading
 * back and texture making all go through that renderer. The destructor undoes this in reverse
 * order.
 */
#include "support/runtime/SoftwareCanvas.h"

#include <stdexcept>

#include "runtime/display/Screenshot.h"
#include "runtime/display/Stage.h"

namespace rt::test {

SoftwareCanvas::SoftwareCanvas(int width, int height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!_surface) throw std::runtime_error(std::string("SoftwareCanvas: ") + SDL_GetError());
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    // Throwing from a constructor skips the destructor, so the surface has to be freed here.
    if (!_renderer) {
        SDL_FreeSurface(_surface);
        throw std::runtime_error(std::string("SoftwareCanvas: ") + SDL_GetError());
    }
}

SoftwareCanvas::~SoftwareCanvas() {
    // Must come first: SDL_DestroyRenderer frees the renderer's textures itself, while tests may
    // still hold shared pointers to them.
    Texture::disposeAllOf(_renderer);
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
}

void SoftwareCanvas::render(Stage& stage) {
    stage.render(_renderer);
    // SDL may queue draw commands; flushing makes them reach the surface now.
    SDL_RenderFlush(_renderer);
}

SDL_Color SoftwareCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {0, 0, 0, 0};
    Uint8 rgba[4] = {0, 0, 0, 0};
    SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(_renderer, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

bool SoftwareCanvas::savePng(const std::string& path) const {
    return Screenshot::savePng(_renderer, path);
}

std::shared_ptr<Texture> SoftwareCanvas::makeTexture(int w, int h,
                                                     const std::function<SDL_Color(int, int)>& color) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    for (int y = 0; y < h; ++y) {
        // Step by pitch, not 4 * w, since SDL may pad rows.
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            SDL_Color c = color(x, y);
            row[4 * x + 0] = c.r;
            row[4 * x + 1] = c.g;
            row[4 * x + 2] = c.b;
            row[4 * x + 3] = c.a;
        }
    }
    auto texture = Texture::fromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

std::shared_ptr<Texture> SoftwareCanvas::makeSolidTexture(int w, int h, SDL_Color color) {
    return makeTexture(w, h, [color](int, int) { return color; });
}

}  // namespace rt::test
