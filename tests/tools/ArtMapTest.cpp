// The level-node table the maps are drawn from, and the maps drawn from it.
#include "ArtFiles.h"
#include "tools/art/Catalog.h"
#include "tools/art/Generator.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using art::Catalog;

struct Surface {
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> s{nullptr, cairo_surface_destroy};
    explicit Surface(const std::string& path)
        : s(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy) {}
    bool ok() const { return cairo_surface_status(s.get()) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(s.get()); }
    int height() const { return cairo_image_surface_get_height(s.get()); }
    uint32_t at(int x, int y) const {
        cairo_surface_flush(s.get());
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s.get()) +
                                                      y * cairo_image_surface_get_stride(s.get()));
        return row[x];
    }
};

std::string mapFile(int id, const art::Resolution& r) {
    for (const art::ImageEntry& i : Catalog::images())
        if (i.name == (id == 13 ? std::string("map-soon") : "map-" + std::to_string(id)))
            return arttest::g3Dir() + "/" + Catalog::imageStem(i, r) + ".png";
    return "";
}

TEST(ArtNodePositions, TableHasTwelveEpisodesOfFifteenNodesAndTheComingSoonPage) {
    art::Generator::Nodes maps = art::Generator::readNodes(BM_ART_NODES);
    ASSERT_EQ(maps.size(), 14u);
    EXPECT_TRUE(maps[0].empty());
    EXPECT_TRUE(maps[13].empty());
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (size_t e = 1; e <= 12; ++e) {
        ASSERT_EQ(maps[e].size(), 15u) << "episode " << e;
        for (const auto& p : maps[e]) {
            minX = std::min(minX, p[0]);
            maxX = std::max(maxX, p[0]);
            minY = std::min(minY, p[1]);
            maxY = std::max(maxY, p[1]);
        }
        // Nodes are about 104 px across: neighbours must not overlap.
        for (size_t i = 0; i < 15; ++i)
            for (size_t j = i + 1; j < 15; ++j)
                EXPECT_GE(std::hypot(maps[e][i][0] - maps[e][j][0], maps[e][i][1] - maps[e][j][1]), 105.0)
                    << "episode " << e << " nodes " << i << " and " << j;
    }
    EXPECT_DOUBLE_EQ(minX, 93.455);
    EXPECT_DOUBLE_EQ(maxX, 1847.759);
    EXPECT_DOUBLE_EQ(minY, 86.295);
    EXPECT_DOUBLE_EQ(maxY, 1003.963);
    EXPECT_DOUBLE_EQ(maps[1].front()[0], 126.082);
    EXPECT_DOUBLE_EQ(maps[1].front()[1], 541);
    EXPECT_DOUBLE_EQ(maps[1].back()[0], 1847.759);
    EXPECT_DOUBLE_EQ(maps[1].back()[1], 542.667);
}

TEST(ArtMaps, EachMapRunsOnSeamlesslyIntoTheNext) {
    for (const art::Resolution& r : Catalog::resolutions())
        for (int m = 1; m <= 12; ++m) {
            Surface left(mapFile(m, r)), right(mapFile(m + 1, r));
            ASSERT_TRUE(left.ok() && right.ok()) << m << r.suffix;
            ASSERT_EQ(left.height(), right.height());
            double diff = 0;
            for (int y = 0; y < left.height(); ++y) {
                uint32_t a = left.at(left.width() - 1, y), b = right.at(0, y);
                for (int shift : {0, 8, 16})
                    diff += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
            }
            EXPECT_LT(diff / (3.0 * left.height()), 4.0) << "map " << m << " to " << m + 1 << r.suffix;
        }
}

TEST(ArtMaps, ThePathRunsThroughEveryNode) {
    // Under every node lies the light trail; a hand's width away from the path the landscape shows.
    art::Generator::Nodes maps = art::Generator::readNodes(BM_ART_NODES);
    const art::Resolution& full = Catalog::resolutions()[0];
    for (int m = 1; m <= 12; ++m) {
        Surface map(mapFile(m, full));
        ASSERT_TRUE(map.ok());
        for (const auto& p : maps[size_t(m)]) {
            uint32_t px = map.at(int(p[0]), int(p[1]));
            int r = (px >> 16) & 0xFF, b = px & 0xFF;
            EXPECT_GT(r, 200) << "map " << m << " node at " << p[0] << "," << p[1];
            EXPECT_GT(r, b) << "map " << m << " node at " << p[0] << "," << p[1];
        }
    }
}

}  // namespace
