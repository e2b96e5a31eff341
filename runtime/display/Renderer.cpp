/*
 * Turns node-space triangles into SDL_RenderGeometry calls. drawTriangles transforms the vertices,
 * clips them against the mask stack and hands the polygons to emit, which appends them to a batch;
 * a change of texture flushes that batch first, so drawing order is kept. Inside a colour-offset
 * group emit also records a white copy of the geometry, which the outermost endColorOffset replays
 * into an offscreen target and adds over the group's pixels. A frame starts with beginFrame and
 * needs a closing flush, or its last batch is not submitted.
 */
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

// The clamp comes before the cast because converting an out-of-range float to Uint8 is undefined;
// 255 becomes 255.5 and still truncates to 255.
Uint8 toByte(float v) {
    return Uint8(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// Whether a clipped piece covers at least one whole texel each way (untextured ones always do). The
// software renderer draws a textured rectangle from whole texels and fills one of none with the bare vertex
// colour, so a sliver cut off a picture would show as a white line.
bool spansATexel(std::span<const ClipVertex> piece, int texelsWide, int texelsHigh) {
    if (texelsWide <= 0 || texelsHigh <= 0) return true;
    // The bounds start from the first vertex, so a piece must not be empty.
    float minU = piece[0].u, maxU = minU, minV = piece[0].v, maxV = minV;
    for (const ClipVertex& v : piece) {
        minU = std::min(minU, v.u);
        maxU = std::max(maxU, v.u);
        minV = std::min(minV, v.v);
        maxV = std::max(maxV, v.v);
    }
    // The same truncation as the software renderer's.
    auto texels = [](float from, float to, int size) {
        // Only the start is truncated before subtracting. On a side of 8 texels, 0.3 to 0.36 gives
        // int(2.88 - 2) = 0 and fails, while 0.3 to 0.4 gives int(3.2 - 2) = 1 and passes.
        float first = float(int(from * float(size)));
        return int(to * float(size) - first);
    };
    return texels(minU, maxU, texelsWide) >= 1 && texels(minV, maxV, texelsHigh) >= 1;
}

// Reports a failure once: these run every frame.
void reportOnce(bool& reported, const char* what) {
    // Each caller owns its flag, so one kind of failure does not silence another.
    if (reported) return;
    reported = true;
    log().error("Renderer: {}: {}", what, SDL_GetError());
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : _renderer(renderer) {}

Renderer::~Renderer() = default;

// Drops whatever the previous frame left behind, including masks and offset groups that were not
// closed. The coverage target is kept for reuse.
void Renderer::beginFrame() {
    _vertices.clear();
    _indices.clear();
    _masks.clear();
    _batchTexture = nullptr;
    _batchOpaque = false;
    _drawCalls = 0;
    _offsetDepth = 0;
    _capturedVertices.clear();
    _capturedIndices.clear();
    _captureRuns.clear();
}

void Renderer::flush() {
    if (_indices.empty()) return;
    // Opaque texels at full alpha give the same pixels blended or not; copying them is cheaper.
    submit(_batchTexture, _batchOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, _vertices.data(),
           _vertices.size(), _indices.data(), _indices.size());
    _vertices.clear();
    _indices.clear();
}

void Renderer::submit(SDL_Texture* texture, SDL_BlendMode mode, const SDL_Vertex* vertices,
                      size_t vertexCount, const int* indices, size_t indexCount) {
    // SDL takes the blend mode from the texture when there is one and from the renderer's draw
    // state when there is none.
    if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, mode);
    }
    if (SDL_RenderGeometry(_renderer, texture, vertices, int(vertexCount), indices, int(indexCount)) != 0) {
        static bool reported = false;
        reportOnce(reported, "SDL_RenderGeometry failed");
    }
    ++_drawCalls;
}

void Renderer::useTexture(SDL_Texture* texture, bool opaque) {
    // A translucent vertex makes emit clear the opaque flag. The same texture may regain it only
    // while the batch is empty; otherwise translucent geometry already waiting would be copied
    // without blending.
    if (texture != _batchTexture || (opaque && !_batchOpaque && _indices.empty())) {
        flush();
        _batchTexture = texture;
        _batchOpaque = texture && opaque;
    }
}

void Renderer::emit(std::span<const ClipVertex> polygon) {
    int base = int(_vertices.size());
    for (const ClipVertex& v : polygon) {
        _vertices.push_back({{v.x, v.y}, {toByte(v.r), toByte(v.g), toByte(v.b), toByte(v.a)}, {v.u, v.v}});
        // One vertex below full alpha makes the whole batch blend, since a batch is submitted with
        // a single mode.
        if (_vertices.back().color.a != 255) _batchOpaque = false;
    }
    // Splits the polygon into a fan around its first vertex, which is correct for convex shapes.
    // Five vertices from base 8 give (8, 9, 10), (8, 10, 11) and (8, 11, 12).
    for (int i = 1; i + 1 < int(polygon.size()); ++i) {
        _indices.push_back(base);
        _indices.push_back(base + i);
        _indices.push_back(base + i + 1);
    }
    if (_offsetDepth == 0) return;

    // Keep a white copy for the group's coverage.
    if (_captureRuns.empty() || _captureRuns.back().texture != _drawingTexture)
        _captureRuns.push_back({_drawingTexture, _capturedVertices.size(), _capturedIndices.size()});
    // Indices count from the run's first vertex because the replay passes SDL a pointer to that
    // vertex. If a run starts at captured vertex 6 and 10 are stored, the next polygon starts at
    // index 4.
    int runBase = int(_capturedVertices.size() - _captureRuns.back().firstVertex);
    for (const ClipVertex& v : polygon)
        _capturedVertices.push_back({{v.x, v.y}, {255, 255, 255, toByte(v.a)}, {v.u, v.v}});
    for (int i = 1; i + 1 < int(polygon.size()); ++i) {
        _capturedIndices.push_back(runBase);
        _capturedIndices.push_back(runBase + i);
        _capturedIndices.push_back(runBase + i + 1);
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
    // Colours stay floats on the 0 to 255 scale through clipping; emit rounds them once at the
    // end.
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

    // This must precede any emit, which appends to whichever batch is current.
    useTexture(handle, texture && texture->isOpaque());
    _drawingTexture = texture;
    int texelsWide = 0, texelsHigh = 0;
    // The size is needed only by the sliver test, which runs only under masks. Left at 0 for
    // untextured geometry, it makes that test pass.
    if (handle && !_masks.empty()) SDL_QueryTexture(handle, nullptr, nullptr, &texelsWide, &texelsHigh);
    auto draw = [&](std::span<const ClipVertex> polygon) {
        if (_masks.empty()) {
            emit(polygon);
            return;
        }
        _pieces.clear();
        _pieces.add(polygon);
        // Each mask clips the pieces left by the one before, so what remains lies inside all of
        // them. The two buffers swap roles after each mask, and an empty result ends the loop
        // early.
        for (const MaskRegion& mask : _masks) {
            _nextPieces.clear();
            _pieces.forEach([&](std::span<const ClipVertex> piece) { mask.clip(piece, _nextPieces); });
            std::swap(_pieces, _nextPieces);
            if (_pieces.empty()) break;
        }
        // Only slivers cut off something larger go; content that small of itself is drawn as it comes.
        bool dropSlivers = spansATexel(polygon, texelsWide, texelsHigh);
        _pieces.forEach([&](std::span<const ClipVertex> piece) {
            if (dropSlivers && !spansATexel(piece, texelsWide, texelsHigh)) return;
            emit(piece);
        });
    };

    // A quad goes as one polygon: its two triangles then share their diagonal, which SDL's software renderer
    // draws as an exact copy (its triangle path drops a texel column and row of the texture).
    static constexpr int quadIndices[] = {0, 1, 2, 0, 2, 3};
    if (vertices.size() == 4 &&
        std::equal(indices.begin(), indices.end(), std::begin(quadIndices), std::end(quadIndices))) {
        ClipVertex quad[4];
        for (int k = 0; k < 4; ++k)
            quad[k] = toClip(vertices[k]);
        draw(quad);
        _drawingTexture = nullptr;
        return;
    }

    ClipVertex triangle[3];
    // Leftover indices that do not fill a triangle are ignored. Writing the test as i + 2 avoids
    // the unsigned wrap that size() - 2 would have on a short list.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            int index = indices[i + k];
            if (index < 0 || size_t(index) >= vertices.size())
                valid = false;
            else
                triangle[k] = toClip(vertices[index]);
        }
        // Only the faulty triangle is skipped; the rest of the mesh is still drawn.
        if (!valid) {
            static bool reported = false;
            if (!reported)
                log().error("Renderer: a mesh index lies outside its {} vertices", vertices.size());
            reported = true;
            continue;
        }
        draw(triangle);
    }
    _drawingTexture = nullptr;
}

