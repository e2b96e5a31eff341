#include <gtest/gtest.h>

#include <filesystem>

#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "support/game/BoardPicture.h"
#include "support/game/StartupFixture.h"
#include "support/runtime/ShotFolder.h"

namespace bm {
namespace {

using test::BoardPicture;

constexpr std::uint32_t kPieceGreen = 0x00ff00;

// The real game loaded headless over the generated art, with a board on its stage the way the level
// places one: cell sizes from the resolution, the board's bottom-left frame corner as its origin.
class BoardScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        startup.entry.launch();
        ASSERT_TRUE(startup.runUntilLoaded());
        test::useArtCellSize();
    }

    void show(const BoardPicture& board) {
        auto& root = *startup.director()->stageRoot();
        // Only the board: holes must show the empty stage, not the start menu behind it.
        for (int i = 0; i < root.numChildren(); ++i)
            root.getChildAt(i)->setVisible(false);
        const auto& table = board.table();
        const double side = 9 * Tile::tileWidth + 2 * Tile::borderWidth;
        table->setX((GlobalState::screenWidth - side) / 2);
        table->setY((GlobalState::screenHeight + side) / 2);
        root.addChild(table);
        root.addChild(board.nonMaskLayer());
        startup.app.step();
    }

    // A piece drawn as a solid square, or as a jewel picture when a colour is given.
    std::shared_ptr<TileObject> piece(int colour = 0) {
        auto object = std::make_shared<TileObject>();
        if (colour > 0) {
            auto picture =
                startup.director()->newImageFromTextureAtlas("jewels", "jewel-" + std::to_string(colour));
            EXPECT_NE(picture, nullptr);
            if (!picture) return object;
            picture->alignPivot();
            object->addChild(picture);
        } else {
            auto square =
                std::make_shared<rt::Quad>(Tile::tileWidth * 0.8, Tile::tileHeight * 0.8, kPieceGreen);
            square->alignPivot();
            object->addChild(square);
        }
        return object;
    }

    // The stage pixel at a point of the board's own space.
    std::uint32_t pixelAt(const Table& table, double x, double y, const rt::test::Pixels& pixels) const {
        rt::Point global = table.localToGlobal({x, y});
        return pixels.rgbAt(static_cast<int>(global.x), static_cast<int>(global.y));
    }

    // Centre of (row, column) in board coordinates, holes included.
    static rt::Point centre(int row, int column) {
        return {column * Tile::tileWidth + Tile::tileWidth / 2 + Tile::borderWidth,
                -(row * Tile::tileHeight + Tile::tileHeight / 2 + Tile::borderWidth)};
    }

    test::Startup startup{1280, 720, test::generatedTreeParent()};
};

const std::vector<std::string> kNineByNine{
    "#.......#", ".........", "...##....", "...##....", "....W....",
    ".........", ".........", "#.......#", ".........",
};

TEST_F(BoardScreen, EveryOtherCellShowsTheCheckerboardPicture) {
    BoardPicture board({"..", ".."});
    EXPECT_NE(board.at(0, 0)->tileBg(), nullptr);
    EXPECT_NE(board.at(1, 1)->tileBg(), nullptr);
    EXPECT_EQ(board.at(0, 1)->tileBg(), nullptr);
    EXPECT_EQ(board.at(1, 0)->tileBg(), nullptr);
    const auto& picture = board.at(1, 1)->tileBg();
    EXPECT_EQ(picture->parent(), board.table()->tileBgLayerTop().get());
    rt::Rectangle bounds = picture->bounds();
    EXPECT_NEAR(bounds.x + bounds.width / 2, board.at(1, 1)->x(), 1);
    EXPECT_NEAR(bounds.y + bounds.height / 2, board.at(1, 1)->y(), 1);

    show(board);
    auto pixels = startup.app.capture();
    ASSERT_TRUE(pixels);
    const Table& table = *board.table();
    EXPECT_EQ(pixelAt(table, board.at(0, 1)->x(), board.at(0, 1)->y(), *pixels), GameConfig::tableBgColour);
    EXPECT_NE(pixelAt(table, board.at(0, 0)->x(), board.at(0, 0)->y(), *pixels), GameConfig::tableBgColour);
    // The frame: the quads reach borderWidth beyond the outer cells.
    EXPECT_EQ(pixelAt(table, 2, -2, *pixels), GameConfig::tableBgColour);
}

