#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "player/PlatformWrapper.h"
#include "support/game/LevelObjects.h"
#include "support/game/ScriptedPlatform.h"
#include "support/game/StartupFixture.h"
#include "support/runtime/TempDir.h"

namespace bm::test {

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Steps frames (letting worker results in) until done() holds or 20 s of real time pass.
inline bool stepUntil(rt::test::HeadlessApp& app, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        app.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A tree of the test's own with level 1's file: it loads within a few frames.
inline void writeSmallTree(const std::filesystem::path& dir) {
    writeFile(dir / "g3/json/level-versions.json", "{\"versions\": [\"0\", \"0012\"]}");
    writeFile(dir / "g3/levels/level-1-v0012.lvl", gridLevel(9, 9).dump());
}

// The generated art and sound (linked, not copied) with a level table and a small file for every level, so
// levels start and stay until something ends them.
inline void writePlayableTree(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    const fs::path generated = generatedTreeParent() / "g3";
    fs::create_directories(dir / "g3/json");
    for (const char* folder : {"textures", "fonts", "sounds"})
        fs::create_directory_symlink(generated / folder, dir / "g3" / folder);
    // The versions table is written below: a link to the real one would be written through.
    for (const auto& table : fs::directory_iterator(generated / "json"))
        if (table.path().filename() != "level-versions.json")
            fs::create_symlink(table.path(), dir / "g3/json" / table.path().filename());
    std::string versions = "{\"versions\": [\"0\"";
    const std::string level = gridLevel(9, 9).dump();
    for (int number = 1; number <= GameConfig::maxLevel; ++number) {
        versions += ", \"0001\"";
        writeFile(dir / ("g3/levels/level-" + std::to_string(number) + "-v0001.lvl"), level);
    }
    writeFile(dir / "g3/json/level-versions.json", versions + "]}");
}

// The generated tree (linked, not copied) without the textures whose file names start with one of `left`.
inline void writeTreeWithout(const std::filesystem::path& dir, const std::vector<std::string>& left) {
    namespace fs = std::filesystem;
    const fs::path generated = generatedTreeParent() / "g3";
    fs::create_directories(dir / "g3/textures");
    for (const auto& folder : fs::directory_iterator(generated)) {
        if (folder.path().filename() != "textures")
            fs::create_directory_symlink(folder.path(), dir / "g3" / folder.path().filename());
    }
    for (const auto& file : fs::directory_iterator(generated / "textures")) {
        const std::string name = file.path().filename().string();
        const bool dropped = std::any_of(left.begin(), left.end(),
                                         [&](const std::string& prefix) { return name.starts_with(prefix); });
        if (!dropped) fs::create_symlink(file.path(), dir / "g3/textures" / name);
    }
}

// The game started on a scripted platform layer (or the bare mobile one) up to the start menu.
class LoadedGame {
  public:
    struct Setup {
        int width = 1280;
        int height = 720;
        bool generatedTree = false;
        // The generated tree with a file for every level (see writePlayableTree).
        bool playableLevels = false;
        bool mobilePlatform = false;
        // The generated tree without these textures (file-name prefixes).
        std::vector<std::string> withoutTextures{};
        // Runs on the scripted platform before the player reads it.
        std::function<void(ScriptedPlatform&)> seed{};
        // When set, makes the platform layer over the storage folder instead of the scripted one.
        std::function<std::unique_ptr<PlatformInterface>(const std::filesystem::path& storage)>
            makePlatform{};
        // Files of the test's own (a path under the tree, e.g. "g3/json/level-types-v0008.json", and its
        // text), written over what the tree holds; needs a tree of the test's own (not `generatedTree`
        // alone).
        std::map<std::string, std::string> files{};
    };

    explicit LoadedGame(Setup setup) {
        const bool ownTree = !setup.generatedTree || setup.playableLevels || !setup.withoutTextures.empty();
        if (!setup.withoutTextures.empty())
            writeTreeWithout(tree.path(), setup.withoutTextures);
        else if (setup.playableLevels)
            writePlayableTree(tree.path());
        else if (ownTree)
            writeSmallTree(tree.path());
        for (const auto& [file, text] : setup.files) {
            // A linked table is replaced, never written through to the generated one.
            std::filesystem::remove(tree.path() / file);
            writeFile(tree.path() / file, text);
        }
        startup = std::make_unique<Startup>(setup.width, setup.height,
                                            ownTree ? tree.path() : generatedTreeParent());
        startup->storage = storage.path();
        if (setup.makePlatform) {
            startup->platformFactory = [this, make = setup.makePlatform] { return make(storage.path()); };
        } else if (!setup.mobilePlatform) {
            startup->platformFactory = [this, seed = setup.seed]() -> std::unique_ptr<PlatformInterface> {
                auto made = std::make_unique<ScriptedPlatform>(storage.path());
                platform = made.get();
                if (seed) seed(*made);
                return made;
            };
        }
        startup->entry.launch();
        loaded = startup->runUntilLoaded();
    }

    AppDirector& director() const { return *startup->director(); }
    rt::test::HeadlessApp& app() const { return startup->app; }

    TempDir tree;
    TempDir storage;
    std::unique_ptr<Startup> startup;
    ScriptedPlatform* platform = nullptr;  // owned by PlatformWrapper
    bool loaded = false;
};

}  // namespace bm::test
