#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rt {

// `relative` resolved under `root`, or nullopt with the reason when it is absolute, empty or would lead out
// of the root ("../x", "a/../../x"). Checked on the names alone: links inside the root are followed as the
// system follows them.
struct ResolvedPath {
    std::optional<std::filesystem::path> path;
    std::string refusal;
};
ResolvedPath resolveUnderRoot(const std::filesystem::path& root, const std::filesystem::path& relative);

}  // namespace rt