void Renderer::drawTextureQuad(const Texture& texture, const Rectangle& source, const Rectangle& target,
                               std::uint32_t tint, const RenderState& state) {
    // Two opposite corners supply all four texture coordinates, as the other two corners mix their
    // u and v. The tint has full alpha here, so transparency comes from the state.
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

void Renderer::beginColorOffset(const std::array<float, 3>& offsets) {
    // Only the outermost call stores its offsets; inner calls just deepen the count so that their
    // ends can be matched.
    if (_offsetDepth++ == 0) _offsets = offsets;
}

void Renderer::endColorOffset() {
    // An end without a begin is ignored, and an inner end only lowers the depth. For begin, begin,
    // end, end the captured geometry is handled at the second end.
    if (_offsetDepth == 0 || --_offsetDepth > 0) return;
    if (!_capturedIndices.empty()) addCapturedOffset();
    _capturedVertices.clear();
    _capturedIndices.clear();
    _captureRuns.clear();
}

void Renderer::addCapturedOffset() {
    flush();  // the group's own pixels first

    // Remembered so that drawing can return to it after the coverage pass; null stands for the
    // default target.
    SDL_Texture* screen = SDL_GetRenderTarget(_renderer);
    int width = 0, height = 0;
    if (screen) {
        SDL_QueryTexture(screen, nullptr, nullptr, &width, &height);
    } else {
        SDL_GetRendererOutputSize(_renderer, &width, &height);
    }
    float minX = float(width), minY = float(height), maxX = 0, maxY = 0;
    for (const SDL_Vertex& v : _capturedVertices) {
        minX = std::min(minX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxX = std::max(maxX, v.position.x);
        maxY = std::max(maxY, v.position.y);
    }
    // Limits the work to the pixels the group touches, rounded outwards and cut to the target. On
    // a target 800 wide, vertices from -5.5 to 100.2 give x = 0 and w = 101.
    SDL_Rect area{std::max(0, int(std::floor(minX))), std::max(0, int(std::floor(minY))), 0, 0};
    area.w = std::min(width, int(std::ceil(maxX))) - area.x;
    area.h = std::min(height, int(std::ceil(maxY))) - area.y;
    if (area.w <= 0 || area.h <= 0) return;

    // The coverage target is shared by successive groups and made again only when its handle is
    // gone or the output size differs.
    if (!_coverage || !_coverage->handle() || _coverage->width() != width || _coverage->height() != height) {
        _coverage = Texture::createRenderTarget(_renderer, width, height);
        if (!_coverage) return;
        SDL_SetTextureScaleMode(_coverage->handle(), SDL_ScaleModeNearest);
    }
    // White copies first: making one switches render targets.
    std::vector<SDL_Texture*> whites;
    whites.reserve(_captureRuns.size());
    for (const CaptureRun& run : _captureRuns)
        whites.push_back(run.texture ? run.texture->silhouette() : nullptr);

    // The coverage: white everywhere, its alpha the union of the group's alphas (normal blending into a clear
    // target yields exactly that).
    SDL_Texture* coverage = _coverage->handle();
    SDL_SetRenderTarget(_renderer, coverage);
    // Without blending the fill overwrites coverage left by an earlier group; blended, a fill of
    // alpha 0 would change nothing.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 255, 255, 255, 0);
    SDL_RenderFillRect(_renderer, &area);
    for (size_t i = 0; i < _captureRuns.size(); ++i) {
        const CaptureRun& run = _captureRuns[i];
        // A null entry is normal for an untextured run, but for a textured one it means there is
        // no silhouette to draw, so the run is left out.
        if (run.texture && !whites[i]) continue;
        // A run ends where the next begins, and the last one at the end of the captured data.
        size_t vertexEnd =
            i + 1 < _captureRuns.size() ? _captureRuns[i + 1].firstVertex : _capturedVertices.size();
        size_t indexEnd =
            i + 1 < _captureRuns.size() ? _captureRuns[i + 1].firstIndex : _capturedIndices.size();
        submit(whites[i], SDL_BLENDMODE_BLEND, _capturedVertices.data() + run.firstVertex,
               vertexEnd - run.firstVertex, _capturedIndices.data() + run.firstIndex,
               indexEnd - run.firstIndex);
    }
    SDL_SetRenderTarget(_renderer, screen);

    // Add offset x coverage.
    SDL_SetTextureBlendMode(coverage, SDL_BLENDMODE_ADD);
    // Additive blending scales the colour by the coverage alpha. An offset of 0.2 becomes 51, and
    // where coverage is 128 it adds about 51 * 128 / 255, or 26.
    SDL_SetTextureColorMod(coverage, toByte(_offsets[0] * 255), toByte(_offsets[1] * 255),
                           toByte(_offsets[2] * 255));
    if (SDL_RenderCopy(_renderer, coverage, &area, &area) != 0) {
        static bool reported = false;
        reportOnce(reported, "adding a colour offset failed");
    }
    ++_drawCalls;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

}  // namespace rt
