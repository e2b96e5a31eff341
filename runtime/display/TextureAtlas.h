#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Disposable.h"
#include "runtime/display/Rectangle.h"
#include "runtime/display/Texture.h"

namespace rt {

// Named sub-textures of one atlas texture.
class TextureAtlas : public Disposable {
  public:
    explicit TextureAtlas(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return _texture; }

    // Adds (or, logged, replaces) a named region; `frame` for trimmed frames (see Texture::fromRegion).
    void addRegion(const std::string& name, Rectangle region, std::optional<Rectangle> frame = {});
    // Null (logged) for an unknown name.
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    bool hasTexture(const std::string& name) const { return _textures.contains(name); }
    // Every name, sorted.
    std::vector<std::string> names() const;
    // Names that are exactly `prefix` followed by one or more digits, sorted: "bomb-" finds "bomb-0000" but
    // neither "bomb-big-0000" nor "bomb-" itself.
    std::vector<std::string> namesWithPrefixAndDigits(const std::string& prefix) const;
    std::vector<std::shared_ptr<Texture>> texturesWithPrefixAndDigits(const std::string& prefix) const;

  private:
    // Disposes the atlas texture, and so every region of it.
    void onDispose() override;

    std::shared_ptr<Texture> _texture;
    std::map<std::string, std::shared_ptr<Texture>> _textures;
};

}  // namespace rt
