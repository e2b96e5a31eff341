/*
 * Loads the game headless and compares the pieces with the textures of the jewels atlas, first as
 * objects, then over displayed frames and finally as rendered pixels. One running game is shared
 * by the suite, so a test that puts something on its stage also takes it off. The pixel test crops
 * each capture to the board, compares it with a capture of the empty board and measures the box of
 * what differs. It can also save its frames as one picture.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Coal.h"
#include "board/FallingBoard.h"
#include "board/MagitekTotem.h"
#include "board/Medal.h"
#include "board/Ore.h"
#include "board/TimeBomb.h"
#include "board/Totem.h"
#include "runtime/anim/Juggler.h"
#include "runtime/display/Image.h"
#include "shell/AnimationWithSound.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "support/game/BoardPicture.h"
#include "support/game/StartupFixture.h"

namespace bm::test {
namespace {

// The real game loaded headless over the generated art, once for the suite.
class PiecePictures : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        startup = std::make_unique<Startup>(1280, 720, generatedTreeParent());
        startup->entry.launch();
        // Kept instead of asserted here, so that SetUp fails each test when loading did not finish
        // and its body does not run.
        loaded = startup->runUntilLoaded();
        useArtCellSize();
    }
    // Ends the game with the suite instead of leaving it to the destruction of statics at exit.
    static void TearDownTestSuite() { startup.reset(); }
    void SetUp() override { ASSERT_TRUE(loaded); }

    static AppDirector& director() { return *startup->director(); }
    static std::shared_ptr<rt::Texture> jewels(const std::string& name) {
        return director().getTextureFromTextureAtlas("jewels", name);
    }
    // Textures are compared by pointer, so the picture must use the atlas's own texture object and
    // not an equal one. A failed ASSERT leaves this helper but not the test that called it.
    static void expectCentredPicture(const rt::Image& picture, const std::string& name) {
        auto texture = jewels(name);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_EQ(picture.texture(), texture) << name;
        EXPECT_DOUBLE_EQ(picture.pivotX(), texture->width() / 2) << name;
        EXPECT_DOUBLE_EQ(picture.pivotY(), texture->height() / 2) << name;
    }

    static inline std::unique_ptr<Startup> startup;
    static inline bool loaded = false;
};

TEST_F(PiecePictures, EveryKindShowsItsPictureCentred) {
    struct Kind {
        std::function<std::shared_ptr<TileObject>()> make;
        const char* name;
    };
    // A time bomb shows the plain jewel of its colour: green is jewel-3.
    const Kind kinds[] = {{[] { return std::make_shared<Coal>(); }, "coal"},
                          {[] { return std::make_shared<Medal>(); }, "medal"},
                          {[] { return std::make_shared<Totem>(); }, "totem"},
                          {[] { return std::make_shared<MagitekTotem>(); }, "magitek-totem"},
                          {[] { return std::make_shared<TimeBomb>(Ore::GREEN); }, "jewel-3"}};
    for (const Kind& kind : kinds) {
        auto piece = kind.make();
        ASSERT_EQ(piece->numChildren(), 1) << kind.name;
        auto picture = std::dynamic_pointer_cast<rt::Image>(piece->getChildAt(0));
        ASSERT_NE(picture, nullptr) << kind.name;
        expectCentredPicture(*picture, kind.name);
    }
}

TEST_F(PiecePictures, EveryJewelStateOfEveryColourHasItsPicture) {
    auto ore = std::make_shared<Ore>();
    EXPECT_EQ(ore->numChildren(), 0);
    for (int colour = 1; colour <= Ore::numOfColours; ++colour) {
        // Code -1 stands for the water state, which has no bomb code. Code 0 sets no bomb on an
        // ore that is already plain, and even that redraws.
        for (int code = -1; code <= bombTypeCode(BombType::BombOneRecolour); ++code) {
            // Clears the bomb or water state of the previous round, so each state starts from the
            // plain jewel.
            ore->setBombType(BombType::None);
            ore->setOreColour(colour);
            // Taken after the colour is set, so it is the plain jewel's live picture. Holding the
            // pointer lets the test see it disposed once the redraw has replaced it.
            auto previous = ore->body();
            if (code < 0) {
                ore->beWaterOre();
            } else {
                ore->setBombType(*bombTypeFromCode(code));
            }
            ASSERT_NE(ore->body(), nullptr);
            expectCentredPicture(*ore->body(), *ore->pictureName());
            // A redraw replaces the picture: one child, the old one disposed.
            EXPECT_EQ(ore->numChildren(), 1);
            EXPECT_TRUE(previous->isDisposed());
        }
    }
}

TEST_F(PiecePictures, UnmatchEffectIsARedFlashThatRemovesItself) {
    rt::Juggler::shared().clear();
    auto ore = std::make_shared<Ore>();
    ore->setOreColour(Ore::BLUE);
    ore->showUnmatchEffect();
    // The jewel's own picture and, above it as child 1, the flash.
    ASSERT_EQ(ore->numChildren(), 2);
    auto effect = std::dynamic_pointer_cast<AnimationWithSound>(ore->getChildAt(1));
    ASSERT_NE(effect, nullptr);
    EXPECT_GE(effect->numFrames(), 3);
    EXPECT_EQ(effect->color(), 0xff0000u);
    EXPECT_EQ(effect->scaleX(), 2);
    EXPECT_EQ(effect->x(), 0);
    EXPECT_EQ(effect->sfxName(), "match-0");
    EXPECT_TRUE(rt::Juggler::shared().contains(effect));
    // One step of 1/30 s for each frame plays the clip exactly once; the flash then disposes
    // itself and leaves the jewel's picture.
    for (int frame = 0; frame < effect->numFrames(); ++frame)
        rt::Juggler::shared().advanceTime(1.0 / 30);
    EXPECT_TRUE(effect->isDisposed());
    EXPECT_EQ(ore->numChildren(), 1);
    EXPECT_FALSE(rt::Juggler::shared().contains(effect));
}

TEST_F(PiecePictures, TimeBombPulsesItsPictureOnDisplayedFramesOnly) {
    auto bomb = std::make_shared<TimeBomb>(Ore::RED);
    startup->app.steps(3);  // not displayed: no pulse
    EXPECT_EQ(bomb->counterForAnimation(), 0);
    // From here the bomb is on the stage and receives the frame events that drive its pulse.
    director().stageRoot()->addChild(bomb);
    struct Frame {
        int frame;
        double x;
        double y;
    };
    // Frames 1 to 21 play once, then the 14 frames from 22 to 35 repeat. That is why 22, 36 and 50
    // have the same scales, and 35 and 49 are both at rest.
    const Frame frames[] = {{1, 1, 1},
                            {2, 1.09375, 0.934375},
                            {3, 1.1859375, 0.86875},
                            {6, 0.946875, 1.0859375},
                            {11, 1.40625, 1.40625},
                            {12, 1.5421875, 1.5421875},
                            {14, 1.18125, 1.18125},
                            {15, 1, 1},
                            {21, 1, 1},
                            {22, 0.965625, 1.05625},
                            {23, 0.9296875, 1.1140625},
                            {35, 1, 1},
                            {36, 0.965625, 1.05625},
                            {37, 0.9296875, 1.1140625},
                            {49, 1, 1},
                            {50, 0.965625, 1.05625}};
    int shown = 0;
    for (const Frame& expected : frames) {
        // The table lists selected frames, so the game is stepped through those in between; shown
        // carries on from one entry to the next.
        while (shown < expected.frame) {
            startup->app.step();
            ++shown;
        }
        EXPECT_DOUBLE_EQ(bomb->body()->scaleX(), expected.x) << expected.frame;
        EXPECT_DOUBLE_EQ(bomb->body()->scaleY(), expected.y) << expected.frame;
        EXPECT_EQ(bomb->scaleX(), 1);  // the piece's own scale is the landing's
    }
    bomb->dispose();
    EXPECT_EQ(bomb->body(), nullptr);
}

// A rectangle in pixels from the top left; x + width and y + height are just outside it.
struct Area {
    int x;
    int y;
    int width;
    int height;
};

// Copies the area row by row into a picture of its own. Pixels are 4 bytes and rows have no
// padding, so in a frame 10 wide the pixel (2, 1) starts at byte (1 * 10 + 2) * 4 = 48. The area
// must lie inside the frame, as nothing clips it.
rt::test::Pixels crop(const rt::test::Pixels& frame, Area area) {
    rt::test::Pixels part{area.width, area.height, {}};
    part.rgba.resize(static_cast<std::size_t>(area.width) * area.height * 4);
    for (int y = 0; y < area.height; ++y) {
        const auto* from = &frame.rgba[(static_cast<std::size_t>(area.y + y) * frame.width + area.x) * 4];
        std::copy(from, from + area.width * 4, &part.rgba[static_cast<std::size_t>(y) * area.width * 4]);
    }
    return part;
}

// The box of the pixels of `frame` inside `area` that differ from `reference`. Pure white is left out: at
// rest the renderer draws a one-pixel white line along a jewel picture's top and bottom edges.
struct Extent {
    // The limits start inside out, so the first differing pixel sets all four. If none differs,
    // right stays below left and width() is negative.
    int left = 1 << 30;
    int right = -1;
    int top = 1 << 30;
    int bottom = -1;
    // Both edges belong to the box: left 3 and right 5 make a width of 3.
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Both pictures need the same size, since the same coordinates are read from each. The result is
// in the frame's coordinates, not relative to the area.
Extent differingExtent(const rt::test::Pixels& frame, const rt::test::Pixels& reference, Area area) {
    Extent extent;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            const std::uint32_t rgb = frame.rgbAt(x, y);
            if (rgb == reference.rgbAt(x, y) || rgb == 0xffffff) continue;
            extent.left = std::min(extent.left, x);
            extent.right = std::max(extent.right, x);
            extent.top = std::min(extent.top, y);
            extent.bottom = std::max(extent.bottom, y);
        }
    }
    return extent;
}

// Frames in reading order, `perRow` to a row, 4 px apart, saved as PNG.
bool saveContactStrip(const std::vector<rt::test::Pixels>& frames, const std::string& path, int perRow = 11) {
    const int gap = 4;
    const int frameWidth = frames.front().width;
    const int frameHeight = frames.front().height;
    const int count = static_cast<int>(frames.size());
    const int columns = std::min(count, perRow);
    // Rounds up, so 12 frames at 11 to a row take (12 + 10) / 11 = 2 rows.
    const int rows = (count + perRow - 1) / perRow;
    const int width = columns * (frameWidth + gap) - gap;
    const int height = rows * (frameHeight + gap) - gap;
    // Fills every byte, alpha included, with 0x20 as the dark ground of the gaps; the alpha is
    // made opaque further down.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0x20);
    for (int index = 0; index < count; ++index) {
        // With 11 to a row, frame 12 goes to column 1 of row 1.
        const int left = index % perRow * (frameWidth + gap);
        const int top = index / perRow * (frameHeight + gap);
        for (int y = 0; y < frameHeight; ++y) {
            const auto* from = &frames[index].rgba[static_cast<std::size_t>(y) * frameWidth * 4];
            auto* to = &rgba[(static_cast<std::size_t>(top + y) * width + left) * 4];
            std::copy(from, from + frameWidth * 4, to);
        }
    }
    // Alpha is the fourth byte of a pixel, so the loop starts at 3 and moves by 4.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 0xff;
    // The surface uses the vector's memory without copying it, so rgba has to outlive it, and
    // freeing the surface does not free the pixels.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

// A column of jewels falling one cell each, drawn by the real renderer frame by frame. The captures show
// the start bounce (the column rises first) and the landing squash (wider and flatter), and end with every
// jewel one cell lower. Set BM_FALLING_STRIP to a PNG path to keep the frames as a contact sheet.
TEST_F(PiecePictures, AFallingColumnBouncesAndSquashesOnScreen) {
    FallingBoard board(6, 3);
    for (const auto& cell : board.table->tiles())
        board.table->buildMaskOfTile(*cell);
    auto root = director().stageRoot();
    const double side = 3 * Tile::tileWidth + 2 * Tile::borderWidth;
    board.table->setX((GlobalState::screenWidth - side) / 2);
    // The board's origin is at its bottom edge, so its y is the middle of the screen plus half the
    // board's height.
    board.table->setY((GlobalState::screenHeight + 6 * Tile::tileHeight + 2 * Tile::borderWidth) / 2);
    root->addChild(board.table);
    root->addChild(board.nonMaskLayer);
    // Displays the empty board before its bounds are read and the reference is captured.
    startup->app.step();
    // The board and a cell's height above it, in stage pixels.
    auto bounds = board.table->getBounds(nullptr);
    const double scale = root->scaleX();
    // The extra cell of height leaves room for the column to rise in its start bounce.
    const int above = static_cast<int>(Tile::tileHeight * scale);
    const Area area{static_cast<int>(bounds.x), std::max(0, static_cast<int>(bounds.y) - above),
                    static_cast<int>(bounds.width), static_cast<int>(bounds.height) + above};
    auto capture = [&] { return crop(*startup->app.capture(), area); };
    // Captured before a jewel is placed, so whatever differs from it later is due to the jewels.
    const auto reference = capture();
    const Area whole{0, 0, area.width, area.height};

    const int colours[] = {Ore::RED, Ore::BLUE, Ore::YELLOW, Ore::GREEN};
    std::vector<std::shared_ptr<Ore>> column;
    // Rows 1 to 4 leave row 0 empty, so the whole column has one cell to fall.
    for (int row = 1; row <= 4; ++row) {
        auto ore = board.put<Ore>(row, 1);
        ore->setOreColour(colours[row - 1]);
        column.push_back(ore);
    }
    startup->app.step();
    std::vector<rt::test::Pixels> frames{capture()};
    // Bottom jewel first, so each one is sent to a cell that is empty or whose jewel has just been
    // sent on.
    for (const auto& ore : column)
        board.send(ore, ore->getOwnerTile()->getRow() - 1, 1);
    bool moving = true;
    int squashFrame = 0;
    // The limit of 60 pictures ends the loop if a jewel never settles; the assertion after it then
    // fails instead of the test hanging.
    while (moving && frames.size() < 60) {
        moving = false;
        // animateFalling stands before the || so that every jewel advances in each frame. With the
        // operands swapped, the first moving jewel would stop the rest from being called.
        for (const auto& ore : column)
            moving = ore->animateFalling(kFrameMs) || moving;
        // Notes the first frame in which the bottom jewel has entered the rebound, when it is at
        // its widest. The size is the index of the picture about to be added, and 0 can mean not
        // found because picture 0 is taken before the fall.
        if (!squashFrame && column[0]->animateFallingState() == TileObject::stateRebound)
            squashFrame = static_cast<int>(frames.size());
        startup->app.step();
        frames.push_back(capture());
    }
    ASSERT_FALSE(moving);
    ASSERT_GT(squashFrame, 0);
    if (const char* path = std::getenv("BM_FALLING_STRIP")) {
        EXPECT_TRUE(saveContactStrip(frames, path));
    }

    // Two bounce frames lift the column 16 full-size pixels (times the stage scale).
    auto extent = [&](int frame) { return differingExtent(frames[frame], reference, whole); };
    // Screen y goes downwards, so rising 16 pixels makes the top smaller. Top and bottom moving
    // alike shows that the column is lifted, not stretched.
    EXPECT_NEAR(extent(2).top, extent(0).top - 16 * scale, 1.5);
    EXPECT_NEAR(extent(2).bottom, extent(0).bottom - 16 * scale, 1.5);

    // The bottom jewel across its cell's centre line: wider at the end of the squash than at rest.
    auto centre = board.at(0, 1)->localToGlobal({0, 0});
    // One pixel high. The centre is in stage pixels and the captures are cropped, so the crop's
    // top is taken off.
    const Area line{0, static_cast<int>(centre.y) - area.y, area.width, 1};
    const int restWidth = differingExtent(frames.back(), reference, line).width();
    const int squashedWidth = differingExtent(frames[squashFrame], reference, line).width();
    EXPECT_GT(squashedWidth, restWidth * 1.2);

    // And it ends one cell lower: the final column is the first one moved down by a cell.
    auto first = differingExtent(frames.front(), reference, whole);
    auto last = differingExtent(frames.back(), reference, whole);
    EXPECT_NEAR(last.bottom - first.bottom, Tile::tileHeight * scale, 1.5);
    // An equal height shows that the jewels are back at rest with their spacing kept.
    EXPECT_NEAR(last.height(), first.height(), 1.5);

    // The stage is shared by the suite while the board is local to this test, so both layers are
    // taken off again.
    root->removeChild(*board.table);
    root->removeChild(*board.nonMaskLayer);
}

}  // namespace
}  // namespace bm::test
