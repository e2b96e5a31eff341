#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bm::test {

// One `#include "..."` that breaks the folder rules.
struct LayeringViolation {
    std::string file;      // relative to the source root
    std::string included;  // as written
    std::string rule;      // the rule it breaks, for the failure message
};

// The folder graph, lowest first:
//   runtime <- shell <- player, board <- level <- meta <- director <- app
// A folder includes its own headers and those of the folders below it, never a sibling's. The one arrow up
// goes into the composition root: level and meta may reach the director through director/AppDirector.h.
// runtime/ includes no game header (nor the game's generated Settings.h). Under tests/, runtime/ and
// support/runtime/ keep to the runtime too, so their programs link bm_runtime only.
std::vector<LayeringViolation> findLayeringViolations(const std::filesystem::path& sourceRoot);

}  // namespace bm::test
