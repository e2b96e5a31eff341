#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "runtime/core/Disposable.h"
#include "runtime/display/Rectangle.h"

namespace rt {

// A picture on the renderer: either a whole SDL_Texture (a root, which owns it) or a region of another
// texture (a sub-texture of an atlas). A trimmed sub-texture has a frame: its pixels sit at (-frame.x,
// -frame.y) inside an untrimmed box of frame.width x frame.height, and width()/height() report that untrimmed
// size. Create on the main thread only. Disposing a root destroys the SDL_Texture; its sub-textures then draw
// nothing.
class Texture : public Disposable, public std::enable_shared_from_this<Texture> {
  public:
    // Uploads the surface (any pixel format). Null, with a logged error, when SDL refuses.
    static std::shared_ptr<Texture> fromSurface(SDL_Renderer* renderer, SDL_Surface* surface);
    // A texture the renderer can draw into (transparent at first). Null, logged, when SDL refuses.
    static std::shared_ptr<Texture> createRenderTarget(SDL_Renderer* renderer, int width, int height);
    // A region of `parent` given in the parent's own (untrimmed) coordinates. A region reaching beyond a root
    // texture is clipped to it (logged); beyond a trimmed parent's pixels it becomes a trimmed frame. `frame`
    // (atlas frameX/frameY/frameWidth/frameHeight) applies to regions that lie wholly on the parent's pixels.
    static std::shared_ptr<Texture> fromRegion(const std::shared_ptr<Texture>& parent, Rectangle region,
                                               std::optional<Rectangle> frame = {});
    // Destroys every root texture made on this renderer; call before SDL_DestroyRenderer.
    static void disposeAllOf(SDL_Renderer* renderer);
    // What the live root textures (not their silhouettes) take decoded, at 4 bytes a pixel.
    static std::size_t decodedBytesHeld();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture() override;

    double width() const { return _frame ? _frame->width : _region.width; }
    double height() const { return _frame ? _frame->height : _region.height; }
    const std::optional<Rectangle>& frame() const { return _frame; }
    // Where the pixels lie inside the untrimmed box.
    Rectangle contentRect() const;
    // The pixels' rectangle in the root texture.
    const Rectangle& region() const { return _region; }
    bool isSubTexture() const { return _root != nullptr; }
    // Every texel has full alpha (known for pictures uploaded from a surface): drawn at full alpha, it may
    // replace what lies below instead of being blended over it, which the software renderer does far faster.
    bool isOpaque() const { return rootTexture()._opaque; }

    // Normalised texture coordinate of a point given in the untrimmed box (meaningful on the content).
    SDL_FPoint uv(double x, double y) const;
    // The SDL_Texture to draw with; null once this texture or its root is disposed.
    SDL_Texture* handle() const;
    // A white copy keeping the alpha, for additive colour offsets. Made on first use; may switch render
    // targets, so call it only between batches. Null when the renderer cannot make one.
    SDL_Texture* silhouette() const;

  private:
    Texture() = default;
    static std::shared_ptr<Texture> adopt(SDL_Renderer* renderer, SDL_Texture* handle, int width, int height);
    void onDispose() override;
    const Texture& rootTexture() const { return _root ? *_root : *this; }

    // Root only.
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _handle = nullptr;
    mutable SDL_Texture* _silhouette = nullptr;
    mutable bool _silhouetteFailed = false;
    int _rootWidth = 0;
    int _rootHeight = 0;
    bool _opaque = false;

    // Sub-texture only.
    std::shared_ptr<Texture> _root;

    Rectangle _region;
    std::optional<Rectangle> _frame;
};

}  // namespace rt
