#include "runtime/display/Renderer.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Log.h"
#include "runtime/display/Texture.h"

namespace rt {

namespace {

SDL_Color colorOf(std::uint32_t rgb, float alpha = 1) {
    return {Uint8((rgb >> 16) & 0xff), Uint8((rgb >> 8) & 0xff), Uint8(rgb & 0xff),
            Uint8(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f)};
}

Uint8 toByte(float v) {
    return Uint8(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : _renderer(renderer) {}

void Renderer::beginFrame() {
    _vertices.clear();
    _indices.clear();
    _masks.clear();
    _batchTexture = nullptr;
    _drawCalls = 0;
}

void Renderer::flush() {
    if (_indices.empty()) return;
    submit(_batchTexture, SDL_BLENDMODE_BLEND, _vertices, _indices);
    _vertices.clear();
    _indices.clear();
}

void Renderer::submit(SDL_Texture* texture, SDL_BlendMode mode, const std::vector<SDL_Vertex>& vertices,
                      const std::vector<int>& indices) {
    if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, mode);
    }
    if (SDL_RenderGeometry(_renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size())) != 0) {
        static bool reported = false;  // once: this runs every frame
        if (!reported) log().error("Renderer: SDL_RenderGeometry failed: {}", SDL_GetError());
        reported = true;
    }
    ++_drawCalls;
}

void Renderer::useTexture(SDL_Texture* texture) {
    if (texture != _batchTexture) {
        flush();
        _batchTexture = texture;
    }
}

void Renderer::emit(SDL_Texture* texture, std::span<const ClipVertex> polygon) {
    useTexture(texture);
    int base = int(_vertices.size());
    for (const ClipVertex& v : polygon)
        _vertices.push_back({{v.x, v.y}, {toByte(v.r), toByte(v.g), toByte(v.b), toByte(v.a)}, {v.u, v.v}});
    for (int i = 1; i + 1 < int(polygon.size()); ++i) {
        _indices.push_back(base);
        _indices.push_back(base + i);
        _indices.push_back(base + i + 1);
    }
}

void Renderer::drawTriangles(const Texture* texture, std::span<const MeshVertex> vertices,
                             std::span<const int> indices, const RenderState& state) {
    SDL_Texture* handle = nullptr;
    if (texture) {
        handle = texture->handle();
        if (!handle) return;
    }
    if (state.alpha <= 0) return;

    const Matrix& m = state.matrix;
    auto toClip = [&](const MeshVertex& v) {
        return ClipVertex{float(m.a * v.x + m.c * v.y + m.tx),
                          float(m.b * v.x + m.d * v.y + m.ty),
                          v.u,
                          v.v,
                          v.color.r * state.colorFactors[0],
                          v.color.g * state.colorFactors[1],
                          v.color.b * state.colorFactors[2],
                          v.color.a * state.alpha};
    };

    useTexture(handle);
    size_t firstVertex = _vertices.size();
    size_t firstIndex = _indices.size();
    ClipVertex triangle[3];
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            int index = indices[i + k];
            if (index < 0 || size_t(index) >= vertices.size())
                valid = false;
            else
                triangle[k] = toClip(vertices[index]);
        }
        if (!valid) {
            static bool reported = false;  // once: this runs every frame
            if (!reported)
                log().error("Renderer: a mesh index lies outside its {} vertices; triangle skipped",
                            vertices.size());
            reported = true;
            continue;
        }
        if (_masks.empty()) {
            emit(handle, triangle);
            continue;
        }
        _pieces.clear();
        _pieces.add(triangle);
        for (const MaskRegion& mask : _masks) {
            _nextPieces.clear();
            _pieces.forEach([&](std::span<const ClipVertex> piece) { mask.clip(piece, _nextPieces); });
            std::swap(_pieces, _nextPieces);
            if (_pieces.empty()) break;
        }
        _pieces.forEach([&](std::span<const ClipVertex> piece) { emit(handle, piece); });
    }
    if (state.hasColorOffset() && _vertices.size() > firstVertex)
        drawColorOffset(texture, firstVertex, firstIndex, state);
}

void Renderer::drawColorOffset(const Texture* texture, size_t firstVertex, size_t firstIndex,
                               const RenderState& state) {
    // The offset goes on top of exactly the geometry just batched, as an additive pass of a white copy of the
    // texture, so it follows the texel alpha and not the texel colour.
    _offsetVertices.assign(_vertices.begin() + long(firstVertex), _vertices.end());
    _offsetIndices.assign(_indices.begin() + long(firstIndex), _indices.end());
    for (int& index : _offsetIndices)
        index -= int(firstVertex);
    flush();  // the normal pass first; also, making the silhouette may switch render targets
    SDL_Texture* white = texture ? texture->silhouette() : nullptr;
    if (texture && !white) return;
    SDL_Color offset{toByte(state.colorOffsets[0] * 255), toByte(state.colorOffsets[1] * 255),
                     toByte(state.colorOffsets[2] * 255), 0};
    for (SDL_Vertex& v : _offsetVertices)
        v.color = {offset.r, offset.g, offset.b, v.color.a};
    submit(white, SDL_BLENDMODE_ADD, _offsetVertices, _offsetIndices);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void Renderer::drawTextureQuad(const Texture& texture, const Rectangle& source, const Rectangle& target,
                               std::uint32_t tint, const RenderState& state) {
    SDL_FPoint uv0 = texture.uv(source.x, source.y);
    SDL_FPoint uv1 = texture.uv(source.right(), source.bottom());
    SDL_Color c = colorOf(tint);
    float l = float(target.x), t = float(target.y), r = float(target.right()), b = float(target.bottom());
    const MeshVertex quad[] = {
        {l, t, uv0.x, uv0.y, c}, {r, t, uv1.x, uv0.y, c}, {r, b, uv1.x, uv1.y, c}, {l, b, uv0.x, uv1.y, c}};
    static constexpr int indices[] = {0, 1, 2, 0, 2, 3};
    drawTriangles(&texture, quad, indices, state);
}

void Renderer::drawColorQuad(const Rectangle& target, std::uint32_t color, const RenderState& state) {
    SDL_Color c = colorOf(color);
    float l = float(target.x), t = float(target.y), r = float(target.right()), b = float(target.bottom());
    const MeshVertex quad[] = {{l, t, 0, 0, c}, {r, t, 0, 0, c}, {r, b, 0, 0, c}, {l, b, 0, 0, c}};
    static constexpr int indices[] = {0, 1, 2, 0, 2, 3};
    drawTriangles(nullptr, quad, indices, state);
}

void Renderer::pushMask(MaskRegion region) {
    _masks.push_back(std::move(region));
}

void Renderer::popMask() {
    if (!_masks.empty()) _masks.pop_back();
}

}  // namespace rt
