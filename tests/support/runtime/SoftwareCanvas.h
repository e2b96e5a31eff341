#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "runtime/display/Texture.h"

namespace rt {
class Stage;
}

namespace rt::test {

// An SDL software renderer drawing into a surface: the headless way to render a stage and look at its pixels.
// Textures made on it are destroyed with it.
class SoftwareCanvas {
  public:
    SoftwareCanvas(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    SDL_Renderer* renderer() const { return _renderer; }
    int width() const { return _surface->w; }
    int height() const { return _surface->h; }

    void render(Stage& stage);
    // RGBA of the pixel as last rendered; transparent black outside the canvas.
    SDL_Color pixel(int x, int y) const;
    bool savePng(const std::string& path) const;

    // A texture of the given size whose pixels come from `color(x, y)`.
    std::shared_ptr<Texture> makeTexture(int width, int height,
                                         const std::function<SDL_Color(int, int)>& color);
    std::shared_ptr<Texture> makeSolidTexture(int width, int height, SDL_Color color);

  private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
};

}  // namespace rt::test
