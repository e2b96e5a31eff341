#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/BombEffect.h"
#include "board/BombOneColour.h"
#include "board/BombOneColourLine.h"
#include "board/LayeredBoard.h"
#include "board/Ore.h"
#include "board/ShownBoard.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "runtime/anim/Juggler.h"
#include "runtime/app/Random.h"
#include "shell/AnimationWithSound.h"
#include "support/game/BoardPicture.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

using Rows = std::vector<std::string>;

// The uniform draw that gives jewel colour `colour` (floor(r x 8) + 1).
double drawFor(int colour) {
    return (colour - 1 + 0.5) / 8;
}

class ColourBomb : public LayeredBoard {
  protected:
    // A colour bomb queued at `start` whose colour draw gives `colour`; the draws that follow are scripted
    // after it.
    static std::shared_ptr<BombOneColour> queue(Table& table, const std::shared_ptr<Tile>& start, int colour,
                                                const std::vector<double>& laterDraws = {}) {
        std::vector<double> draws{drawFor(colour)};
        draws.insert(draws.end(), laterDraws.begin(), laterDraws.end());
        rt::Random::shared().script(draws);
        return std::dynamic_pointer_cast<BombOneColour>(table.triggerBomb(BombType::BombOneColour, start, 9));
    }
    static std::vector<std::string> victimPlaces(const BombOneColour& bomb) {
        std::vector<std::string> places;
        for (const auto& victim : bomb.victims())
            places.push_back(victim && victim->getOwnerTile() ? BoardEvents::placeOf(*victim->getOwnerTile())
                                                              : std::string("none"));
        return places;
    }
    // Frames until the effect has reported done (0 when `limit` was not enough).
    static int runUntilDone(const BombEffect& bomb, int limit = 200) {
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            if (bomb.hasReportedDone()) return frame;
        }
        return 0;
    }
};

TEST_F(ColourBomb, ItsVictimsAreTheWindowsJewelsOfTheDrawnColourFixedAtCreation) {
    BoardPicture board{Rows{"....", "...."}, Rows{"2 2 1 2", "2 2o 2 3"}};
    auto& table = *board.table();
    table.setFocusingColumn(1);
    // Its own colour may be drawn: its own cell is still left out, as is the column outside the window.
    auto bomb = queue(table, board.at(0, 1), 2);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(victimPlaces(*bomb), (std::vector<std::string>{"(0, 2)", "(1, 1)", "(1, 3)"}));
    EXPECT_EQ(bomb->toBombType(), BombType::None);
    // A jewel that turns to the colour later is not taken.
    std::dynamic_pointer_cast<Ore>(board.at(1, 2)->getTileObject())->setOreColour(2);
    table.performAllBombs();
    EXPECT_EQ(victimPlaces(*bomb), (std::vector<std::string>{"(0, 2)", "(1, 1)", "(1, 3)"}));
    ASSERT_GT(runUntilDone(*bomb), 0);
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"2 - 2 -", "2 - - 3"}));
}

// Beams are sent at the orb's frame 1. With delay + start + wait = 1.0 s the explosion starts 30 frames
// later (frame 31); its frame 14 comes at frame 45, where the fade of 0.05 s (half of 0.1 s) starts; the hit
// is on the next frame, 46; the fade ends at 47, where the beam returns; the orb's 2-frame shrink ends at 49.
TEST_F(ColourBomb, EachBeamsTimesComeFromItsFourDrawsInOrder) {
    BoardPicture board{Rows{"...."}, Rows{"1o 4 1 4"}};
    auto& table = *board.table();
    auto bomb = queue(table, board.at(0, 0), 4, {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5});
    table.performAllBombs();
    EXPECT_EQ(timesPlayed("bomb-one-colour-spread"), 1);
    frames(1);
    ASSERT_EQ(bomb->lines().size(), 2u);
    const auto& first = *bomb->lines()[0];
    EXPECT_DOUBLE_EQ(first.delayTime(), 0);
    EXPECT_DOUBLE_EQ(first.startDuration(), 0.1);
    EXPECT_DOUBLE_EQ(first.waitDuration(), 0.9);
    EXPECT_DOUBLE_EQ(first.endDuration(), 0.1);
    const auto& second = *bomb->lines()[1];
    EXPECT_DOUBLE_EQ(second.delayTime(), 0.15);
    EXPECT_DOUBLE_EQ(second.startDuration(), 0.175);
    EXPECT_DOUBLE_EQ(second.waitDuration(), 1.3);
    EXPECT_DOUBLE_EQ(second.endDuration(), 0.175);
    // The second beam returns later (1.625 s), so follow the first victim only.
    frames(44);
    EXPECT_EQ(BoardPicture::token(*board.at(0, 1)), "4");
    frames(1);
    EXPECT_EQ(BoardPicture::token(*board.at(0, 1)), "-");
    EXPECT_EQ(BoardPicture::token(*board.at(0, 3)), "4");
    frames(1);
    EXPECT_EQ(bomb->returnedCount(), 1);
    ASSERT_GT(runUntilDone(*bomb), 0);
    EXPECT_EQ(BoardPicture::token(*board.at(0, 3)), "-");
    // One explosion at each victim, one at the bomb.
    EXPECT_EQ(timesPlayed("bomb-one-colour-bomb"), 3);
}

