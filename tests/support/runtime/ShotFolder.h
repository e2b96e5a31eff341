#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/runtime/TempDir.h"

namespace bm::test {

// Where a test saves the screenshots a person looks at: with BM_SHOTS_DIR set they are kept there, otherwise
// they go to a private temporary folder that goes with this object.
class ShotFolder {
  public:
    ShotFolder() {
        const char* kept = std::getenv("BM_SHOTS_DIR");
        _dir = kept ? std::filesystem::path(kept) : _scratch.path();
    }

    std::filesystem::path file(const std::string& name) const { return _dir / name; }

  private:
    TempDir _scratch;
    std::filesystem::path _dir;
};

}  // namespace bm::test
