// The level-node table the maps are drawn from, and the maps drawn from it.
#include "ArtFiles.h"
#include "tools/art/Catalog.h"
#include "tools/art/Generator.h"
#include "tools/art/Trail.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

using art::Catalog;

// Keeps a decoded picture alive for as long as its pixels are read, and frees it on scope exit. A
// failed load still yields a surface object, whose status ok() reports; the tests assert that
// before asking for pixels.
struct Surface {
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> s{nullptr, cairo_surface_destroy};
    explicit Surface(const std::string& path)
        : s(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy) {}
    bool ok() const { return cairo_surface_status(s.get()) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(s.get()); }
    int height() const { return cairo_image_surface_get_height(s.get()); }
    // Returns the whole pixel word: alpha in bits 24 to 31, then red, green and blue. Flushing
    // first is what cairo asks for before its pixel memory is read directly. Coordinates must lie
    // inside the picture.
    uint32_t at(int x, int y) const {
        cairo_surface_flush(s.get());
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s.get()) +
                                                      y * cairo_image_surface_get_stride(s.get()));
        return row[x];
    }
};

// Ids 1 to 12 give "map-1" to "map-12", and 13 gives "map-soon", so callers can treat the
// coming-soon page as the map after the twelfth. The id has to be one the catalogue lists for a
// real path to come back.
std::string mapFile(int id, const art::Resolution& r) {
    for (const art::ImageEntry& i : Catalog::images())
        if (i.name == (id == 13 ? std::string("map-soon") : "map-" + std::to_string(id)))
            return arttest::g3Dir() + "/" + Catalog::imageStem(i, r) + ".png";
    return "";
}

// The outer index is the episode number, which leaves slot 0 empty; slot 13 stands for the
// coming-soon page and has no nodes either.
TEST(ArtNodePositions, TableHasTwelveEpisodesOfFifteenNodesAndTheComingSoonPage) {
    art::Generator::Nodes maps = art::Generator::readNodes(BM_ART_NODES);
    // An ASSERT, because the lines below index up to slot 13.
    ASSERT_EQ(maps.size(), 14u);
    EXPECT_TRUE(maps[0].empty());
    EXPECT_TRUE(maps[13].empty());
    // The bounds start far outside any coordinate, so the first node replaces all four.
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
    // The exact extremes catch a shifted, rescaled or misparsed table, and the first and last node
    // of episode 1 also pin the order: it starts at the left (126) and ends at the right
    // (1847.759).
    EXPECT_DOUBLE_EQ(minX, 93.455);
    EXPECT_DOUBLE_EQ(maxX, 1847.759);
    EXPECT_DOUBLE_EQ(minY, 86.295);
    EXPECT_DOUBLE_EQ(maxY, 1003.963);
    EXPECT_DOUBLE_EQ(maps[1].front()[0], 126.082);
    EXPECT_DOUBLE_EQ(maps[1].front()[1], 541);
    EXPECT_DOUBLE_EQ(maps[1].back()[0], 1847.759);
    EXPECT_DOUBLE_EQ(maps[1].back()[1], 542.667);
}

// Mean colour of a block of a picture, channel by channel.
std::array<double, 3> meanColour(const Surface& s, int x0, int x1, int y0, int y1) {
    // Both ranges are half-open and must not be empty, since their area is the divisor. The shift
    // 16 - 8 * c gives 16, 8 and 0, so the result is in red, green, blue order.
    std::array<double, 3> sum{};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c)
                sum[size_t(c)] += (s.at(x, y) >> (16 - 8 * c)) & 0xFF;
    for (double& v : sum)
        v /= double((x1 - x0) * (y1 - y0));
    return sum;
}

// Mean step between two columns, per channel.
double columnStep(const Surface& a, int xa, const Surface& b, int xb) {
    // Runs down the rows of a, so b must be at least as tall. The casts to int come before the
    // subtraction because unsigned channels would wrap below zero. Columns that differ by 6 in red
    // alone give 2.
    double diff = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int shift : {0, 8, 16})
            diff += std::abs(int((a.at(xa, y) >> shift) & 0xFF) - int((b.at(xb, y) >> shift) & 0xFF));
    return diff / (3.0 * a.height());
}

TEST(ArtMaps, EachMapRunsOnSeamlesslyIntoTheNext) {
    // Across a join the picture steps no more than it does between any two columns inside either map.
    for (const art::Resolution& r : Catalog::resolutions())
        for (int m = 1; m <= 12; ++m) {
            // At m = 12 the right-hand picture is the coming-soon page, so its join is tested too.
            Surface left(mapFile(m, r)), right(mapFile(m + 1, r));
            ASSERT_TRUE(left.ok() && right.ok()) << m << r.suffix;
            ASSERT_EQ(left.height(), right.height());
            // The sampling distance follows the resolution: 20 columns for a map 1920 wide, 10 for
            // one 960 wide.
            const int w = left.width(), in = right.width() / 96;
            // The yardstick is the larger step of two neighbouring columns near the join: 1899 to
            // 1900 on the left and 20 to 21 on the right, for a width of 1920.
            const double inside =
                std::max(columnStep(left, w - in - 1, left, w - in), columnStep(right, in, right, in + 1));
            // With an inside step of 4 the join must stay below 7. The added 1.0 leaves room where
            // the landscape is flat and the inside step is close to zero.
            EXPECT_LT(columnStep(left, w - 1, right, 0), 1.5 * inside + 1.0)
                << "map " << m << " to " << m + 1 << r.suffix;
        }
}

