// One of the four level tables from bytes (the first byte picks which), loaded through the asset manager
// under its own name, checked as the director checks it after loading, then read by each of its users:
// the star thresholds, the map's node positions, the level-start dialog's level types.
#include <nlohmann/json.hpp>

#include <array>

#include "FuzzSupport.h"
#include "meta/MapStrip.h"
#include "meta/SelectLevelDialog.h"
#include "player/LevelsInfos.h"
#include "runtime/assets/AssetManager.h"
#include "shell/GameAssets.h"

namespace {

constexpr std::array<const char*, 4> tables = {"level-stars", "level-node-positions", "level-types",
                                               "level-versions"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bm::fuzz::quietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string name = tables[data[0] % tables.size()];
    bm::fuzz::writeFile(bm::fuzz::scratchFolder() / (name + ".json"), bm::fuzz::text(data + 1, size - 1));

    rt::CompletionQueue queue;
    bm::GameAssets assets(bm::fuzz::assetOptions(queue), "");
    bm::GameAssets::install(&assets);
    assets.assets()->enqueue(name + ".json", name);
    bm::fuzz::loadAll(*assets.assets(), queue);
    assets.checkLevelTables();

    if (auto stars = assets.getJsonObject("level-stars")) {
        bm::LevelsInfos::loadTable(*stars);
        for (int level = 0; level <= 200; ++level)
            bm::LevelsInfos::getStarForScoreAtLevel(level * 997, level);
        bm::LevelsInfos::resetForTests();
    }
    if (auto nodes = assets.getJsonObject("level-node-positions")) {
        const auto strip = bm::MapStrip::fromTable(*nodes, 0.5);
        for (int level = -1; level <= 200; ++level) {
            const int map = strip.mapOfLevel(level);
            strip.nodePosition(map, strip.indexOfLevel(level));
            strip.leftEdge(map);
        }
    }
    if (assets.getJsonObject("level-types"))
        for (int level = -1; level <= 200; ++level)
            bm::SelectLevelDialog::levelTypeOf(level);
    bm::GameAssets::install(nullptr);
    return 0;
}
