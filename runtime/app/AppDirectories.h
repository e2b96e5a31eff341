#pragma once

#include <filesystem>
#include <optional>

namespace rt {

// The folder holding the executable; the game's g3/ tree sits beside it.
std::filesystem::path applicationDirectory();
// Points applicationDirectory() elsewhere (tests that run beside another build folder); empty resets.
void setApplicationDirectoryForTests(const std::filesystem::path& dir);

// The private storage directory: $XDG_DATA_HOME/brightmoss, or ~/.local/share/brightmoss when
// XDG_DATA_HOME is unset or not absolute. Created on first use with mode 0700; an existing one that
// others could read is made private again. nullopt (logged) when it cannot be made, or when a symbolic link
// or another user's folder is in its place.
std::optional<std::filesystem::path> storageDirectory();

}  // namespace rt
