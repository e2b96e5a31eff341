// A bitmap font (.fnt) from bytes, loaded through the asset manager beside a valid page picture
// ("page.png", which a seed's page line names), then its glyphs, their textures and kernings read as text
// drawing reads them.
#include "FuzzSupport.h"

namespace {

void readFont(rt::BitmapFont& font) {
    for (char32_t c = 0; c < 0x180; ++c) {
        if (!font.glyph(c)) continue;
        font.glyphTexture(c, bm::fuzz::softwareRenderer());
        font.kerning(c, U'A');
    }
    font.glyph(0x10FFFF);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bm::fuzz::quietProcess();
    bm::fuzz::writePagePicture("page.png");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bm::fuzz::writeFile(bm::fuzz::scratchFolder() / "font.fnt", bm::fuzz::text(data, size));
    rt::CompletionQueue queue;
    rt::AssetManager assets(bm::fuzz::assetOptions(queue));
    assets.enqueue("font.fnt");
    bm::fuzz::loadAll(assets, queue);
    // The seeds name the face "Fuzz"; a font without a face is known by its asset name.
    for (const char* face : {"Fuzz", "font"})
        if (auto font = assets.bitmapFont(face)) readFont(*font);
    return 0;
}
