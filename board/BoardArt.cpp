#include "board/BoardArt.h"

#include "runtime/core/Log.h"
#include "shell/AppDirector.h"

namespace bm {

std::shared_ptr<rt::TextureAtlas> BoardArt::atlas(const std::string& name) {
    auto* director = AppDirector::singleton();
    return director ? director->getTextureAtlas(name) : nullptr;
}

std::shared_ptr<rt::Texture> BoardArt::texture(const std::string& atlas, const std::string& name) {
    auto* director = AppDirector::singleton();
    return director ? director->getTextureFromTextureAtlas(atlas, name) : nullptr;
}

std::shared_ptr<rt::Image> BoardArt::centredImage(const std::string& atlas, const std::string& name) {
    auto* director = AppDirector::singleton();
    if (!director) return nullptr;
    auto image = director->newImageFromTextureAtlas(atlas, name);
    if (!image) {
        rt::log().warn("no picture \"{}\" in atlas \"{}\"", name, atlas);
        return nullptr;
    }
    image->alignPivot();
    return image;
}

}  // namespace bm
