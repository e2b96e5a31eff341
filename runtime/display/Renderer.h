#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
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
// subclass (text, for instance) may emit any textured triangles through drawTriangles. Positions are
// render-target pixels: the renderer is expected to have no logical size or scale of its own.
class Renderer {
  public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdlRenderer() const { return _renderer; }

    void beginFrame();
    // Submits what is batched. Also happens on every change of texture.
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

    // What is drawn between these is raised by `offsets` (shares of full intensity) once, in proportion to
    // the coverage of the whole group: overlapping parts are not raised twice, transparent texels not at all.
    // The group's pixels are drawn first, then the offset is added from an offscreen coverage target. Groups
    // do not nest: within a group, another group's offset is ignored.
    void beginColorOffset(const std::array<float, 3>& offsets);
    void endColorOffset();

  private:
    // A run of captured geometry sharing one texture.
    struct CaptureRun {
        const Texture* texture;
        size_t firstVertex;
        size_t firstIndex;
    };

    void emit(std::span<const ClipVertex> polygon);
    // opaque: the texture's texels all have full alpha.
    void useTexture(SDL_Texture* texture, bool opaque);
    void submit(SDL_Texture* texture, SDL_BlendMode mode, const SDL_Vertex* vertices, size_t vertexCount,
                const int* indices, size_t indexCount);
    void addCapturedOffset();

    SDL_Renderer* _renderer;
    std::vector<MaskRegion> _masks;
    SDL_Texture* _batchTexture = nullptr;
    // The batch holds only opaque texels at full alpha: it may be drawn without blending.
    bool _batchOpaque = false;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    int _drawCalls = 0;
    const Texture* _drawingTexture = nullptr;  // of the drawTriangles call in progress

    // Colour-offset group.
    int _offsetDepth = 0;
    std::array<float, 3> _offsets{};
    std::vector<SDL_Vertex> _capturedVertices;
    std::vector<int> _capturedIndices;  // relative to their run's first vertex
    std::vector<CaptureRun> _captureRuns;
    std::shared_ptr<Texture> _coverage;

    // Scratch space, kept to avoid allocating per triangle.
    ClipBuffer _pieces;
    ClipBuffer _nextPieces;
};

}  // namespace rt
