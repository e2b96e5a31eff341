/*
 * Derives an asset's lookup name and file paths from its row in the resource list.
 */
#include "shell/ResourceInfo.h"

#include "shell/GlobalStrings.h"

namespace bm {

std::string ResourceInfo::assetName() const {
    return kind == ResourceKind::SFX ? name + "-sfx" : name;
}

std::string ResourceInfo::filePath(std::string_view resolutionSuffix) const {
    if (kind == ResourceKind::SFX) return GlobalStrings::soundPath() + name + "-" + version + ".mp3";
    return GlobalStrings::texturePath() + name + "-" + version + std::string(resolutionSuffix) + ".png";
}

std::optional<std::string> ResourceInfo::atlasDescriptionPath(std::string_view resolutionSuffix) const {
    if (kind != ResourceKind::ATLAS) return std::nullopt;
    // Differs from the atlas picture's path only in the extension, so both files must carry the
    // same version and resolution suffix.
    return GlobalStrings::texturePath() + name + "-" + version + std::string(resolutionSuffix) + ".xml";
}

}  // namespace bm
