// An atlas XML from bytes, loaded through the asset manager beside a valid page picture ("page.png", which
// a seed's imagePath names; any other path is the manager's to refuse or find missing), then every
// sub-texture it holds looked up and one drawn.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bm::fuzz::quietProcess();
    bm::fuzz::writePagePicture("page.png");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bm::fuzz::writeFile(bm::fuzz::scratchFolder() / "atlas.xml", bm::fuzz::text(data, size));
    rt::CompletionQueue queue;
    rt::AssetManager assets(bm::fuzz::assetOptions(queue));
    assets.enqueue("atlas.xml");
    bm::fuzz::loadAll(assets, queue);
    if (auto atlas = assets.textureAtlas("atlas")) {
        for (const std::string& name : atlas->names()) {
            auto texture = atlas->getTexture(name);
            if (!texture) continue;
            texture->uv(0, 0);
            texture->uv(texture->width(), texture->height());
            const rt::Rectangle r = texture->region();
            const SDL_FRect source{float(r.x), float(r.y), float(r.width), float(r.height)};
            const SDL_FRect target{0, 0, 16, 16};
            SDL_RenderCopyF(bm::fuzz::softwareRenderer(), texture->handle(), nullptr, &target);
            (void)source;
        }
        assets.atlasFrames("atlas", "f");
    }
    return 0;
}
