/*
 * Turns the node table into a row of maps and answers which level sits on which node and where
 * things lie in strip pixels. fromTable fills _maps and the other methods only read it. Levels are
 * numbered straight through the maps, so the level methods rest on the running counts of
 * nodesUpTo, while the horizontal positions rest on the map widths.
 */
#include "meta/MapStrip.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "runtime/core/Log.h"

namespace bm {

namespace {

std::optional<MapStrip::Map> readMap(const nlohmann::json& entry, double ratio) {
    if (!entry.is_object()) return std::nullopt;
    const auto width = entry.find("width");
    const auto height = entry.find("height");
    const auto positions = entry.find("positions");
    if (width == entry.end() || !width->is_number() || height == entry.end() || !height->is_number() ||
        positions == entry.end() || !positions->is_array())
        return std::nullopt;
    MapStrip::Map map{width->get<double>() * ratio, height->get<double>() * ratio, {}};
    for (const auto& pair : *positions) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number())
            return std::nullopt;
        map.positions.push_back({pair[0].get<double>() * ratio, pair[1].get<double>() * ratio});
    }
    return map;
}

}  // namespace

MapStrip MapStrip::fromTable(const nlohmann::json& table, double ratio) {
    MapStrip strip;
    const auto maps = table.is_object() ? table.find("maps") : table.end();
    if (!table.is_object() || maps == table.end() || !maps->is_array() || maps->size() < 3) {
        rt::log().error("map: the node table has no \"maps\" list of at least three entries");
        return strip;
    }
    for (std::size_t i = 1; i < maps->size(); ++i) {
        auto map = readMap((*maps)[i], ratio);
        if (!map) {
            rt::log().error("map: entry {} of the node table is not width, height and [x, y] positions", i);
            // An empty map keeps the place, so the ids of the maps after it stay right.
            map = Map{};
        }
        strip._maps.push_back(std::move(*map));
    }
    return strip;
}

const MapStrip::Map* MapStrip::map(int id) const {
    return id >= 1 && id <= mapCount() ? &_maps[id - 1] : nullptr;
}

int MapStrip::numOfNodes(int id) const {
    const Map* m = map(id);
    return m ? static_cast<int>(m->positions.size()) : 0;
}

int MapStrip::nodesUpTo(int mapId) const {
    int count = 0;
    for (int m = 1; m <= mapId; ++m)
        count += numOfNodes(m);
    return count;
}

// With 10 nodes on map 1 and 15 on map 2 as the last episode map, level 10 is on map 1 and level
// 11 on map 2; level 30 is past the end and counts to map 2.
int MapStrip::mapOfLevel(int level) const {
    const int last = std::max(episodeCount(), 1);
    if (level < 1) return 1;
    for (int m = 1; m <= episodeCount(); ++m)
        if (level <= nodesUpTo(m)) return m;
    return last;
}

int MapStrip::indexOfLevel(int level) const {
    if (level < 1) return 0;
    const int m = mapOfLevel(level);
    // Levels past the end share the last node of the last episode map. Otherwise, with 10 nodes on
    // map 1, level 12 gives 12 - 10 - 1 = 1, the second node of map 2.
    if (level > nodesUpTo(episodeCount())) return std::max(numOfNodes(m) - 1, 0);
    return level - nodesUpTo(m - 1) - 1;
}

int MapStrip::levelOfNode(int mapId, int index) const {
    return nodesUpTo(mapId - 1) + index + 1;
}

rt::Point MapStrip::nodePosition(int mapId, int index) const {
    const Map* m = map(mapId);
    if (!m || index < 0 || index >= static_cast<int>(m->positions.size())) return {0, 0};
    const rt::Point p = m->positions[index];
    return {leftEdge(mapId) + p.x, p.y};
}

// Widths of 100 and 200 put map 2 at 99 and map 3 at 298. An id one past the last map gives the
// strip's whole length.
double MapStrip::leftEdge(int mapId) const {
    double s = 0;
    for (int m = 1; m < mapId && m <= mapCount(); ++m)
        s += _maps[m - 1].width - 1;
    return s;
}

double MapStrip::clampX(double x, double scale, double screenWidth) const {
    // A strip 1000 long at scale 0.5 on a screen 320 wide may move between -180 and 0.
    const double lowest = -totalLength() * scale + screenWidth;
    // A strip narrower than the screen stays at its left edge.
    return std::min(std::max(x, lowest), 0.0);
}

int MapStrip::currentMap(double x, double scale) const {
    const int last = std::max(episodeCount(), 1);
    if (scale <= 0) return 1;
    // x is negative once the strip has scrolled: -60 at scale 0.5 is strip pixel 120.
    const double x0 = -x / scale;
    if (x0 < 0) return 1;
    double s = 0;
    for (int m = 1; m <= mapCount(); ++m) {
        const double end = s + _maps[m - 1].width - 1;
        // Both ends count, so an edge shared by two maps goes to the left one.
        if (s <= x0 && x0 <= end) return std::min(m, last);
        s = end;
    }
    return last;
}

}  // namespace bm
