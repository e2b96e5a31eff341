#pragma once

#include "tools/sound/Catalogue.h"
#include "tools/sound/synth/Audio.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sound {

// Makes the sound files: render, master and encode each catalogue entry, many at once.
class Generator {
  public:
    // Samples of an entry, mastered, before encoding.
    static Audio render(const CatalogueEntry& entry);
    // The MP3 bytes of an entry.
    static std::vector<std::uint8_t> build(const CatalogueEntry& entry);
    // Writes every entry into the folder on up to `threads` threads; returns the names that failed.
    static std::vector<std::string> writeAll(const std::filesystem::path& folder, unsigned threads);
};

}  // namespace sound
