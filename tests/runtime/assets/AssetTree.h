#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bm::test {

// Writes the small files the asset tests load: pictures made with SDL_image, atlas XML, .fnt text, JSON and
// MP3. Paths are relative to the tree's root (a g3/ folder of its own).
class AssetTree {
  public:
    explicit AssetTree(std::filesystem::path root);

    const std::filesystem::path& root() const { return _root; }
    std::filesystem::path path(const std::string& relative) const { return _root / relative; }

    // A picture of one colour.
    void png(const std::string& relative, int width, int height, SDL_Color color) const;
    void jpeg(const std::string& relative, int width, int height, SDL_Color color) const;
    std::vector<std::byte> pngBytes(int width, int height, SDL_Color color) const;
    std::vector<std::byte> jpegBytes(int width, int height, SDL_Color color) const;
    void text(const std::string& relative, const std::string& contents) const;
    void bytes(const std::string& relative, const std::vector<std::byte>& contents) const;
    void sound(const std::string& relative) const;

    // A 64 x 64 atlas page: red left half, green right half; the XML lists `subTextures` (SubTexture
    // elements).
    void atlas(const std::string& stem, const std::string& subTextures,
               const std::string& imagePath = {}) const;
    // A bitmap font of face `face`, white glyphs 'A' and 'B' (advance 10) and a space, with an A-B kerning.
    void font(const std::string& stem, const std::string& face) const;

  private:
    std::filesystem::path _root;
};

std::string readText(const std::filesystem::path& path);

}  // namespace bm::test
