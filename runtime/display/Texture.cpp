/*
 * Manages SDL textures as roots, which own a handle, and regions, which own none and point at a
 * root. Creation from a surface or as a render target ends in adopt(), which lists the root so
 * that disposeAllOf() can reach it. Drawing data is resolved through the root: handle() and
 * silhouette() return its textures, and uv() maps a region's coordinates onto its pixels.
 * Disposing a root therefore leaves its regions without a handle.
 */
#include "runtime/display/Texture.h"

#include <algorithm>
#include <vector>

#include "runtime/core/Log.h"

namespace rt {

namespace {

// Live roots, so the renderer's owner can destroy them while the renderer still exists.
std::vector<std::weak_ptr<Texture>>& liveRoots() {
    // Weak references, so being listed keeps no texture alive.
    static std::vector<std::weak_ptr<Texture>> roots;
    return roots;
}

// Every pixel's alpha is full. Stops at the first that is not, so pictures with a transparent corner
// (sprites, atlas pages) cost almost nothing; opaque backgrounds are read once.
bool everyPixelOpaque(SDL_Surface* surface) {
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
    // Pixels are read directly as 32-bit words, so other layouts and surfaces that need locking
    // are reported as not opaque without being examined.
    if (surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
    const Uint32 mask = surface->format->Amask;
    for (int y = 0; y < surface->h; ++y) {
        // The pitch counts bytes and may include row padding, so the row is found through a byte
        // pointer. Widening y first keeps the product from overflowing int.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          std::ptrdiff_t(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

}  // namespace

// The surface is only read, never freed, so it stays the caller's to release. Returns null after
// logging when an argument is missing or SDL fails.
std::shared_ptr<Texture> Texture::fromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!renderer || !surface) {
        log().error("Texture::fromSurface: no {}", renderer ? "surface" : "renderer");
        return nullptr;
    }
    SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer, surface);
    if (!handle) {
        log().error("Texture::fromSurface: {} ({}x{})", SDL_GetError(), surface->w, surface->h);
        return nullptr;
    }
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    auto texture = adopt(renderer, handle, surface->w, surface->h);
    texture->_opaque = everyPixelOpaque(surface);
    return texture;
}

std::shared_ptr<Texture> Texture::createRenderTarget(SDL_Renderer* renderer, int width, int height) {
    // A missing renderer or a size that is not positive skips SDL and takes the same failure path
    // as an SDL error.
    SDL_Texture* handle =
        renderer && width > 0 && height > 0
            ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height)
            : nullptr;
    if (!handle) {
        log().error("Texture::createRenderTarget: {}x{}: {}", width, height, SDL_GetError());
        return nullptr;
    }
    return adopt(renderer, handle, width, height);
}

// Takes ownership of the handle, which onDispose() destroys. The size given has to be the real one
// in pixels, as uv() divides by it.
std::shared_ptr<Texture> Texture::adopt(SDL_Renderer* renderer, SDL_Texture* handle, int width, int height) {
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    std::shared_ptr<Texture> texture(new Texture());
    texture->_renderer = renderer;
    texture->_handle = handle;
    texture->_rootWidth = width;
    texture->_rootHeight = height;
    texture->_region = {0, 0, double(width), double(height)};

    auto& roots = liveRoots();
    // Dropping dead entries on each addition keeps the list from growing with every texture ever
    // made.
    std::erase_if(roots, [](const std::weak_ptr<Texture>& w) { return w.expired(); });
    roots.push_back(texture);
    return texture;
}

std::shared_ptr<Texture> Texture::fromRegion(const std::shared_ptr<Texture>& parent, Rectangle region,
                                             std::optional<Rectangle> frame) {
    if (!parent) {
        log().error("Texture::fromRegion: no parent texture");
        return nullptr;
    }
    if (region.width < 0 || region.height < 0) {
        log().warn("Texture::fromRegion: negative size {}x{} taken as 0", region.width, region.height);
        region.width = std::max(0.0, region.width);
        region.height = std::max(0.0, region.height);
    }
    // The region is given in the parent's outer coordinates, where the stored pixels may start
    // further in if the parent has a frame.
    Rectangle content = parent->contentRect();
    Rectangle onPixels = region.intersection(content);
    std::shared_ptr<Texture> texture(new Texture());
    // Links straight to the root, so regions of regions never form a chain, and the shared pointer
    // keeps the root alive without the parent.
    texture->_root = parent->_root ? parent->_root : parent;
    // Converts to root pixels: a parent stored at (100, 50) whose content starts at (5, 5) puts a
    // region at (10, 10) at (105, 55).
    texture->_region = {parent->_region.x + onPixels.x - content.x,
                        parent->_region.y + onPixels.y - content.y, onPixels.width, onPixels.height};

    bool wholly = onPixels == region;
    // A root has no trimmed margin that the region could be reaching into, so the region shrinks
    // to the real pixels and a given frame still applies.
    if (!wholly && !parent->isSubTexture()) {
        log().warn("Texture::fromRegion: region ({}, {}, {}x{}) reaches beyond the {}x{} texture; clipped",
                   region.x, region.y, region.width, region.height, content.width, content.height);
        wholly = true;
    }
    if (!wholly) {
        if (frame)
            log().warn("Texture::fromRegion: frame ignored on a region beyond a trimmed parent's pixels");
        // Remembers the transparent margin. With parent content at (5, 5) sized 40x40, a region
        // (0, 0, 20, 20) stores 15x15 pixels and the frame (-5, -5, 20, 20), so its size still
        // reads as 20x20 in the frame.
        texture->_frame =
            Rectangle{region.x - onPixels.x, region.y - onPixels.y, region.width, region.height};
    } else if (frame) {
        texture->_frame = frame;
    }
    return texture;
}