TEST_F(ColourBomb, WithOneVictimItIsDoneTwoFramesAfterTheBeamReturns) {
    BoardPicture board{Rows{"..."}, Rows{"1o 1 4"}};
    auto& table = *board.table();
    auto bomb = queue(table, board.at(0, 0), 4, {0, 0, 0, 0});
    table.performAllBombs();
    EXPECT_EQ(runUntilDone(*bomb), 49);
    EXPECT_FALSE(table.isProcessingBomb());
    // The closing explosion started with the return, at the bomb; its sound came at its frame 2.
    EXPECT_EQ(timesPlayed("bomb-one-colour-bomb"), 2);
}

TEST_F(ColourBomb, WithoutVictimsTheOrbShrinksAwayAtOnce) {
    BoardPicture board{Rows{"..."}, Rows{"1o 1 2"}};
    auto& table = *board.table();
    auto bomb = queue(table, board.at(0, 0), 5);
    EXPECT_TRUE(bomb->victims().empty());
    table.performAllBombs();
    auto orb = bomb->ballEffect();
    ASSERT_NE(orb, nullptr);
    // Frame 1 sends no beam; the update on frame 2 returns at once; the 2-frame shrink ends at frame 4.
    EXPECT_EQ(runUntilDone(*bomb), 4);
    EXPECT_EQ(orb->scaleX(), 0);
    EXPECT_TRUE(orb->isDisposed());
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"- 1 2"}));
}

TEST_F(ColourBomb, ABeamFollowsAMovingVictim) {
    BoardPicture board{Rows{"...", "..."}, Rows{"1 2 1", "1o 2 3"}};
    auto& table = *board.table();
    auto bomb = queue(table, board.at(0, 0), 3, {0, 0, 0, 0});
    table.performAllBombs();
    frames(2);
    ASSERT_EQ(bomb->lines().size(), 1u);
    const auto& line = *bomb->lines()[0];
    const auto victim = board.at(0, 2)->getTileObject();
    EXPECT_NEAR(line.distance(), 2 * Tile::tileWidth, 1e-9);
    // The victim is falling into its cell from one cell above.
    victim->setY(victim->y() - Tile::tileHeight);
    frames(1);
    const double dx = victim->x() - bomb->x();
    const double dy = victim->y() - bomb->y();
    EXPECT_NEAR(line.distance(), std::hypot(dx, dy), 1e-9);
    EXPECT_NEAR(line.rotation(), std::atan2(dx, -dy), 1e-9);
    EXPECT_NEAR(line.partLayer()->scaleY(), std::hypot(dx, dy) / line.requiredHeight(), 1e-9);
    EXPECT_EQ(bomb->nodes()[0]->x(), victim->x());
    EXPECT_EQ(bomb->nodes()[0]->y(), victim->y());
    ASSERT_GT(runUntilDone(*bomb), 0);
    EXPECT_EQ(BoardPicture::token(*board.at(0, 2)), "-");
}

TEST_F(ColourBomb, AVictimDestroyedByAnotherBombIsPassedOverAndItsBeamStillReturns) {
    BoardPicture board{Rows{"...."}, Rows{"1o 6 1 6"}};
    auto& table = *board.table();
    auto bomb = queue(table, board.at(0, 0), 6, {0, 0, 0, 0, 0, 0, 0, 0});
    table.performAllBombs();
    frames(5);
    board.at(0, 3)->matchDirectly(BombType::None);
    frames(1);
    EXPECT_FALSE(bomb->lines()[1]->visible());
    EXPECT_TRUE(bomb->lines()[0]->visible());
    const auto node = bomb->nodes()[1];
    EXPECT_EQ(runUntilDone(*bomb), 49 - 5 - 1);
    EXPECT_EQ(bomb->returnedCount(), 2);
    // Only the living victim's explosion and the closing one sound.
    frames(3);
    EXPECT_EQ(timesPlayed("bomb-one-colour-bomb"), 2);
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"- - 1 -"}));
}

struct ToBombCase {
    BombType toBombType;
    double sideDraw;
    BombType made;
    std::string token;
};

void PrintTo(const ToBombCase& c, std::ostream* out) {
    *out << bombTypeCode(c.toBombType) << " made " << bombTypeCode(c.made);
}

class ColourBombToBombType : public ColourBomb, public ::testing::WithParamInterface<ToBombCase> {};

