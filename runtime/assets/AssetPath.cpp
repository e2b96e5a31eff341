/*
 * Joins a relative path to a root, refusing by spelling alone what is empty, absolute or climbs
 * out.
 */
#include "runtime/assets/AssetPath.h"

namespace rt {

ResolvedPath resolveUnderRoot(const std::filesystem::path& root, const std::filesystem::path& relative) {
    if (relative.empty()) return {std::nullopt, "the path is empty"};
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return {std::nullopt, "the path is absolute"};
    std::filesystem::path normal = relative.lexically_normal();
    if (normal.empty() || normal == ".") return {std::nullopt, "the path names the root itself"};
    // Normalising leaves any surviving '..' in front: a/../../x becomes ../x, while a/../b becomes
    // b.
    if (*normal.begin() == "..") return {std::nullopt, "the path leads out of the root"};
    return {root / normal, {}};
}

}  // namespace rt
