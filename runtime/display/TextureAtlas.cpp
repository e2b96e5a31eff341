/*
 * Cuts one texture into named regions and finds them again by exact name or by a prefix followed
 * by digits. Regions go through Texture::fromRegion into a sorted map, and lookups hand out shared
 * pointers to the stored sub-textures. Numbered names come back in text order, so "a10" precedes
 * "a2" unless the numbers are padded to one width.
 */
#include "runtime/display/TextureAtlas.h"

#include <algorithm>
#include <cctype>

#include "runtime/core/Log.h"

namespace rt {

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture) : _texture(std::move(texture)) {
    if (!_texture) log().error("TextureAtlas: made without a texture; every region will be empty");
}

void TextureAtlas::addRegion(const std::string& name, Rectangle region, std::optional<Rectangle> frame) {
    if (!_texture) return;
    if (_textures.contains(name))
        log().warn("TextureAtlas: region '{}' given twice; the later one is kept", name);
    // A region that fromRegion cannot make is not stored, so the map never holds a null texture.
    if (auto sub = Texture::fromRegion(_texture, region, frame)) _textures[name] = std::move(sub);
}

std::shared_ptr<Texture> TextureAtlas::getTexture(const std::string& name) const {
    auto it = _textures.find(name);
    if (it == _textures.end()) {
        log().warn("TextureAtlas: no region named '{}'", name);
        return nullptr;
    }
    return it->second;
}

std::vector<std::string> TextureAtlas::names() const {
    std::vector<std::string> result;
    result.reserve(_textures.size());
    for (const auto& [name, texture] : _textures)
        result.push_back(name);
    return result;
}

std::vector<std::string> TextureAtlas::namesWithPrefixAndDigits(const std::string& prefix) const {
    std::vector<std::string> result;
    // The map is sorted, so every name beginning with the prefix follows lower_bound(prefix) in order.
    for (auto it = _textures.lower_bound(prefix); it != _textures.end(); ++it) {
        const std::string& name = it->first;
        if (name.compare(0, prefix.size(), prefix) != 0) break;
        // The length test excludes the bare prefix, because all_of is true for an empty range.
        bool digits = name.size() > prefix.size() &&
                      std::all_of(name.begin() + prefix.size(), name.end(),
                                  [](unsigned char ch) { return std::isdigit(ch) != 0; });
        if (digits) result.push_back(name);
    }
    return result;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::texturesWithPrefixAndDigits(
    const std::string& prefix) const {
    std::vector<std::shared_ptr<Texture>> result;
    for (const std::string& name : namesWithPrefixAndDigits(prefix))
        result.push_back(_textures.at(name));
    return result;
}

void TextureAtlas::onDispose() {
    // Sub-textures still held elsewhere stay valid objects but draw nothing once their root is
    // disposed.
    if (_texture) _texture->dispose();
    _textures.clear();
}

}  // namespace rt
