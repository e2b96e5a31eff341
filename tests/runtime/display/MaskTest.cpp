#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <numbers>

#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "support/runtime/SoftwareCanvas.h"

namespace rt {
namespace {

using test::SoftwareCanvas;

bool isBackground(SDL_Color c) {
    return c.r < 3 && c.g < 3 && c.b < 3;
}
bool isColour(SDL_Color c, int r, int g, int b) {
    return std::abs(c.r - r) <= 2 && std::abs(c.g - g) <= 2 && std::abs(c.b - b) <= 2;
}

class Masks : public ::testing::Test {
  protected:
    SDL_Color at(int x, int y) { return canvas.pixel(x, y); }
    void draw() { canvas.render(*stage); }

    SoftwareCanvas canvas{200, 200};
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 200);
};

// A board of three 30 x 30 cells in a row whose middle cell is a hole: the piece layer is masked by the union
// of the real cells' quads, which sit in a layer of the board and are never drawn.
TEST_F(Masks, cellMaskWithAHoleShowsNothingInTheHole) {
    auto board = std::make_shared<Sprite>();
    board->setX(20);
    board->setY(20);
    board->setScale(2);
    auto pieces = std::make_shared<Sprite>();
    auto cells = std::make_shared<Sprite>();
    pieces->addChild(std::make_shared<Quad>(90, 30, 0xff0000));  // one piece spanning the whole row
    for (int column : {0, 2}) {
        auto cell = std::make_shared<Quad>(30, 30, 0xffffff);
        cell->setX(column * 30);
        cells->addChild(cell);
    }
    auto outside = std::make_shared<Quad>(10, 10, 0xffffff);  // a mask quad with no piece beneath it
    outside->setY(50);
    cells->addChild(outside);
    board->addChild(pieces);
    board->addChild(cells);
    pieces->setMask(cells);
    stage->addChild(board);
    draw();

    EXPECT_TRUE(isColour(at(50, 50), 255, 0, 0));   // cell 0
    EXPECT_TRUE(isBackground(at(110, 50)));         // the hole
    EXPECT_TRUE(isColour(at(170, 50), 255, 0, 0));  // cell 2
    EXPECT_TRUE(isBackground(at(30, 130)));         // the mask itself is never drawn
    EXPECT_TRUE(isBackground(at(50, 5)));           // nothing outside the cells

    // Touches obey the mask too.
    EXPECT_NE(stage->hitTest({110, 50}), pieces->getChildAt(0).get());
    EXPECT_EQ(stage->hitTest({50, 50}), pieces->getChildAt(0).get());
    EXPECT_EQ(stage->hitTest({30, 130}), stage.get());

    pieces->setMask(nullptr);  // the cells are ordinary quads again
    draw();
    EXPECT_TRUE(isColour(at(110, 50), 255, 0, 0));
    EXPECT_TRUE(isColour(at(30, 130), 255, 255, 255));
}

TEST_F(Masks, overlappingMaskShapesDoNotDrawTwice) {
    auto content = std::make_shared<Quad>(100, 100, 0xffffff);
    content->setAlpha(0.5);
    auto cells = std::make_shared<Sprite>();
    for (int i = 0; i < 2; ++i)
        cells->addChild(std::make_shared<Quad>(50, 50));  // the same place twice
    auto shifted = std::make_shared<Quad>(50, 50);
    shifted->setX(25);
    cells->addChild(shifted);
    content->setMask(cells);  // no parent: placed in the content's space
    stage->addChild(content);
    draw();
    EXPECT_TRUE(isColour(at(10, 10), 128, 128, 128));
    EXPECT_TRUE(isColour(at(40, 10), 128, 128, 128));
    EXPECT_TRUE(isColour(at(70, 10), 128, 128, 128));
    EXPECT_TRUE(isBackground(at(90, 10)));
}

// A beam built along its own up direction (+y here) and turned as a whole; its strip is cropped by a
// rectangle of the beam's own space whose length is tweened.
TEST_F(Masks, rotatedBeamMaskClipsAlongItsLength) {
    auto beam = std::make_shared<Sprite>();
    beam->setX(100);
    beam->setY(100);
    beam->setRotation(-std::numbers::pi / 4);               // points down and to the right on screen
    beam->setScaleY(1.5);                                   // and is stretched along its length
    auto strip = std::make_shared<Quad>(30, 60, 0x00ff00);  // wider than the crop
    strip->setX(-15);
    auto crop = std::make_shared<Quad>(10, 30);
    crop->setX(-5);
    beam->addChild(strip);
    beam->addChild(crop);
    strip->setMask(crop);
    stage->addChild(beam);

    auto onBeam = [&](double along) {
        Point p = beam->localToGlobal({0, along});
        return at(int(p.x), int(p.y));
    };
    draw();
    EXPECT_TRUE(isColour(onBeam(15), 0, 255, 0));
    EXPECT_TRUE(isBackground(onBeam(45)));
    Point side = beam->localToGlobal({8, 15});  // on the strip beside the crop, inside the crop's screen box
    EXPECT_TRUE(isBackground(at(int(side.x), int(side.y))));

    crop->setHeight(50);  // the tween lengthens the crop
    draw();
    EXPECT_TRUE(isColour(onBeam(45), 0, 255, 0));
    EXPECT_TRUE(isBackground(onBeam(57)));
}

TEST_F(Masks, clipRectOfAList) {
    auto list = std::make_shared<Sprite>();
    list->setX(10);
    list->setY(10);
    auto rows = std::make_shared<Sprite>();
    for (int i = 0; i < 4; ++i) {
        auto row = std::make_shared<Quad>(80, 30, i % 2 ? 0x0000ff : 0xff0000);
        row->setY(i * 40);
        rows->addChild(row);
    }
    list->addChild(rows);
    list->setClipRect(Rectangle{0, 0, 80, 60});
    stage->addChild(list);
    draw();
    EXPECT_TRUE(isColour(at(20, 20), 255, 0, 0));
    EXPECT_TRUE(isColour(at(20, 65), 0, 0, 255));  // second row, its visible part
    EXPECT_TRUE(isBackground(at(20, 75)));         // second row, clipped part
    EXPECT_TRUE(isBackground(at(20, 100)));
    EXPECT_EQ(stage->hitTest({20, 100}), stage.get());

    rows->setY(-40);  // scrolled: the second row moves into the window
    draw();
    EXPECT_TRUE(isColour(at(20, 20), 0, 0, 255));
    EXPECT_TRUE(isColour(at(20, 55), 255, 0, 0));
}

TEST_F(Masks, nestedMasksIntersect) {
    auto outer = std::make_shared<Sprite>();
    outer->setClipRect(Rectangle{0, 0, 60, 200});
    auto content = std::make_shared<Quad>(200, 200, 0xffff00);
    auto window = std::make_shared<Quad>(200, 60);
    window->setY(20);
    content->setMask(window);
    outer->addChild(content);
    stage->addChild(outer);
    draw();
    EXPECT_TRUE(isColour(at(30, 50), 255, 255, 0));
    EXPECT_TRUE(isBackground(at(100, 50)));  // inside the mask, outside the clip
    EXPECT_TRUE(isBackground(at(30, 100)));  // inside the clip, outside the mask
}

TEST_F(Masks, textureContentIsClippedWithItsTextureCoordinates) {
    // Left half red, right half blue; a mask over the middle must keep each half's colour where it is.
    auto texture = canvas.makeTexture(20, 10, [](int x, int) {
        return x < 10 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255};
    });
    auto image = std::make_shared<Image>(texture);
    image->setScale(5);  // 100 x 50
    auto window = std::make_shared<Quad>(10, 10);
    window->setX(5);  // image space: 5 .. 15
    image->setMask(window);
    stage->addChild(image);
    draw();
    EXPECT_TRUE(isBackground(at(20, 25)));
    EXPECT_TRUE(isColour(at(40, 25), 255, 0, 0));
    EXPECT_TRUE(isColour(at(60, 25), 0, 0, 255));
    EXPECT_TRUE(isBackground(at(80, 25)));
}

// The mask's container is released without dispose(): the mask has no parent any more, so it is placed in
// the masked node's space.
TEST_F(Masks, maskWhoseContainerWasReleasedIsPlacedInTheMaskedNodesSpace) {
    auto piece = std::make_shared<Quad>(100, 100, 0xff0000);
    stage->addChild(piece);
    auto window = std::make_shared<Quad>(20, 20, 0xffffff);
    auto holder = std::make_shared<Sprite>();
    holder->setX(60);
    holder->addChild(window);
    piece->setMask(window);
    holder.reset();
    draw();
    EXPECT_TRUE(isColour(at(10, 10), 255, 0, 0));
    EXPECT_TRUE(isBackground(at(70, 10)));
}

}  // namespace
}  // namespace rt
