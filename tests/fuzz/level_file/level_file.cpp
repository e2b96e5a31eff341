// A level file from bytes: the JSON, the checks of the reader, then the board built from it as the level
// scene builds it (cells, totems, water, the pre-match clean-up, the treasure boxes, the goal).
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "level/LevelFile.h"
#include "runtime/app/Random.h"
#include "runtime/display/Sprite.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bm::fuzz::quietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto object = nlohmann::json::parse(bm::fuzz::text(data, size), nullptr, false);
    if (object.is_discarded()) return 0;
    std::string error;
    auto file = bm::LevelFile::parse(object, error);
    if (!file) return 0;
    rt::Random::shared().seed(size);
    auto table = std::make_shared<bm::Table>(std::make_shared<rt::Sprite>(), std::make_shared<rt::Sprite>());
    auto invalid = file->fillBoard(*table, table, {});
    if (!invalid) {
        table->eliminateAllPreMatches();
        if (file->levelType == 2) invalid = file->placeBoxes(*table);
    }
    if (!invalid) {
        file->objective(*table);
        if (file->levelType == 2) table->updateCrystalTiles();
    }
    bm::Ore::resetExcludeOreColoursForTests();
    return 0;
}
