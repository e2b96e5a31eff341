// The jewels sit in the middle of their cells with room around them.
#include "tools/art/Catalog.h"
#include "tools/art/Raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using art::Catalog;

class ArtJewels : public testing::TestWithParam<int> {};

TEST_P(ArtJewels, KeepAboutSixPercentOfTheCellClearAndSitCentred) {
    const art::SpriteEntry* s = Catalog::findSprite("jewel-" + std::to_string(GetParam()));
    ASSERT_NE(s, nullptr);
    const art::Frame frame{double(s->width), double(s->height), 0, 1, s->variant};
    art::Raster r = art::Raster::render(s->paint, frame, s->width, s->height);
    int x0 = r.width(), y0 = r.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if ((r.row(y)[x] >> 24) >= 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    ASSERT_GE(x1, 0);
    const int margin = int(std::ceil(0.06 * s->width));
    EXPECT_GE(x0, margin);
    EXPECT_GE(y0, margin);
    EXPECT_LE(x1, s->width - 1 - margin);
    EXPECT_LE(y1, s->height - 1 - margin);
    // The shadow falls below, so a jewel may sit a little high but not off to a side.
    EXPECT_LE(std::abs(x0 - (s->width - 1 - x1)), 2);
    EXPECT_LE(std::abs(y0 - (s->height - 1 - y1)), 8);
}

INSTANTIATE_TEST_SUITE_P(Colours, ArtJewels, testing::Range(1, 9));

}  // namespace