// Frame 46 is the hit (see above).
TEST_P(ColourBombToBombType, EachVictimBecomesThatBombAndIsSetOff) {
    const ToBombCase& c = GetParam();
    BoardPicture board{Rows{"..."}, Rows{"1o 1 2"}};
    auto& table = *board.table();
    auto bomb = queue(table, board.at(0, 0), 2, {0, 0, 0, 0, c.sideDraw});
    bomb->setToBombType(c.toBombType);
    table.performAllBombs();
    frames(45);
    EXPECT_TRUE(table.triggeredBombs().empty());
    frames(1);
    ASSERT_EQ(table.triggeredBombs().size(), 1u);
    EXPECT_EQ(table.triggeredBombs()[0]->bombType(), c.made);
    EXPECT_EQ(table.triggeredBombs()[0]->getStartTile(), board.at(0, 2));
    EXPECT_EQ(BoardPicture::token(*board.at(0, 2)), c.token);
    // The colour bomb's done report starts it.
    ASSERT_GT(runUntilDone(*bomb), 0);
    EXPECT_TRUE(table.triggeredBombs().empty());
}

INSTANTIATE_TEST_SUITE_P(
    ColourBomb, ColourBombToBombType,
    ::testing::Values(ToBombCase{BombType::BombOneRow, 0.7, BombType::BombOneRow, "-"},
                      ToBombCase{BombType::BombOneRow, 0.5, BombType::BombOneColumn, "-"},
                      ToBombCase{BombType::BombOneColumn, 0.9, BombType::BombOneRow, "-"},
                      ToBombCase{BombType::BombObstruction, 0.5, BombType::BombObstruction, "-"},
                      ToBombCase{BombType::BombNineTiles, 0.5, BombType::BombNineTiles, "T2"}));

TEST_F(ColourBomb, NothingOfItStaysOnTheClockOrTheLayerAfterItEnds) {
    BoardPicture board{Rows{"....."}, Rows{"1o 3 3 3 3"}};
    auto& table = *board.table();
    auto bomb = queue(table, board.at(0, 0), 3);
    table.performAllBombs();
    frames(2);
    std::vector<std::shared_ptr<AnimationWithSound>> clips;
    std::vector<std::shared_ptr<BombOneColourLine>> lines = bomb->lines();
    for (const auto& line : lines)
        clips.insert(clips.end(), line->parts().begin(), line->parts().end());
    clips.insert(clips.end(), bomb->nodes().begin(), bomb->nodes().end());
    ASSERT_FALSE(clips.empty());
    ASSERT_GT(runUntilDone(*bomb), 0);
    auto& clock = rt::Juggler::shared();
    for (const auto& clip : clips)
        EXPECT_FALSE(clock.contains(clip));
    for (const auto& line : lines)
        EXPECT_TRUE(line->isDisposed());
    EXPECT_TRUE(bomb->isDisposed());
    // Only the explosions still play out, then remove themselves.
    frames(30);
    EXPECT_EQ(table.bombEffectLayer()->numChildren(), 0);
}

TEST_F(ColourBomb, AHiddenJewelStillInItsCellIsRemovedAtTheEnd) {
    // As in a combo: the bomb's jewel stays in its cell, hidden while the effect runs.
    BoardPicture board{Rows{"..."}, Rows{"1o 2 3"}};
    auto& table = *board.table();
    const auto jewel = board.at(0, 0)->getTileObject();
    auto bomb = queue(table, board.at(0, 0), 5);
    EXPECT_EQ(bomb->startTileObject(), jewel);
    table.performAllBombs();
    EXPECT_FALSE(jewel->visible());
    EXPECT_NE(jewel->parent(), nullptr);
    ASSERT_GT(runUntilDone(*bomb), 0);
    EXPECT_EQ(BoardPicture::token(*board.at(0, 0)), "-");
}

TEST_F(ColourBomb, SetOffThroughItsCellItLeavesTheCellsNewPieceAlone) {
    BoardPicture board{Rows{"..."}, Rows{"1o 2 3"}};
    auto& table = *board.table();
    rt::Random::shared().script({drawFor(5)});
    board.at(0, 0)->triggerBomb();
    ASSERT_EQ(table.triggeredBombs().size(), 1u);
    auto bomb = std::dynamic_pointer_cast<BombOneColour>(table.triggeredBombs()[0]);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(BoardPicture::token(*board.at(0, 0)), "-");
    // A piece that arrives in the cell meanwhile is not the bomb's jewel.
    auto arrival = std::make_shared<Ore>();
    arrival->setOreColour(4);
    board.at(0, 0)->initTileObject(arrival);
    table.performAllBombs();
    ASSERT_GT(runUntilDone(*bomb), 0);
    EXPECT_EQ(BoardPicture::token(*board.at(0, 0)), "4");
}

}  // namespace
}  // namespace bm::test

namespace bm::test {
namespace {

TEST_F(ColourBomb, CapturesOfItsBeams) {
    const ShotFolder shots;
    ShownBoard shown;
    auto& table = *shown.board().table();
    auto bomb = queue(table, shown.board().at(4, 4), 1);
    table.performAllBombs();
    int saved = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        frames(1);
        if (frame != 3 && frame != 30 && frame != 46 && frame != 55) continue;
        if (startup->app.saveScreenshot(shots.file("colour-bomb-" + std::to_string(frame) + ".png"))) ++saved;
    }
    EXPECT_EQ(saved, 4);
}

}  // namespace
}  // namespace bm::test