TEST(ArtMaps, AJoinShowsNoBandOfItsOwn) {
    // Where two maps meet, the picture is a mix of the two landscapes beside it, band by band of rows, and
    // not a strip of some third colour.
    const art::Resolution& full = Catalog::resolutions()[0];
    for (int m = 1; m <= 12; ++m) {
        Surface left(mapFile(m, full)), right(mapFile(m + 1, full));
        ASSERT_TRUE(left.ok() && right.ok());
        // For a width of 1920, the landscape is sampled in columns 1520 to 1559 of the left map
        // and 360 to 399 of the right one, well clear of the six edge columns on each side.
        const int w = left.width(), band = 60, away = 360;
        double off = 0;
        int bands = 0;
        // The coming-soon page's parchment starts half-way down.
        const int rows = m == 12 ? left.height() / 2 - band : left.height();
        // Only full bands count: 18 for a height of 1080, and 8 for the last join, where rows is
        // 480.
        for (int y = 0; y + band <= rows; y += band, ++bands) {
            const auto edgeL = meanColour(left, w - 6, w, y, y + band),
                       edgeR = meanColour(right, 0, 6, y, y + band);
            const auto a = meanColour(left, w - away - 40, w - away, y, y + band);
            const auto b = meanColour(right, away, away + 40, y, y + band);
            for (size_t c = 0; c < 3; ++c)
                off += std::abs((edgeL[c] + edgeR[c]) / 2 - (a[c] + b[c]) / 2) / 3;
        }
        // off holds one channel-averaged difference per band, so this is the mean over the bands
        // on the 0 to 255 scale.
        EXPECT_LT(off / bands, 32.0) << "map " << m << " to " << m + 1;
    }
}

TEST(ArtMaps, TheTrailRunsThroughEveryNodeAndNeverOverItself) {
    art::Generator::Nodes maps = art::Generator::readNodes(BM_ART_NODES);
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE("map " + std::to_string(m));
        // The trail is computed in full-size map pixels, 1920 wide, the same units as the node
        // table, so no scaling is needed before measuring distances.
        const auto line = art::trail::centreLine(art::trail::controlPoints(m, maps[size_t(m)], 1920));
        for (const auto& n : maps[size_t(m)])
            EXPECT_LT(art::trail::distance(line, {n[0], n[1]}), 3.0) << n[0] << "," << n[1];
        // along[i] is the length of the line from its start to point i. It tells a real near-miss
        // from points that are close only because they follow each other.
        std::vector<double> along = {0};
        for (size_t i = 1; i < line.size(); ++i)
            along.push_back(along.back() + std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y));
        double nearest = 1e9;
        for (size_t i = 0; i < line.size(); ++i) {
            // Half the bed on either side of the centre line must stay within the 1080 rows of the
            // map.
            EXPECT_GE(line[i].y - art::trail::bedWidth / 2, 0) << line[i].x;
            EXPECT_LE(line[i].y + art::trail::bedWidth / 2, 1080) << line[i].x;
            // Parts of the trail further apart along it than a bend keep half a bed of land between them.
            for (size_t j = i + 1; j < line.size(); ++j)
                if (along[j] - along[i] > 4 * art::trail::bedWidth)
                    nearest = std::min(nearest, std::hypot(line[i].x - line[j].x, line[i].y - line[j].y));
        }
        // Measured between centre lines: half a bed belongs to each side, which leaves half a bed
        // of land between. If no two points are far enough apart along the line, nearest keeps its
        // start value and the check passes.
        EXPECT_GE(nearest, 1.5 * art::trail::bedWidth);
    }
}

TEST(ArtMaps, ThePathRunsThroughEveryNode) {
    // Under every node lies the light trail; a hand's width away from the path the landscape shows.
    art::Generator::Nodes maps = art::Generator::readNodes(BM_ART_NODES);
    // Node coordinates are full-size pixels, so only the first resolution can be indexed with them
    // directly.
    const art::Resolution& full = Catalog::resolutions()[0];
    for (int m = 1; m <= 12; ++m) {
        Surface map(mapFile(m, full));
        ASSERT_TRUE(map.ok());
        for (const auto& p : maps[size_t(m)]) {
            // Coordinates are cut to whole pixels: 93.455 reads column 93.
            uint32_t px = map.at(int(p[0]), int(p[1]));
            int r = (px >> 16) & 0xFF, b = px & 0xFF;
            // A high red value that also exceeds blue marks the light, warm trail colour.
            EXPECT_GT(r, 200) << "map " << m << " node at " << p[0] << "," << p[1];
            EXPECT_GT(r, b) << "map " << m << " node at " << p[0] << "," << p[1];
        }
    }
}

}  // namespace
