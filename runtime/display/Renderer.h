#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/display/MaskRegion.h"
#include "runtime/display/Rectangle.h"
#include "runtime/display/RenderState.h"

namespace rt {

class Texture;

// A vertex in a node's own space. (u, v) is a normalised coordinate of the texture's root (Texture::uv);
// colour multiplies the texel (rgb) and carries the vertex alpha (a).
struct MeshVertex {
    float x, y;
    float u, v;
    SDL_Color color;
};

// Draws triangles through SDL_RenderGeometry, batched by texture, clipped on the CPU against the active
// masks. The same path serves the GPU and the software renderer. Nodes call it from DisplayObject::draw; a
// subclass (text, for instance) may emit any textured triangles through drawTriangles.
class Renderer {
  public:
    explicit Renderer(SDL_Renderer* renderer);

    SDL_Renderer* sdlRenderer() const { return _renderer; }

    void beginFrame();
    // Submits what is batched. Also called on every change of texture.
    void flush();
    // SDL_RenderGeometry calls since beginFrame.
    int drawCallCount() const { return _drawCalls; }

    // texture null: untextured (vertex colours only). A disposed texture draws nothing.
    void drawTriangles(const Texture* texture, std::span<const MeshVertex> vertices,
                       std::span<const int> indices, const RenderState& state);
    // The part `source` of the texture's untrimmed box, drawn onto `target` (both in the node's space).
    void drawTextureQuad(const Texture& texture, const Rectangle& source, const Rectangle& target,
                         std::uint32_t tint, const RenderState& state);
    void drawColorQuad(const Rectangle& target, std::uint32_t color, const RenderState& state);

    // Masks nest: content is drawn only inside every pushed region (regions in render-target pixels).
    void pushMask(MaskRegion region);
    void popMask();

  private:
    void emit(SDL_Texture* texture, std::span<const ClipVertex> polygon);
    void useTexture(SDL_Texture* texture);
    void submit(SDL_Texture* texture, SDL_BlendMode mode, const std::vector<SDL_Vertex>& vertices,
                const std::vector<int>& indices);
    void drawColorOffset(const Texture* texture, size_t firstVertex, size_t firstIndex,
                         const RenderState& state);

    SDL_Renderer* _renderer;
    std::vector<MaskRegion> _masks;
    SDL_Texture* _batchTexture = nullptr;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    int _drawCalls = 0;

    // Scratch space, kept to avoid allocating per triangle.
    ClipBuffer _pieces;
    ClipBuffer _nextPieces;
    std::vector<SDL_Vertex> _offsetVertices;
    std::vector<int> _offsetIndices;
};

}  // namespace rt
