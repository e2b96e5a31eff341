/*
 * Packs by trial: pack() turns each picture into a padded rectangle, tries the candidate pages
 * from small to large with stb_rect_pack, and draws onto the first page that takes them all. The
 * rectangles keep the input's index in id, which leads back to the name and pixels once positions
 * are known. The positions handed back through placed can go to xml(), which writes them as a list
 * of sub-textures.
 */
#include "tools/art/AtlasPacker.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace art {
namespace {

constexpr int border = 1;  // extruded edge on each side
constexpr int gap = 1;

struct PageSize {
    int w, h;
};

// Gives 64x64, 128x64, 128x128, 256x128 and so on up to 4096x4096; 64x32 falls to the minimum of
// 64. pack() takes the first page that fits, so the order by area is what keeps the result small.
std::vector<PageSize> candidatePages() {
    std::vector<PageSize> out;
    for (int w = 64; w <= AtlasPacker::maxSide; w *= 2)
        for (int h = w / 2; h <= w; h *= 2)
            if (h >= 64) out.push_back({w, h});
    std::stable_sort(out.begin(), out.end(),
                     [](const PageSize& a, const PageSize& b) { return a.w * a.h < b.w * b.h; });
    return out;
}

bool tryPack(std::vector<stbrp_rect>& rects, PageSize page) {
    // One node per pixel of width is what stb_rect_pack needs to place rectangles without rounding
    // their widths to a coarser grid.
    std::vector<stbrp_node> nodes(page.w);
    stbrp_context ctx;
    stbrp_init_target(&ctx, page.w, page.h, nodes.data(), int(nodes.size()));
    stbrp_setup_heuristic(&ctx, STBRP_HEURISTIC_Skyline_BL_sortHeight);
    return stbrp_pack_rects(&ctx, rects.data(), int(rects.size())) == 1;
}

// Escapes what would break a double-quoted attribute; an apostrophe or a > may stand there as it
// is.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

}  // namespace

Raster AtlasPacker::pack(const std::vector<Input>& inputs, std::vector<PackedSprite>& placed) {
    std::vector<stbrp_rect> rects(inputs.size());
    long long area = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        rects[i].id = int(i);
        rects[i].w = inputs[i].raster->width() + 2 * border + gap;
        rects[i].h = inputs[i].raster->height() + 2 * border + gap;
        area += (long long)rects[i].w * rects[i].h;
    }
    for (PageSize page : candidatePages()) {
        if ((long long)page.w * page.h < area) continue;
        if (!tryPack(rects, page)) continue;
        // The page is cut to what the pictures cover (their extruded edges included, the last gap not): the
        // empty rest would only cost memory once decoded.
        int width = 0, height = 0;
        // A lone 10x10 picture has a 13x13 rectangle at 0,0, so the page is cut to 12x12 and the
        // picture starts at 1,1.
        for (const stbrp_rect& r : rects) {
            width = std::max(width, r.x + r.w - gap);
            height = std::max(height, r.y + r.h - gap);
        }
        Raster out(width, height);
        placed.clear();
        for (const stbrp_rect& r : rects) {
            const Input& in = inputs[size_t(r.id)];
            int x = r.x + border, y = r.y + border;
            out.blitExtruded(*in.raster, x, y);
            placed.push_back({in.name, x, y, in.raster->width(), in.raster->height()});
        }
        return out;
    }
    throw std::runtime_error("pictures do not fit one atlas page");
}

std::string AtlasPacker::xml(const std::string& imagePath, std::vector<PackedSprite> placed) {
    std::sort(placed.begin(), placed.end(),
              [](const PackedSprite& a, const PackedSprite& b) { return a.name < b.name; });
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    o << "<TextureAtlas imagePath=\"" << escape(imagePath) << "\">\n";
    for (const PackedSprite& p : placed)
        o << "  <SubTexture name=\"" << escape(p.name) << "\" x=\"" << p.x << "\" y=\"" << p.y
          << "\" width=\"" << p.width << "\" height=\"" << p.height << "\"/>\n";
    o << "</TextureAtlas>\n";
    return o.str();
}

}  // namespace art
