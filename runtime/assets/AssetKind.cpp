/*
 * Maps file extensions to asset kinds by a linear search of one table, and gives each kind a
 * readable name.
 */
#include "runtime/assets/AssetKind.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace rt {

namespace {

struct Extension {
    std::string_view extension;
    AssetKind kind;
};

constexpr Extension extensions[] = {
    {".png", AssetKind::Picture},     {".jpg", AssetKind::Picture},    {".jpeg", AssetKind::Picture},
    {".xml", AssetKind::AtlasLayout}, {".fnt", AssetKind::FontLayout}, {".mp3", AssetKind::Sound},
    {".wav", AssetKind::Sound},       {".ogg", AssetKind::Sound},      {".json", AssetKind::Json},
    {".lvl", AssetKind::Json},
};

}  // namespace

std::optional<AssetKind> assetKindOf(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // Going through unsigned char matters: tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& e : extensions)
        if (e.extension == ext) return e.kind;
    return std::nullopt;
}

const char* assetKindName(AssetKind kind) {
    // Indexed by the enum's value, so the order must follow AssetKind's declaration; a new kind
    // needs its name at the same position.
    static constexpr const char* names[] = {"picture", "atlas layout", "font layout", "sound", "JSON"};
    return names[static_cast<int>(kind)];
}

}  // namespace rt
