/*
 * Passes lookups by atlas and picture name on to the shared game assets, and gives new images a
 * central pivot so that their position means their middle.
 */
#include "board/BoardArt.h"

#include "runtime/core/Log.h"
#include "shell/GameAssets.h"

namespace bm {

std::shared_ptr<rt::TextureAtlas> BoardArt::atlas(const std::string& name) {
    return GameAssets::shared().getTextureAtlas(name);
}

std::shared_ptr<rt::Texture> BoardArt::texture(const std::string& atlas, const std::string& name) {
    return GameAssets::shared().getTextureFromTextureAtlas(atlas, name);
}

std::shared_ptr<rt::Image> BoardArt::centredImage(const std::string& atlas, const std::string& name) {
    auto& assets = GameAssets::shared();
    // Without loaded art (board-rule tests) a missing picture is expected, not worth a warning.
    if (!assets.assets()) return nullptr;
    auto image = assets.newImageFromTextureAtlas(atlas, name);
    // Callers must accept null: a missing picture is logged here and play goes on without it.
    if (!image) {
        rt::log().warn("no picture \"{}\" in atlas \"{}\"", name, atlas);
        return nullptr;
    }
    image->alignPivot();
    return image;
}

}  // namespace bm
