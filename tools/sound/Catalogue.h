#pragma once

#include "tools/sound/effects/Recipe.h"
#include "tools/sound/music/Score.h"

#include <span>
#include <string>
#include <string_view>

namespace sound {

// One file the game plays: its name and version (which make the file name), the bounds its length
// must keep, and how to make it: an effect recipe or a piece of music.
struct CatalogueEntry {
    std::string_view name;
    std::string_view version;
    double minSeconds;
    double maxSeconds;
    Recipe (*effect)(int variant) = nullptr;
    Score (*music)() = nullptr;
    int variant = 0;

    bool isMusic() const { return music != nullptr; }
    std::string fileName() const { return std::string(name) + "-" + std::string(version) + ".mp3"; }
};

// Every sound of the game, in the order the game loads the effects, the two music tracks last.
class Catalogue {
  public:
    static std::span<const CatalogueEntry> entries();
    static const CatalogueEntry* find(std::string_view name);
};

}  // namespace sound
