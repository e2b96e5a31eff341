#pragma once

#include <filesystem>
#include <optional>

namespace rt {

enum class AssetKind {
    Picture,      // .png, .jpg, .jpeg: a texture (decoded by content, PNG or JPEG)
    AtlasLayout,  // .xml: the sub-textures of a texture atlas
    FontLayout,   // .fnt: the glyphs of a bitmap font
    Sound,        // .mp3, .wav, .ogg: a sound effect
    Json,         // .json, .lvl: parsed JSON
};

// By the file's extension (case ignored); nullopt for any other.
std::optional<AssetKind> assetKindOf(const std::filesystem::path& path);
const char* assetKindName(AssetKind kind);

}  // namespace rt
