#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Stage.h"
#include "support/runtime/SoftwareCanvas.h"

namespace rt {
namespace {

// A texture drawn at its own size shows each texel once, on the software renderer too: glyphs and
// one-pixel lines at a texture's edge depend on it.
TEST(QuadTexels, AnImageAtItsOwnSizeShowsEveryTexelOnce) {
    test::SoftwareCanvas canvas(40, 30);
    auto sheet = canvas.makeTexture(12, 6, [](int x, int y) {
        return SDL_Color{Uint8(x * 20 + 10), Uint8(y * 40 + 10), 200, 255};
    });
    struct Case {
        const char* what;
        std::shared_ptr<Texture> texture;
        std::optional<Rectangle> mask;      // in the image's space
        int firstX, firstY, columns, rows;  // texels expected at the image's origin onwards
    };
    const Case cases[] = {
        {"whole texture", sheet, std::nullopt, 0, 0, 12, 6},
        {"region", Texture::fromRegion(sheet, {4, 1, 5, 4}), std::nullopt, 4, 1, 5, 4},
        {"under a mask that covers it", sheet, Rectangle{-5, -5, 30, 30}, 0, 0, 12, 6},
        {"under a mask that cuts it", sheet, Rectangle{0, 0, 7, 3}, 0, 0, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage(40, 30);
        auto image = std::make_shared<Image>(c.texture);
        image->setX(10);
        image->setY(10);
        if (c.mask) {
            auto mask = std::make_shared<Quad>(c.mask->width, c.mask->height);
            mask->setX(c.mask->x);
            mask->setY(c.mask->y);
            image->setMask(mask);
        }
        stage.addChild(image);
        canvas.render(stage);
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < c.columns; ++x) {
                SDL_Color p = canvas.pixel(10 + x, 10 + y);
                ASSERT_EQ(p.r, (c.firstX + x) * 20 + 10) << "column " << x << ", row " << y;
                ASSERT_EQ(p.g, (c.firstY + y) * 40 + 10) << "column " << x << ", row " << y;
            }
        EXPECT_EQ(canvas.pixel(10 + c.columns, 10).b, 0);
        EXPECT_EQ(canvas.pixel(10, 10 + c.rows).b, 0);
    }
}

}  // namespace
}  // namespace rt
