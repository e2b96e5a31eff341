// A picture from bytes, loaded through the asset manager as a texture (decoded by content, PNG or JPEG,
// whatever the name says), uploaded to a software renderer and drawn.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bm::fuzz::quietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bm::fuzz::writeFile(bm::fuzz::scratchFolder() / "picture.png", bm::fuzz::text(data, size));
    rt::CompletionQueue queue;
    rt::AssetManager assets(bm::fuzz::assetOptions(queue));
    assets.enqueue("picture.png");
    bm::fuzz::loadAll(assets, queue);
    if (auto texture = assets.texture("picture")) {
        const SDL_FRect target{0, 0, 32, 32};
        SDL_RenderCopyF(bm::fuzz::softwareRenderer(), texture->handle(), nullptr, &target);
    }
    return 0;
}
