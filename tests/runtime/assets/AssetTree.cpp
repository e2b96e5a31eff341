/*
 * Writes the asset tests' input files on demand under one root folder. Each writer creates its
 * target's parent folder before writing, so callers can name nested paths in a fresh tree.
 * Pictures start as a one-colour surface that SDL_image encodes, and the byte getters save such a
 * picture and read it back. The atlas and font writers put a page picture and its description
 * under one stem, and a failed picture write throws, which ends the calling test as a failure.
 */
#include "AssetTree.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "runtime/display/SurfacePtr.h"
#include "support/runtime/ToneMp3.h"

namespace bm::test {

namespace {

// RGBA32 means the byte order R, G, B, A on either endianness, and SDL_MapRGBA packs the colour
// for that same format. The returned pointer owns the surface.
rt::SurfacePtr solid(int width, int height, SDL_Color color) {
    rt::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) throw std::runtime_error(SDL_GetError());
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    return s;
}

// Reads as char, which stream iterators support, then copies the result over as bytes. A file that
// cannot be opened gives an empty vector.
std::vector<std::byte> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto* begin = reinterpret_cast<const std::byte*>(chars.data());
    return {begin, begin + chars.size()};
}

}  // namespace

AssetTree::AssetTree(std::filesystem::path root) : _root(std::move(root)) {
    std::filesystem::create_directories(_root);
}

void AssetTree::png(const std::string& relative, int width, int height, SDL_Color color) const {
    std::filesystem::create_directories(path(relative).parent_path());
    // The temporary surface lives until the end of the full expression, so the raw pointer stays
    // valid throughout the save.
    if (IMG_SavePNG(solid(width, height, color).get(), path(relative).c_str()) != 0)
        throw std::runtime_error(IMG_GetError());
}

void AssetTree::jpeg(const std::string& relative, int width, int height, SDL_Color color) const {
    std::filesystem::create_directories(path(relative).parent_path());
    // Quality 95 keeps a flat colour close, not exact, so colour checks on a JPEG need a
    // tolerance.
    if (IMG_SaveJPG(solid(width, height, color).get(), path(relative).c_str(), 95) != 0)
        throw std::runtime_error(IMG_GetError());
}

std::vector<std::byte> AssetTree::pngBytes(int width, int height, SDL_Color color) const {
    // Each call overwrites the same scratch file, while bytes returned earlier are copies and stay
    // as they were.
    png("scratch/picture.png", width, height, color);
    return readBytes(path("scratch/picture.png"));
}

std::vector<std::byte> AssetTree::jpegBytes(int width, int height, SDL_Color color) const {
    jpeg("scratch/picture.jpg", width, height, color);
    return readBytes(path("scratch/picture.jpg"));
}

void AssetTree::text(const std::string& relative, const std::string& contents) const {
    std::filesystem::create_directories(path(relative).parent_path());
    // Binary mode writes line endings exactly as given.
    std::ofstream(path(relative), std::ios::binary) << contents;
}

void AssetTree::bytes(const std::string& relative, const std::vector<std::byte>& contents) const {
    std::filesystem::create_directories(path(relative).parent_path());
    writeBytes(path(relative), contents);
}

void AssetTree::sound(const std::string& relative) const {
    bytes(relative, toneMp3(std::chrono::milliseconds(120)));
}

void AssetTree::atlas(const std::string& stem, const std::string& subTextures,
                      const std::string& imagePath) const {
    std::filesystem::create_directories(path(stem).parent_path());
    rt::SurfacePtr page = solid(64, 64, {255, 0, 0, 255});
    // The page is red all over first; this rectangle then turns x 32 to 63 green.
    SDL_Rect right{32, 0, 32, 64};
    SDL_FillRect(page.get(), &right, SDL_MapRGBA(page->format, 0, 255, 0, 255));
    if (IMG_SavePNG(page.get(), path(stem + ".png").c_str()) != 0) throw std::runtime_error(IMG_GetError());
    // Stem "textures/a" gives "a.png" here. A caller's own imagePath changes only the XML: the
    // page is still saved beside it as stem.png.
    std::string image =
        imagePath.empty() ? std::filesystem::path(stem).filename().string() + ".png" : imagePath;
    text(stem + ".xml", "<?xml version=\"1.0\"?>\n<TextureAtlas imagePath=\"" + image + "\">\n" +
                            subTextures + "</TextureAtlas>\n");
}

void AssetTree::font(const std::string& stem, const std::string& face) const {
    png(stem + ".png", 32, 16, {255, 255, 255, 255});
    std::string page = std::filesystem::path(stem).filename().string() + ".png";
    // Both glyph boxes fall on the all-white page: A covers x 0 to 7 and B x 10 to 17. With the
    // kerning, B starts 10 - 3 = 7 after A. The space has an empty box and only advances by 5.
    text(stem + ".fnt",
         "info face=\"" + face +
             "\" size=10 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0\n"
             "common lineHeight=12 base=9 scaleW=32 scaleH=16 pages=1 packed=0\n"
             "page id=0 file=\"" +
             page +
             "\"\n"
             "chars count=3\n"
             "char id=65 x=0 y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n"
             "char id=66 x=10 y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n"
             "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
             "kernings count=1\n"
             "kerning first=65 second=66 amount=-3\n");
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace bm::test