TEST_F(BoardScreen, PiecesShowOnlyOverRealCells) {
    BoardPicture board(kNineByNine);
    const Table& table = *board.table();
    show(board);
    auto pixels = startup.app.capture();
    ASSERT_TRUE(pixels);
    const std::uint32_t holeColour = pixelAt(table, centre(5, 3).x, centre(5, 3).y, *pixels);
    EXPECT_NE(holeColour, GameConfig::tableBgColour);

    // A piece on a cell, one on a hole, one on the warp node, one half over a cell and half over a hole.
    auto onCell = piece();
    board.at(1, 1)->setTileObjectInstantly(onCell);
    for (rt::Point at : {centre(5, 3), centre(4, 4), centre(1, 0)}) {
        auto stray = piece();
        stray->setX(at.x);
        stray->setY(at.y);
        table.oreLayer()->addChild(stray);
    }
    auto straddling = piece();
    straddling->setX(centre(5, 2).x + Tile::tileWidth / 2);
    straddling->setY(centre(5, 2).y);
    table.oreLayer()->addChild(straddling);
    startup.app.step();
    pixels = startup.app.capture();
    ASSERT_TRUE(pixels);

    EXPECT_EQ(pixelAt(table, centre(1, 1).x, centre(1, 1).y, *pixels), kPieceGreen);
    EXPECT_EQ(pixelAt(table, centre(5, 3).x, centre(5, 3).y, *pixels), holeColour);
    EXPECT_EQ(pixelAt(table, centre(4, 4).x, centre(4, 4).y, *pixels), holeColour);
    EXPECT_NE(pixelAt(table, centre(1, 0).x, centre(1, 0).y, *pixels), kPieceGreen);
    const double quarter = Tile::tileWidth / 4;
    EXPECT_EQ(pixelAt(table, centre(5, 2).x + quarter, centre(5, 2).y, *pixels), kPieceGreen);
    EXPECT_EQ(pixelAt(table, centre(5, 3).x - quarter, centre(5, 3).y, *pixels), holeColour);
}

TEST_F(BoardScreen, ANineByNineBoardWithHolesAndAWarpNodeLooksRight) {
    BoardPicture board(kNineByNine);
    const Table& table = *board.table();
    int colour = 0;
    for (const auto& cell : table.tiles()) {
        if (!cell->isWarpNode()) cell->initTileObject(piece(colour % 8 + 1));
        ++colour;
    }
    // The warp node at (4, 4) would have shown the checkerboard picture; it took it away again.
    int pictures = 0;
    for (const auto& cell : table.tiles())
        pictures += !cell->isWarpNode() && (cell->getRow() % 2 + cell->getColumn()) % 2 == 0;
    EXPECT_EQ(table.tileBgLayerTop()->numChildren(), pictures);
    EXPECT_EQ(board.at(4, 4)->tileBg(), nullptr);
    // A piece passing the warp node stays hidden there.
    auto passing = piece(6);
    passing->setX(centre(4, 4).x);
    passing->setY(centre(4, 4).y);
    table.oreLayer()->addChild(passing);
    show(board);
    // BM_SHOTS_DIR keeps the picture for a person to look at.
    const test::ShotFolder shots;
    const auto path = shots.file("board-9x9.png");
    EXPECT_TRUE(startup.app.saveScreenshot(path)) << path;
    auto pixels = startup.app.capture();
    ASSERT_TRUE(pixels);
    const std::uint32_t outside = pixels->rgbAt(2, 2);
    EXPECT_EQ(pixelAt(table, centre(4, 4).x, centre(4, 4).y, *pixels), outside);
    EXPECT_EQ(pixelAt(table, centre(8, 0).x, centre(8, 0).y, *pixels), outside);
    EXPECT_NE(pixelAt(table, centre(4, 3).x, centre(4, 3).y, *pixels), outside);
}

}  // namespace
}  // namespace bm
