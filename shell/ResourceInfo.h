#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bm {

enum class ResourceKind { SFX, IMG, ATLAS };

// One row of the resource list that the second loading pass walks in order.
struct ResourceInfo {
    ResourceKind kind = ResourceKind::SFX;
    std::string version;  // "v" and four digits
    std::string name;     // base name; code addresses the asset by it

    // The name the asset is loaded under: effects get "-sfx" appended, which playSFX completes.
    std::string assetName() const;
    // The file under the resource root; the resolution suffix applies to pictures and atlases only.
    std::string filePath(std::string_view resolutionSuffix) const;
    // The ".xml" beside an atlas picture; none for other kinds.
    std::optional<std::string> atlasDescriptionPath(std::string_view resolutionSuffix) const;

    bool operator==(const ResourceInfo&) const = default;
};

}  // namespace bm
