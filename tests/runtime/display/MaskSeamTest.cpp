#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextureAtlas.h"
#include "support/runtime/SoftwareCanvas.h"

namespace rt {
namespace {

using test::SoftwareCanvas;

// A red picture cut out of an atlas whose border is white, masked by two rectangles that touch along one
// line and together cover it: the seam must show the picture, never the background or the atlas around it.
struct SeamCase {
    bool sideBySide;  // the rectangles share a vertical edge (else a horizontal one)
    double cut;       // where they meet
    double start;     // where the picture begins, across the seam
    double scale;
    double overhang;  // how far the picture reaches past the cut into the second rectangle (0: well across)
};

class MaskSeam : public ::testing::TestWithParam<SeamCase> {};

TEST_P(MaskSeam, thePictureShowsAlongTheSharedEdge) {
    const SeamCase c = GetParam();
    SoftwareCanvas canvas{200, 200};
    auto stage = std::make_shared<Stage>(200, 200);
    auto sheet = canvas.makeTexture(64, 64, [](int x, int y) {
        bool inside = x >= 2 && x < 62 && y >= 2 && y < 62;
        return inside ? SDL_Color{255, 0, 0, 255} : SDL_Color{255, 255, 255, 255};
    });
    auto atlas = std::make_shared<TextureAtlas>(sheet);
    atlas->addRegion("picture", {2, 2, 60, 60});

    auto cells = std::make_shared<Sprite>();
    auto first = std::make_shared<Quad>(180, 180);  // 10 .. cut across the seam, 10 .. 190 along it
    auto second = std::make_shared<Quad>(180, 180);
    auto image = std::make_shared<Image>(atlas->getTexture("picture"));
    image->setScale(c.scale);
    const double size = 60 * c.scale;
    const double start = c.overhang > 0 ? c.cut + c.overhang - size : c.start;
    if (c.sideBySide) {
        first->setWidth(c.cut - 10);
        second->setWidth(190 - c.cut);
        second->setX(c.cut);
        second->setY(10);
        image->setX(start);
        image->setY(20.3);
    } else {
        first->setHeight(c.cut - 10);
        second->setHeight(190 - c.cut);
        second->setY(c.cut);
        second->setX(10);
        image->setX(20.3);
        image->setY(start);
    }
    first->setX(10);
    first->setY(10);
    cells->addChild(first);
    cells->addChild(second);
    stage->addChild(cells);  // a mask is never drawn itself
    image->setMask(cells);
    stage->addChild(image);
    // Along the seam, the lines either side and on it: the picture as it is drawn unmasked (the mask covers
    // all of it), and never white.
    auto seamLines = [&] {
        std::vector<SDL_Color> pixels;
        const int seam = int(std::floor(c.cut));
        for (int line = seam - 1; line <= seam + 1; ++line)
            for (int along = 45; along < 80; ++along)
                pixels.push_back(c.sideBySide ? canvas.pixel(line, along) : canvas.pixel(along, line));
        return pixels;
    };
    canvas.render(*stage);
    const std::vector<SDL_Color> masked = seamLines();
    image->setMask(nullptr);
    cells->removeFromParent();
    canvas.render(*stage);
    const std::vector<SDL_Color> unmasked = seamLines();
    for (size_t i = 0; i < masked.size(); ++i) {
        const SDL_Color m = masked[i], u = unmasked[i];
        ASSERT_TRUE(m.r == u.r && m.g == u.g && m.b == u.b)
            << "pixel " << i << ": " << int(m.r) << "," << int(m.g) << "," << int(m.b) << " instead of "
            << int(u.r) << "," << int(u.g) << "," << int(u.b);
        ASSERT_FALSE(m.g == 255 && m.b == 255) << "white at pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MaskSeam,
                         ::testing::Values(SeamCase{false, 80, 30, 1, 0}, SeamCase{true, 80, 30, 1, 0},
                                           SeamCase{false, 80.2, 30.3, 1, 0},
                                           SeamCase{true, 80.2, 30.3, 1, 0},
                                           SeamCase{false, 80, 30.3, 1.37, 0},
                                           SeamCase{true, 80, 30.7, 1.37, 0},
                                           SeamCase{false, 80.5, 25.8, 2.5, 0},
                                           SeamCase{false, 80, 0, 1, 0.5}, SeamCase{true, 80, 0, 1, 0.5},
                                           SeamCase{false, 80.3, 0, 1, 0.4}, SeamCase{true, 150, 0, 2, 0.6}));

// Board cells as the mask, one of them a hole, and pictures a pixel larger than their cells, partly over the
// hole: where one reaches half a pixel into a neighbour it is cut into a sliver thinner than a texel, which
// must not show as a white line along the cell edge.
TEST(MaskSeamBesideAHole, slivers) {
    SoftwareCanvas canvas{300, 300};
    auto stage = std::make_shared<Stage>(300, 300);
    auto sheet = canvas.makeTexture(120, 120, [](int x, int y) {
        bool inside = x >= 2 && x < 118 && y >= 2 && y < 118;
        return inside ? SDL_Color{255, 0, 0, 255} : SDL_Color{255, 255, 255, 255};
    });
    auto atlas = std::make_shared<TextureAtlas>(sheet);
    atlas->addRegion("picture", {2, 2, 116, 116});
    auto cells = std::make_shared<Sprite>();
    const Point origin{20, 20};
    for (auto [column, row] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {  // (1, 1) is a hole
        auto cell = std::make_shared<Quad>(115, 115);
        cell->setX(origin.x + column * 115);
        cell->setY(origin.y + row * 115);
        cells->addChild(cell);
    }
    stage->addChild(cells);
    // On the cells right of and below the first one; each reaches into the hole too.
    for (auto [column, row] : {std::pair{1, 0}, {0, 1}}) {
        auto image = std::make_shared<Image>(atlas->getTexture("picture"));
        image->setX(origin.x + column * 115 - 0.5);
        image->setY(origin.y + row * 115 - 0.5);
        image->setMask(cells);
        stage->addChild(image);
    }
    canvas.render(*stage);
    for (int line = 133; line <= 137; ++line)
        for (int along = 25; along < 130; ++along)
            for (SDL_Color p : {canvas.pixel(line, along), canvas.pixel(along, line)})
                ASSERT_FALSE(p.g == 255 && p.b == 255) << "white at line " << line << ", " << along;
    // Inside the cells, next to the edge they share with the first one, the pictures.
    for (int along = 25; along < 130; ++along) {
        EXPECT_EQ(canvas.pixel(136, along).r, 255) << along;
        EXPECT_EQ(canvas.pixel(along, 136).r, 255) << along;
    }
}

}  // namespace
}  // namespace rt