void Texture::disposeAllOf(SDL_Renderer* renderer) {
    auto roots = liveRoots();  // dispose() may not touch the list, but copy anyway: it is cheap and safe
    for (auto& weak : roots)
        if (auto t = weak.lock(); t && t->_renderer == renderer) t->dispose();
    std::erase_if(liveRoots(), [](const std::weak_ptr<Texture>& w) { return w.expired(); });
}

std::size_t Texture::decodedBytesHeld() {
    std::size_t bytes = 0;
    // Counts 4 bytes a pixel, so a 1024x512 root adds 2,097,152. Regions add nothing, as they
    // share a root's pixels, and silhouettes are left out.
    for (const auto& weak : liveRoots())
        if (auto t = weak.lock(); t && t->_handle)
            bytes += std::size_t(t->_rootWidth) * std::size_t(t->_rootHeight) * 4;
    return bytes;
}

Texture::~Texture() {
    onDispose();
}

// Runs from the destructor too, possibly after an earlier disposal; clearing both pointers makes
// the second run do nothing.
void Texture::onDispose() {
    if (_silhouette) SDL_DestroyTexture(_silhouette);
    if (_handle) SDL_DestroyTexture(_handle);
    _silhouette = nullptr;
    _handle = nullptr;
}

Rectangle Texture::contentRect() const {
    if (!_frame) return {0, 0, _region.width, _region.height};
    // The frame's offset is negated: a frame at (-5, -5) means the pixels start at (5, 5).
    return {-_frame->x, -_frame->y, _region.width, _region.height};
}

SDL_FPoint Texture::uv(double x, double y) const {
    const Texture& root = rootTexture();
    Rectangle content = contentRect();
    // With the region at 100, content starting at 5 and a root 200 wide, x = 25 gives pixel 120
    // and u = 0.6.
    double px = _region.x + (x - content.x);
    double py = _region.y + (y - content.y);
    return {float(px / std::max(1, root._rootWidth)), float(py / std::max(1, root._rootHeight))};
}

SDL_Texture* Texture::handle() const {
    // Both have to be alive: a region can be disposed by itself, or outlive the disposal of its
    // root.
    if (isDisposed()) return nullptr;
    const Texture& root = rootTexture();
    return root.isDisposed() ? nullptr : root._handle;
}

// Builds, on first use, a copy of the root with every colour turned white and its alpha kept. It
// is cached on the root at the same size, so all its regions share it and the coordinates from
// uv() fit both.
SDL_Texture* Texture::silhouette() const {
    const Texture& root = rootTexture();
    SDL_Texture* source = handle();
    // A failure is remembered, so a texture that cannot have a silhouette is not tried and logged
    // again on each call.
    if (!source || root._silhouetteFailed) return nullptr;
    if (root._silhouette) return root._silhouette;

    SDL_Renderer* r = root._renderer;
    SDL_Texture* white = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           root._rootWidth, root._rootHeight);
    if (!white) {
        log().error("Texture: no render target for a colour offset: {}", SDL_GetError());
        root._silhouetteFailed = true;
        return nullptr;
    }
    // Copy the pixels as they are (alpha included), then saturate red, green and blue with an additive fill,
    // which leaves the alpha alone. Only standard blend modes, so the software renderer can do it too.
    SDL_Texture* previousTarget = SDL_GetRenderTarget(r);
    // Target, blend mode and colour are saved and put back below, so a call in the middle of
    // drawing does not disturb the caller's state.
    SDL_BlendMode previousDrawMode;
    SDL_GetRenderDrawBlendMode(r, &previousDrawMode);
    Uint8 pr, pg, pb, pa;
    SDL_GetRenderDrawColor(r, &pr, &pg, &pb, &pa);

    SDL_SetRenderTarget(r, white);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 0);
    SDL_RenderClear(r);
    // Without blending, the copy replaces the target's alpha as well. The mode set back afterwards
    // is the one adopt() gave the handle.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, source, nullptr, nullptr);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_ADD);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    // A pixel (10, 200, 30) with alpha 128 becomes (255, 255, 255) with alpha still 128.
    SDL_RenderFillRect(r, nullptr);

    SDL_SetRenderTarget(r, previousTarget);
    SDL_SetRenderDrawBlendMode(r, previousDrawMode);
    SDL_SetRenderDrawColor(r, pr, pg, pb, pa);
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_ADD);
    SDL_SetTextureScaleMode(white, SDL_ScaleModeLinear);
    // Owned by the root from here on and destroyed with its handle in onDispose().
    root._silhouette = white;
    return white;
}

}  // namespace rt
