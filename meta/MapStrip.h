#pragma once

#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "runtime/display/Point.h"

namespace bm {

// The geometry of the map strip as the node table gives it: the pictures laid end to end with a one-pixel
// overlap, and which level lies on which map. Map ids run from 1; the last id is the coming-soon page, the
// ids below it are episode maps. Sizes and positions are the table's pixels times the resolution ratio.
class MapStrip {
  public:
    struct Map {
        double width = 0;
        double height = 0;
        std::vector<rt::Point> positions;
    };

    MapStrip() = default;
    // Entry 0 of "maps" is a placeholder, the last the coming-soon page. A table of the wrong shape is
    // logged; a bad entry counts as an empty picture without nodes, a bad table as no maps at all.
    static MapStrip fromTable(const nlohmann::json& table, double ratio);

    // Maps 1 to mapCount(), coming-soon page included.
    int mapCount() const { return static_cast<int>(_maps.size()); }
    int episodeCount() const { return std::max(mapCount() - 1, 0); }
    // Null outside 1 to mapCount().
    const Map* map(int id) const;
    int numOfNodes(int id) const;

    int mapOfLevel(int level) const;
    int indexOfLevel(int level) const;
    int levelOfNode(int mapId, int index) const;
    // A node's centre in strip pixels; (0, 0) for a node the table does not have.
    rt::Point nodePosition(int mapId, int index) const;

    double leftEdge(int mapId) const;
    double totalLength() const { return leftEdge(mapCount() + 1); }
    // The main layer's x kept so that the strip covers the screen width at this scale.
    double clampX(double x, double scale, double screenWidth) const;
    // The map under the screen's left edge, never the coming-soon page.
    int currentMap(double x, double scale) const;

  private:
    // Nodes on maps 1 to mapId.
    int nodesUpTo(int mapId) const;

    std::vector<Map> _maps;
};

}  // namespace bm
