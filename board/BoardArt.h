#pragma once

#include <memory>
#include <string>

#include "runtime/display/Image.h"
#include "runtime/display/TextureAtlas.h"

namespace bm {

// The lookups of the blockers and overlays over the game assets. Without loaded art
// (tests of the board rules) there is no art: pictures are null and animations empty.
class BoardArt {
  public:
    BoardArt() = delete;

    static std::shared_ptr<rt::TextureAtlas> atlas(const std::string& name);
    static std::shared_ptr<rt::Texture> texture(const std::string& atlas, const std::string& name);
    // A new image with its pivot at its centre; null (logged when there is a director) when missing.
    static std::shared_ptr<rt::Image> centredImage(const std::string& atlas, const std::string& name);
};

}  // namespace bm
