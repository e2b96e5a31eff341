#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

// Hands an address to the desktop (browser or store) without a shell: the launcher program is started
// directly with the address as its only argument. Only http, https and market addresses without
// spaces or control characters are accepted; anything else is refused and logged. Returns whether the
// launcher was started (not whether the desktop could show the address).
bool openAddress(std::string_view address);

// The scheme check alone: "http", "https" or "market" (any case), with a host for http and https.
bool isOpenableAddress(std::string_view address);

// The program openAddress starts; "xdg-open" (looked up on PATH) unless changed. Empty resets.
void setAddressLauncherForTests(const std::filesystem::path& program);

}  // namespace rt
