/*
 * Checks what a board cell does with the things it can carry: blockers, fire, lightning, water,
 * aura, lines, wards and crystals. The cell keeps references to them, while their pictures, other
 * than the aura's, lie in layers of the table shared with other cells. The tests therefore compare
 * what the cell answers with what the layer holds, and in which order. Timed effects are advanced
 * by frames(), and random draws that matter are scripted before the call that uses them. The last
 * two tests put a whole board on the stage, save pictures and probe pixels.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "board/Aura.h"
#include "board/Coal.h"
#include "board/Fire.h"
#include "board/LayeredBoard.h"
#include "board/Lightning.h"
#include "board/Ore.h"
#include "board/TileCrystal.h"
#include "board/TileLock.h"
#include "board/TileMagitek.h"
#include "board/TileShell.h"
#include "board/Totem.h"
#include "board/Ward.h"
#include "runtime/display/Quad.h"
#include "shell/AnimationWithSound.h"
#include "support/game/BoardPicture.h"
#include "support/runtime/ShotFolder.h"

namespace bm::test {
namespace {

constexpr double pi = std::numbers::pi;

// A blocker as a letter: l lock, s shell, m magitek, f fire, n lightning.
char letterOf(const rt::DisplayObject& object) {
    // Asks for the concrete type, as the layer hands out plain display objects. Another type
    // yields ?, which shows up in the compared string instead of being passed over.
    if (dynamic_cast<const TileLock*>(&object)) return 'l';
    if (dynamic_cast<const TileShell*>(&object)) return 's';
    if (dynamic_cast<const TileMagitek*>(&object)) return 'm';
    if (dynamic_cast<const Fire*>(&object)) return 'f';
    if (dynamic_cast<const Lightning*>(&object)) return 'n';
    return '?';
}

// Adds blockers by letter: lowercase as a level file or the play would.
void addByLetters(Tile& tile, const std::string& letters) {
    // The order of the letters is the order of the add calls. Shells get level 2, and magitek,
    // fire and lightning get 1. The false given to addLightning adds it without a strike.
    for (char letter : letters) {
        switch (letter) {
            case 'l':
                tile.addTileLock();
                break;
            case 's':
                tile.addShell(2);
                break;
            case 'm':
                tile.addTileMagitek(1);
                break;
            case 'f':
                tile.addFireWithType(1, false);
                break;
            case 'n':
                tile.addLightning(1, false);
                break;
            default:
                FAIL() << "unknown blocker letter " << letter;
        }
    }
}

std::string stackOf(const Tile& tile) {
    std::string letters;
    for (const auto& blocker : tile.blockers())
        letters += letterOf(*blocker);
    return letters;
}

// The blocker layer bottom first: the cell's own blockers lowercase, other cells' uppercase.
std::string layerOf(const Table& table, const Tile& tile) {
    std::string letters;
    const auto& layer = *table.blockerLayer();
    for (int i = 0; i < layer.numChildren(); ++i) {
        const auto& child = layer.getChildAt(i);
        // Own blockers are told apart by pointer, not by kind, so a lock next door is not taken
        // for this cell's. With n and l next door, a cell holding n and f reads nNLf.
        const bool own = std::any_of(tile.blockers().begin(), tile.blockers().end(),
                                     [&](const auto& blocker) { return blocker == child; });
        const char letter = letterOf(*child);
        letters += own ? letter : static_cast<char>(std::toupper(letter));
    }
    return letters;
}

class CellLayers : public LayeredBoard {
  protected:
    // Rows are listed top first, so W is the warp node at (0, 1), directly below cell, and (1, 0)
    // is the plain cell beside it. cell and table are taken from board and must stay declared
    // after it.
    BoardPicture board{{"...", ".W."}};
    std::shared_ptr<Tile> cell = board.at(1, 1);
    const Table& table = *board.table();

    // The board alone on the stage, scaled up around its middle so that a person can judge the pictures.
    void show(const BoardPicture& shown, double scale) {
        auto& root = *startup->director()->stageRoot();
        // The children are listed before the board is added, so the board itself is not hidden.
        // TearDown goes through the same list to show them again; without a call to show it is
        // empty.
        for (int i = 0; i < root.numChildren(); ++i)
            hidden.push_back(root.getChildAt(i));
        for (const auto& child : hidden)
            child->setVisible(false);
        const auto& shownTable = shown.table();
        const double width = shown.table()->getNumberOfColumns() * Tile::tileWidth + 2 * Tile::borderWidth;
        const double height = shown.table()->getNumberOfRows() * Tile::tileHeight + 2 * Tile::borderWidth;
        // Both layers get the same scale and place, otherwise their pictures would drift apart. y
        // is the lower edge, half the screen plus half the scaled height, because rows go upwards
        // from the origin.
        for (const auto& layer : {std::static_pointer_cast<rt::DisplayObject>(shownTable),
                                  std::static_pointer_cast<rt::DisplayObject>(shown.nonMaskLayer())}) {
            layer->setScaleX(scale);
            layer->setScaleY(scale);
            layer->setX((GlobalState::screenWidth - width * scale) / 2);
            layer->setY((GlobalState::screenHeight + height * scale) / 2);
            root.addChild(layer);
        }
        frames(1);
    }
    void TearDown() override {
        for (const auto& child : hidden)
            child->setVisible(true);
        LayeredBoard::TearDown();
    }
    // BM_SHOTS_DIR keeps the pictures for a person to look at.
    void keep(const std::string& name) {
        const auto path = shots.file(name + ".png");
        EXPECT_TRUE(startup->app.saveScreenshot(path)) << path;
    }
    ShotFolder shots;
    // dx and dy are in the table's own units, measured from the cell's centre, and localToGlobal
    // applies the table's place and scale: at scale 1.2 an offset of 10 becomes 12. A failed
    // capture is reported and yields 0.
    std::uint32_t pixelAt(const BoardPicture& shown, const Tile& tile, double dx = 0, double dy = 0) {
        auto pixels = startup->app.capture();
        EXPECT_TRUE(pixels);
        if (!pixels) return 0;
        rt::Point at = shown.table()->localToGlobal({tile.x() + dx, tile.y() + dy});
        return pixels->rgbAt(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // Whether any pixel of the cell's upper neighbour changed since `before`.
    bool changedAbove(const BoardPicture& shown, const Tile& tile, const rt::test::Pixels& before) {
        // The box runs from 1.5 to 0.5 cell heights above the centre and half a cell to each side,
        // which is one full cell. Both captures must show the board at the same place and scale,
        // or the shift itself would count as a change.
        auto now = startup->app.capture();
        EXPECT_TRUE(now);
        if (!now) return false;
        rt::Point from =
            shown.table()->localToGlobal({tile.x() - Tile::tileWidth / 2, tile.y() - 1.5 * Tile::tileHeight});
        rt::Point to =
            shown.table()->localToGlobal({tile.x() + Tile::tileWidth / 2, tile.y() - Tile::tileHeight / 2});
        for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
            for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x)
                if (now->rgbAt(x, y) != before.rgbAt(x, y)) return true;
        return false;
    }
    static std::shared_ptr<Ore> jewel(int colour) {
        auto ore = std::make_shared<Ore>();
        ore->setOreColour(colour);
        return ore;
    }

    std::vector<std::shared_ptr<rt::DisplayObject>> hidden;
};

// ---- Blocker stack order ----

struct AddOrder {
    const char* added;
    const char* stack;  // bottom first
    const char* layer;  // the cell beside holds a lock over a lightning: N and L
};

class CellLayersAddOrder : public CellLayers, public ::testing::WithParamInterface<AddOrder> {};

// On top of the layer [N, L]: each of l, s, m, f goes last; each n goes to index 0.
INSTANTIATE_TEST_SUITE_P(CellLayers, CellLayersAddOrder,
                         ::testing::Values(AddOrder{"flsmn", "nflsm",
                                                    "nNLflsm"},  // a fully loaded level cell
                                           AddOrder{"nl", "nl", "nNLl"},
                                           AddOrder{"sf", "sf", "NLsf"},  // fire spreading onto a shell
                                           AddOrder{"lfnn", "nnlf", "nnNLlf"}));  // lightning striking twice

// The neighbour is filled first, so its N and L already lie in the shared layer. For flsmn the f,
// l, s and m then pile up in turn and the n slips beneath them, giving nflsm for the cell. In the
// layer that n also goes below the neighbour's blockers, hence nNLflsm.
TEST_P(CellLayersAddOrder, StackAndBlockerLayer) {
    auto beside = board.at(1, 0);
    addByLetters(*beside, "ln");
    addByLetters(*cell, GetParam().added);
    EXPECT_EQ(stackOf(*cell), GetParam().stack);
    EXPECT_EQ(layerOf(table, *cell), GetParam().layer);
    // Blockers lie in the table's layer and not inside the cell, so they have to carry the cell's
    // own coordinates.
    for (const auto& blocker : cell->blockers()) {
        EXPECT_EQ(blocker->x(), cell->x());
        EXPECT_EQ(blocker->y(), cell->y());
    }
}

// ---- Questions ----

struct Answers {
    // The cases below fill these fields by position, so their order matters. A bool converts to
    // int without complaint, and a value slipped by one column may therefore still compile.
    bool anyBlocker, onFire, onBlueFire;
    int lightningLevel;
    bool onLightning, magiteked, selectable, coal, crystal, finishLine, aura, flooded;
};

struct QueryCase {
    const char* name;
    std::function<void(Tile&)> setUp;
    Answers answers;
};

class CellLayersQueries : public CellLayers, public ::testing::WithParamInterface<QueryCase> {};

// selectable is true in just the cases where anyBlocker is false. Crystals, a finish line, an aura
// and water leave a cell selectable and do not count as blockers.
INSTANTIATE_TEST_SUITE_P(CellLayers, CellLayersQueries,
                         ::testing::Values(
                             QueryCase{"Empty",
                                       [](Tile&) {},
                                       {false, false, false, 0, false, false, true, false, false, false,
                                        false, false}},
                             QueryCase{"Lock",
                                       [](Tile& t) { t.addTileLock(); },
                                       {true, false, false, 0, false, false, false, false, false, false,
                                        false, false}},
                             QueryCase{"RedFire",
                                       [](Tile& t) { t.addFireWithType(1, false); },
                                       {true, true, false, 0, false, false, false, false, false, false, false,
                                        false}},
                             QueryCase{"FireTurnedBlue",
                                       [](Tile& t) {
                                           t.addFireWithType(1, false);
                                           t.beOnBlueFire();
                                       },
                                       {true, true, true, 0, false, false, false, false, false, false, false,
                                        false}},
                             // The topmost lightning answers: the level-1 one added first lies above the
                             // level-2 one.
                             QueryCase{"TwoLightnings",
                                       [](Tile& t) {
                                           t.addLightning(1, false);
                                           t.addLightning(2, false);
                                       },
                                       {true, false, false, 1, true, false, false, false, false, false, false,
                                        false}},
                             QueryCase{"LightningUnderLock",
                                       [](Tile& t) {
                                           // The lock lies on top, yet the level still reads 2:
                                           // the question looks for lightning within the stack and
                                           // does not stop at the topmost blocker.
                                           t.addTileLock();
                                           t.addLightning(2, false);
                                       },
                                       {true, false, false, 2, true, false, false, false, false, false, false,
                                        false}},
                             QueryCase{
                                 "Magitek",
                                 [](Tile& t) { t.addTileMagitek(2); },
                                 {true, false, false, 0, false, true, false, false, false, false, false, false}},
                             QueryCase{
                                 "CoalUnderMagitek",
                                 [](Tile& t) {
                                     // The coal goes in first and is covered afterwards.
                                     // containCoal still finds it, while getTileObject gives null
                                     // to callers outside. This is the one case where a piece is
                                     // there to be hidden.
                                     t.initTileObject(std::make_shared<Coal>());
                                     t.addTileMagitek(1);
                                 },
                                 {true, false, false, 0, false, true, false, true, false, false, false,
                                  false}},
                             QueryCase{"Crystal",
                                       [](Tile& t) { t.addCrystalTile(1); },
                                       {false, false, false, 0, false, false, true, false, true, false, false,
                                        false}},
                             QueryCase{"FinishLine",
                                       [](Tile& t) { t.beFinishLine(); },
                                       {false, false, false, 0, false, false, true, false, false, true, false,
                                        false}},
                             QueryCase{"StillAura",
                                       [](Tile& t) { t.litAuraNeedAnimation(false); },
                                       {false, false, false, 0, false, false, true, false, false, false, true,
                                        false}},
                             // Flooded is the flag alone: no picture needed.
                             QueryCase{"Water",
                                       [](Tile& t) { t.setWater(1); },
                                       {false, false, false, 0, false, false, true, false, false, false,
                                        false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CellLayersQueries, Answers) {
    GetParam().setUp(*cell);
    const Answers& a = GetParam().answers;
    EXPECT_EQ(cell->hasAnyBlocker(), a.anyBlocker);
    EXPECT_EQ(cell->isOnFire(), a.onFire);
    EXPECT_EQ(cell->isOnBlueFire(), a.onBlueFire);
    EXPECT_EQ(cell->getLightningLevel(), a.lightningLevel);
    EXPECT_EQ(cell->isOnLightning(), a.onLightning);
    EXPECT_EQ(cell->isMagiteked(), a.magiteked);
    EXPECT_EQ(cell->canBeSelected(), a.selectable);
    EXPECT_EQ(cell->containCoal(), a.coal);
    EXPECT_EQ(cell->hasAnyCrystalBlockers(), a.crystal);
    EXPECT_EQ(cell->isFinishLine(), a.finishLine);
    EXPECT_EQ(cell->hasAura(), a.aura);
    EXPECT_EQ(cell->isFlooded(), a.flooded);
    // Magitek hides the piece from every reader outside the cell.
    if (a.magiteked) {
        EXPECT_EQ(cell->getTileObject(), nullptr);
    }
}

// ---- Fire and lightning ----

TEST_F(CellLayers, CatchingFireTakesAnyPieceSilentlyAndFlaresUp) {
    auto totem = std::make_shared<Totem>();
    cell->initTileObject(totem);
    // One counter serves both callbacks, so 0 at the end rules out a report from either, although
    // a totem has a callback of its own.
    int reports = 0;
    board.table()->setGotBubbleTotemCallback([&](const auto&) { ++reports; });
    board.table()->setGotWaterAtTileCallback([&](const auto&) { ++reports; });
    cell->beOnFire();
    EXPECT_TRUE(totem->isDisposed());
    EXPECT_FALSE(totem->hasParent());
    EXPECT_EQ(cell->getTileObject(), nullptr);
    EXPECT_EQ(reports, 0);
    ASSERT_EQ(stackOf(*cell), "f");
    auto fire = std::static_pointer_cast<Fire>(cell->blockers().front());
    EXPECT_EQ(fire->getLevel(), 1);
    EXPECT_NE(fire->appearAnimation(), nullptr);
}

TEST_F(CellLayers, TheHighestLightningLevelIsARunningMaximum) {
    auto ore = std::make_shared<Ore>();
    ore->setOreColour(Ore::RED);
    cell->initTileObject(ore);
    // The levels run as follows: added at 1, highest 1; raised to 2, highest 2; knocked down to 1,
    // highest still 2; another of level 1 added, highest still 2. Adding lightning also shocks the
    // piece in the cell.
    cell->addLightning(1, false);
    EXPECT_TRUE(ore->wasShocked());
    EXPECT_EQ(cell->getHighestLightningLevel(), 1);
    cell->increaseLightningLevel();
    EXPECT_EQ(cell->getLightningLevel(), 2);
    EXPECT_EQ(cell->getHighestLightningLevel(), 2);
    // Knocked down, it keeps the 2 so that the spread does not grow it again.
    cell->blockers().front()->decreaseLevel();
    EXPECT_EQ(cell->getLightningLevel(), 1);
    EXPECT_EQ(cell->getHighestLightningLevel(), 2);
    // A weaker new lightning leaves it too.
    cell->addLightning(1, false);
    EXPECT_EQ(cell->getHighestLightningLevel(), 2);
    frames(30);
}

// Finds the one strike bolt in the finish-line layer.
std::shared_ptr<AnimationWithSound> boltIn(const Table& table) {
    // The bolt lies in the finish-line layer, above the blockers, while its lightning lies in the
    // blocker layer. Children of another type are passed over, and null means that no bolt is
    // there.
    const auto& layer = *table.finishLineLayer();
    for (int i = 0; i < layer.numChildren(); ++i)
        if (auto clip = std::dynamic_pointer_cast<AnimationWithSound>(layer.getChildAt(i))) return clip;
    return nullptr;
}

TEST_F(CellLayers, AStrikeDrawsTurnMirrorScaleAndTiltInThatOrder) {
    // Five values are queued and one is left, so the strike draws exactly four. 0.25 of a full
    // turn is pi / 2, 0.5 mirrors the lightning, 0.75 sets the bolt's height and 0.1 its tilt.
    rt::Random::shared().script({0.25, 0.5, 0.75, 0.1, 0.99});
    cell->addLightning(1, true);
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 1u);
    auto lightning = cell->blockers().front();
    EXPECT_NEAR(lightning->rotation(), pi / 2, 1e-9);
    EXPECT_EQ(lightning->scaleX(), -1);  // 0.5 is enough to mirror
    auto bolt = boltIn(table);
    ASSERT_NE(bolt, nullptr);
    // 0.75 gives a scale of (2 - 0.75) * 2 = 2.5, and 0.1 gives a tilt of 45 - 9 = 36 degrees,
    // compared in radians.
    EXPECT_NEAR(bolt->scaleY(), (2 - 0.75) * 2, 1e-9);
    EXPECT_NEAR(bolt->rotation(), (45 - 0.1 * 90) * pi / 180, 1e-9);
    EXPECT_EQ(bolt->x(), cell->x());
    EXPECT_EQ(bolt->y(), cell->y());
    // Pivot at the bottom centre: the bolt's lower end is the impact point.
    EXPECT_DOUBLE_EQ(bolt->pivotY(), bolt->frames().front()->height());
    // The lightning's still picture stays hidden while the bolt falls. It is shown after the
    // forming animation, within the 40 frames below.
    EXPECT_FALSE(lightning->body()->visible());

    // The field forms at frame index 5, five frame steps after the start.
    frames(4);
    EXPECT_EQ(lightning->appearAnimation(), nullptr);
    frames(1);
    EXPECT_NE(lightning->appearAnimation(), nullptr);
    EXPECT_EQ(timesPlayed("lightning-strike"), 1);
    frames(40);
    EXPECT_TRUE(lightning->body()->visible());
    EXPECT_TRUE(bolt->isDisposed());
    // Disposing alone would not do: a clip left on the shared juggler would go on being held and
    // advanced.
    EXPECT_FALSE(rt::Juggler::shared().contains(bolt));
    EXPECT_EQ(timesPlayed("lightning-increase"), 0);
}

TEST_F(CellLayers, AStrikeWhoseLightningWasHitAwayFormsNothing) {
    cell->addLightning(1, true);
    auto lightning = cell->blockers().front();
    // Three frames end before frame index 5, so the lightning is already gone when the bolt
    // reaches the moment at which the field would form. The local pointer keeps the object alive
    // to be asked afterwards.
    frames(3);
    lightning->removeFromParent(true);
    frames(40);
    EXPECT_EQ(lightning->appearAnimation(), nullptr);
    EXPECT_EQ(table.blockerLayer()->numChildren(), 0);
}

// ---- Water ----

enum class WaterPicture { Full, Surface, Rise };

void showWater(Tile& tile, WaterPicture picture) {
    switch (picture) {
        case WaterPicture::Full:
            tile.beFullFlooded();
            break;
        case WaterPicture::Surface:
            tile.beHalfFlooded();
            break;
        case WaterPicture::Rise:
            tile.animateWaterUp();
            break;
    }
}

struct WaterChange {
    WaterPicture from;
    WaterPicture to;
};

class CellLayersWater : public CellLayers, public ::testing::WithParamInterface<WaterChange> {};

INSTANTIATE_TEST_SUITE_P(
    CellLayers, CellLayersWater, ::testing::ValuesIn([] {
        // Builds all nine pairs, including a picture replaced by one of its own kind, which must
        // dispose the old one too.
        std::vector<WaterChange> all;
        for (auto from : {WaterPicture::Full, WaterPicture::Surface, WaterPicture::Rise})
            for (auto to : {WaterPicture::Full, WaterPicture::Surface, WaterPicture::Rise})
                all.push_back({from, to});
        return all;
    }()));

TEST_P(CellLayersWater, AReplacedPictureLeavesNothingBehind) {
    showWater(*cell, GetParam().from);
    frames(2);
    auto old = cell->waterTile();
    ASSERT_NE(old, nullptr);
    showWater(*cell, GetParam().to);
    EXPECT_TRUE(old->isDisposed());
    // Full water is a quad, so the cast gives null for it and the juggler is checked for the
    // animated pictures alone.
    if (auto clip = std::dynamic_pointer_cast<AnimationWithSound>(old)) {
        EXPECT_FALSE(rt::Juggler::shared().contains(clip));
    }
    ASSERT_EQ(table.tileWaterLayer()->numChildren(), 1);
    EXPECT_EQ(table.tileWaterLayer()->getChildAt(0), cell->waterTile());
    // Whatever the water ends as, only its own surface loop may stay on the clock.
    frames(40);
    ASSERT_EQ(table.tileWaterLayer()->numChildren(), 1);
    // Asked again because a rise gives way to the surface loop when it ends, so the picture may be
    // another object by now. A replaced rise that still ran its ending would show up as a second
    // child or as the wrong picture.
    auto now = cell->waterTile();
    EXPECT_EQ(table.tileWaterLayer()->getChildAt(0), now);
    if (GetParam().to == WaterPicture::Full) {
        EXPECT_NE(std::dynamic_pointer_cast<rt::Quad>(now), nullptr);
    } else {
        auto loop = std::dynamic_pointer_cast<AnimationWithSound>(now);
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->frames().front(), art("waters", "water-loop-0000"));
        EXPECT_TRUE(rt::Juggler::shared().contains(loop));
    }
}

TEST_F(CellLayers, WaterPicturesCoverTheCellAndMirrorOnEveryOtherCell) {
    cell->beFullFlooded();
    // The picture is one unit wider than the cell and centred on it, so it stands out by half a
    // unit on each side and overlaps its neighbours.
    rt::Rectangle bounds = cell->waterTile()->bounds();
    EXPECT_NEAR(bounds.width, Tile::tileWidth + 1, 1e-9);
    EXPECT_NEAR(bounds.x + bounds.width / 2, cell->x(), 1e-9);
    EXPECT_NEAR(bounds.y + bounds.height / 2, cell->y(), 1e-9);
    // (1 mod 2 + 1) mod 2 = 0: unmirrored, stretched to the cell; (1, 0) is mirrored at scale -1.
    cell->beHalfFlooded();
    EXPECT_NEAR(cell->waterTile()->bounds().width, Tile::tileWidth + 1, 1e-9);
    EXPECT_GT(cell->waterTile()->scaleX(), 0);
    auto beside = board.at(1, 0);
    beside->beHalfFlooded();
    EXPECT_EQ(beside->waterTile()->scaleX(), -1);
}

TEST_F(CellLayers, ABubbleDrawsItsKindPlaceMirrorAndSize) {
    cell->playBubble();  // dry: nothing, no draw
    EXPECT_EQ(table.tileBubbleLayer()->numChildren(), 0);
    cell->beFullFlooded();
    // The values pick kind, place, mirror and size, in that order. 0.9 gives bubble 2, 0.25 puts
    // it 0.5 * 0.4 = 0.2 of a cell width to the right, 0.6 mirrors it and 0.4 gives the size 0.85.
    rt::Random::shared().script({0.9, 0.25, 0.6, 0.4});
    cell->playBubble();
    EXPECT_EQ(rt::Random::shared().scriptedLeft(), 0u);
    ASSERT_EQ(table.tileBubbleLayer()->numChildren(), 1);
    auto bubble = std::dynamic_pointer_cast<AnimationWithSound>(table.tileBubbleLayer()->getChildAt(0));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->frames().front(), art("waters", "water-bubble-2-0000"));
    EXPECT_NEAR(bubble->x(), cell->x() + 0.5 * Tile::tileWidth * 0.4, 1e-9);
    EXPECT_EQ(bubble->y(), cell->y());
    EXPECT_NEAR(bubble->scaleX(), -0.85, 1e-9);
    EXPECT_NEAR(bubble->scaleY(), 0.85, 1e-9);
    frames(60);
    EXPECT_EQ(table.tileBubbleLayer()->numChildren(), 0);
}

TEST_F(CellLayers, TheRiseSchedulesOneBubbleThatACellGoneInTheMeantimeSkips) {
    // The value is queued before the rise starts, which draws the bubble's delay from it out of
    // 500 ms: 0.1 gives 50 ms, and three frames get past that.
    rt::Random::shared().script({0.1});  // 50 ms
    cell->animateWaterUp();
    frames(3);
    EXPECT_EQ(table.tileBubbleLayer()->numChildren(), 1);

    auto other = board.at(0, 0);
    rt::Random::shared().script({0.9});  // 450 ms
    other->animateWaterUp();
    // The table goes while the second bubble, due after 0.9 * 500 = 450 ms, is still waiting.
    // After 20 frames no bubble may have appeared and no timer may be left behind.
    board.table()->dispose();
    frames(20);
    EXPECT_EQ(table.tileBubbleLayer()->numChildren(), 0);
    EXPECT_TRUE(Helper::timers().empty());
}

TEST_F(CellLayers, AWarpNodeDrawsNoWater) {
    auto warp = board.at(0, 1);
    // The flag and the picture are kept apart. On a warp node the four calls below add nothing to
    // the layers, while isFlooded still answers true.
    warp->setWater(1);
    warp->beFullFlooded();
    warp->beHalfFlooded();
    warp->animateWaterUp();
    warp->playBubble();
    EXPECT_EQ(warp->waterTile(), nullptr);
    EXPECT_EQ(table.tileWaterLayer()->numChildren(), 0);
    EXPECT_EQ(table.tileBubbleLayer()->numChildren(), 0);
    EXPECT_TRUE(warp->isFlooded());
}

// ---- Aura ----

TEST_F(CellLayers, AnimatedLightingReportsTheCellOnceAndOnlyWhereItMayLight) {
    // Every cell of the table reports to this one list, so a report from the wrong cell would show
    // up as well as a doubled one.
    std::vector<Tile*> reported;
    for (const auto& tile : table.tiles())
        tile->setGotAuraCallback([&](const std::shared_ptr<Tile>& t) { reported.push_back(t.get()); });
    cell->litAuraNeedAnimation(true);
    cell->litAuraNeedAnimation(true);
    ASSERT_TRUE(cell->hasAura());
    // Unlike the blockers, the aura is a child of the cell itself, so its place is 0, 0 and not
    // the cell's coordinates.
    EXPECT_EQ(cell->aura()->parent(), cell.get());
    EXPECT_EQ(cell->aura()->x(), 0);
    EXPECT_EQ(cell->aura()->y(), 0);
    EXPECT_EQ(reported, std::vector<Tile*>{cell.get()});

    auto warp = board.at(0, 1);
    auto burning = board.at(0, 0);
    burning->addFireWithType(1, false);
    // With animation, neither a warp node nor a burning cell takes an aura. Without it both do,
    // and then neither the callback nor the sound is used, so both counts stay at 1.
    warp->litAuraNeedAnimation(true);
    burning->litAuraNeedAnimation(true);
    EXPECT_FALSE(warp->hasAura());
    EXPECT_FALSE(burning->hasAura());
    // The level file's still aura lights them, silently.
    warp->litAuraNeedAnimation(false);
    burning->litAuraNeedAnimation(false);
    EXPECT_TRUE(warp->hasAura());
    EXPECT_TRUE(burning->hasAura());
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(timesPlayed("aura-appear"), 1);
}

// ---- Lines and ward ----

TEST_F(CellLayers, AFinishLineShowsThePatternOfItsColumnAndLiesOverThePieces) {
    BoardPicture wide{{"......"}};
    wide.at(0, 4)->beFinishLine();
    wide.at(0, 5)->beFinishLine();
    EXPECT_EQ(wide.at(0, 4)->finishLine()->texture(), art("tiles", "finish-line-0"));
    EXPECT_EQ(wide.at(0, 5)->finishLine()->texture(), art("tiles", "finish-line-1"));
    const auto& line = *wide.at(0, 5)->finishLine();
    EXPECT_NEAR(line.width(), Tile::tileWidth, 1e-9);
    // Just inside the cell's bottom edge.
    EXPECT_NEAR(line.bounds().y + line.height(), wide.at(0, 5)->y() + Tile::tileHeight / 2, 1e-9);
    const auto& layers = *wide.table();
    // A later child is drawn over an earlier one. Finish lines therefore cover the blockers, while
    // falling lines lie beneath the pieces.
    EXPECT_GT(layers.getChildIndex(*layers.finishLineLayer()), layers.getChildIndex(*layers.blockerLayer()));
    EXPECT_LT(layers.getChildIndex(*layers.fallingLineLayer()), layers.getChildIndex(*layers.oreLayer()));
}

// What turning to a side does to a line that starts at the cell's bottom edge. Side 2 moves it to
// the left edge with a quarter turn, side 6 to the right edge with three, and 0 and 4 leave it as
// it is. Wards count differently: their side 2 is on the right.
struct LineSide {
    int side;
    double turns;  // quarter turns
    double dx;     // in half cells
    double dy;
};

class CellLayersLineSide : public CellLayers, public ::testing::WithParamInterface<LineSide> {};

INSTANTIATE_TEST_SUITE_P(CellLayers, CellLayersLineSide,
                         ::testing::Values(LineSide{2, 1, -1, -1}, LineSide{6, 3, 1, -1},
                                           LineSide{0, 0, 0, 0}, LineSide{4, 0, 0, 0}));

TEST_P(CellLayersLineSide, BothLinesTurnToTheSide) {
    cell->beFinishLine();
    cell->beFallingLine();
    // Copied before the turn, because the shift is measured from where the line stood. For side 2
    // the falling line goes from half a cell below the centre to half a cell left of it, the
    // middle of the left edge.
    const rt::Point finish{cell->finishLine()->x(), cell->finishLine()->y()};
    const rt::Point falling{cell->fallingLine()->x(), cell->fallingLine()->y()};
    EXPECT_EQ(falling.x, cell->x());
    EXPECT_EQ(falling.y, cell->y() + Tile::tileHeight / 2);
    cell->setFinishLineDirection(GetParam().side);
    cell->setFallingLineDirection(GetParam().side);
    for (auto [line, before] :
         {std::pair{cell->finishLine(), finish}, std::pair{cell->fallingLine(), falling}}) {
        EXPECT_NEAR(line->rotation(), GetParam().turns * pi / 2, 1e-9);
        EXPECT_NEAR(line->x(), before.x + GetParam().dx * Tile::tileWidth / 2, 1e-9);
        EXPECT_NEAR(line->y(), before.y + GetParam().dy * Tile::tileHeight / 2, 1e-9);
    }
}

struct WardSide {
    int side;
    double dx;  // in units of (0.12 cell + half the ward's height)
    double dy;
    double turns;
};

class CellLayersWardSide : public CellLayers, public ::testing::WithParamInterface<WardSide> {};

INSTANTIATE_TEST_SUITE_P(CellLayers, CellLayersWardSide,
                         ::testing::Values(WardSide{0, 0, -1, 0}, WardSide{2, 1, 0, 1}, WardSide{4, 0, 1, 2},
                                           WardSide{6, -1, 0, 3}));

TEST_P(CellLayersWardSide, TheWardStandsOnItsSide) {
    cell->addWard(1, GetParam().side);
    const auto& ward = *cell->ward();
    EXPECT_EQ(ward.parent(), table.wardLayer().get());
    // The distance uses the picture's full height, although the ward is drawn at 0.74 of it. Side
    // 2 gives x plus 0.12 cell widths plus h / 2, with y unchanged.
    const double h = art("tiles", "ward")->height();
    EXPECT_NEAR(ward.x(), cell->x() + GetParam().dx * (0.12 * Tile::tileWidth + h / 2), 1e-9);
    EXPECT_NEAR(ward.y(), cell->y() + GetParam().dy * (0.12 * Tile::tileHeight + h / 2), 1e-9);
    EXPECT_NEAR(ward.rotation(), GetParam().turns * pi / 2, 1e-9);
    EXPECT_EQ(ward.scaleX(), 0.74);
    EXPECT_EQ(ward.scaleY(), 0.74);
}

TEST_F(CellLayers, AWardOnAnUnknownSideStaysAtTheLayersOrigin) {
    // 3 is none of the four sides, so the ward is created and scaled but never moved to the cell.
    cell->addWard(1, 3);
    EXPECT_EQ(cell->ward()->x(), 0);
    EXPECT_EQ(cell->ward()->y(), 0);
    EXPECT_EQ(cell->ward()->scaleX(), 0.74);
}

// ---- Crystals ----

TEST_F(CellLayers, CrystalCodesAndRedrawWithoutBoxes) {
    struct Code {
        int code;
        int type;
    };
    // Of these codes, 1 alone makes the single crystal, type 1. The others, 0 included, give type
    // 3.
    for (Code c : {Code{1, 1}, Code{0, 3}, Code{2, 3}, Code{3, 3}}) {
        auto tile = BoardPicture({"."}).at(0, 0);
        tile->addCrystalTile(c.code);
        ASSERT_EQ(tile->crystalBlockers().size(), 1u);
        const auto& crystal = *tile->crystalBlockers().front();
        EXPECT_EQ(crystal.getCrystalType(), c.type) << c.code;
        EXPECT_EQ(crystal.crystalImage()->texture(), art("tiles", "tile-crystal-" + std::to_string(c.type)));
        EXPECT_EQ(crystal.x(), tile->x());
    }
    // No box lies under any cell: a single crystal marked as over a box goes back to plain, a double stays.
    cell->addCrystalTile(1);
    // The second crystal joins the first instead of replacing it: index 0 is the single one, index
    // 1 the double.
    cell->addCrystalTile(5);
    cell->crystalBlockers().front()->setCrystalType(2);
    cell->updateCrystalTile();
    EXPECT_EQ(cell->crystalBlockers()[0]->getCrystalType(), 1);
    EXPECT_EQ(cell->crystalBlockers()[1]->getCrystalType(), 3);
    EXPECT_FALSE(table.areThereAnyTboxesAtTile(*cell));
}

// ---- Visibility ----

TEST_F(CellLayers, HidingAndShowingPutsEverythingBackInItsLayerAndDisposesNothing) {
    auto beside = board.at(1, 0);
    // The neighbour's blockers stay in the layer throughout, which shows whether the cell's own
    // come back to the right height among them.
    addByLetters(*beside, "ln");
    auto ore = std::make_shared<Ore>();
    ore->setOreColour(Ore::BLUE);
    cell->initTileObject(ore);
    addByLetters(*cell, "fln");
    cell->addCrystalTile(3);
    cell->beFinishLine();
    cell->beFallingLine();
    cell->beFullFlooded();
    cell->addWard(1, 0);

    // Hiding takes the pictures out of their layers while the cell keeps its references, so
    // showing can put the same objects back.
    cell->updateVisibility(false);
    EXPECT_FALSE(ore->hasParent());
    EXPECT_FALSE(cell->finishLine()->hasParent());
    EXPECT_FALSE(cell->fallingLine()->hasParent());
    EXPECT_FALSE(cell->crystalBlockers().front()->hasParent());
    for (const auto& blocker : cell->blockers())
        EXPECT_FALSE(blocker->hasParent());
    EXPECT_EQ(layerOf(table, *cell), "NL");
    // Water and ward stay.
    EXPECT_TRUE(cell->waterTile()->hasParent());
    EXPECT_TRUE(cell->ward()->hasParent());

    cell->updateVisibility(true);
    EXPECT_EQ(ore->parent(), table.oreLayer().get());
    EXPECT_TRUE(ore->visible());
    EXPECT_EQ(cell->finishLine()->parent(), table.finishLineLayer().get());
    EXPECT_EQ(cell->fallingLine()->parent(), table.fallingLineLayer().get());
    EXPECT_EQ(cell->crystalBlockers().front()->parent(), table.crystalLayer().get());
    EXPECT_EQ(stackOf(*cell), "nfl");
    // Adding the blockers back at the end would not be enough: the lightning has to return to the
    // bottom, below the neighbour's N and L, with fire and lock on top.
    EXPECT_EQ(layerOf(table, *cell), "nNLfl");
    EXPECT_FALSE(ore->isDisposed());
    for (const auto& blocker : cell->blockers())
        EXPECT_FALSE(blocker->isDisposed());

    // Nothing on a warp node.
    auto warp = board.at(0, 1);
    warp->addTileLock();
    warp->updateVisibility(false);
    EXPECT_TRUE(warp->blockers().front()->hasParent());
}

// ---- On screen ----

TEST_F(CellLayers, ABoardWithEveryLayerLooksRight) {
    // Top row: blockers of every kind and level; then crystals and lines; then surface and full water.
    BoardPicture shown{{"......", "......", "......", "......", "......", "......"}};
    auto at = [&](int row, int column) { return shown.at(row, column); };
    // The two lowest rows stay without pieces, for the water. Colours run from 1 to 8 and repeat
    // along the diagonals, so (5, 5) gives 10 % 8 + 1 = 3 and cells side by side differ.
    for (const auto& tile : shown.table()->tiles())
        if (tile->getRow() >= 2) tile->initTileObject(jewel((tile->getRow() + tile->getColumn()) % 8 + 1));
    at(5, 0)->addTileLock();
    at(5, 1)->addShell(1);
    at(5, 2)->addShell(2);
    at(5, 3)->addShell(3);
    at(5, 4)->addTileMagitek(1);
    at(5, 5)->addTileMagitek(2);
    at(4, 0)->addFireWithType(1, false);
    at(4, 1)->addFireWithType(2, false);
    at(4, 2)->addLightning(1, false);
    at(4, 3)->addLightning(2, false);
    at(4, 4)->addLightning(1, false);
    at(4, 4)->addTileLock();
    at(4, 5)->addLightning(1, false);
    at(4, 5)->addFireWithType(1, false);
    at(3, 0)->addCrystalTile(1);
    at(3, 1)->addCrystalTile(3);
    at(3, 2)->addCrystalTile(1);
    at(3, 2)->crystalBlockers().front()->setCrystalType(2);
    at(3, 3)->litAuraNeedAnimation(false);
    at(3, 4)->addWard(1, 0);
    at(3, 5)->addWard(1, 6);
    // Columns 0 to 2 show a finish line on sides 0, 2 and 6, and columns 3 to 5 a falling line on
    // the same three. In the rows below, setWater sets just the flag, so the picture needs its own
    // call.
    for (int column = 0; column < 6; ++column) {
        auto tile = at(2, column);
        if (column < 3) {
            tile->beFinishLine();
            tile->setFinishLineDirection(column == 0 ? 0 : column == 1 ? 2 : 6);
        } else {
            tile->beFallingLine();
            tile->setFallingLineDirection(column == 3 ? 0 : column == 4 ? 2 : 6);
        }
        at(1, column)->setWater(1);
        at(1, column)->beHalfFlooded();
        at(0, column)->setWater(1);
        at(0, column)->beFullFlooded();
    }
    show(shown, 1.2);
    keep("cell-layers-board");
    // (0, 2) has no piece, so its centre shows the bare water colour. The second check sets the
    // piece in the aura cell against a point 0.45 of a cell below the centre of (3, 0), just
    // inside that cell's edge.
    EXPECT_EQ(pixelAt(shown, *at(0, 2)), Tile::waterColour);
    EXPECT_NE(pixelAt(shown, *at(3, 3)), pixelAt(shown, *at(3, 0), 0, Tile::tileHeight * 0.45));
}

// Saves one picture per frame step, named after the effect and the step.
TEST_F(CellLayers, FrameCapturesOfAStrikeAFireAndAnAura) {
    BoardPicture shown{{"...", "...", "..."}};
    for (const auto& tile : shown.table()->tiles())
        tile->initTileObject(jewel(tile->getColumn() + 2 * tile->getRow() + 1));
    show(shown, 2.5);
    auto middle = shown.at(1, 1);
    // Taken after show and before the strike, so that a difference found later comes from the
    // effect and not from placing the board.
    const auto before = startup->app.capture();
    ASSERT_TRUE(before);

    middle->addLightning(1, true);
    auto lightning = middle->blockers().front();
    bool boltSeen = false;
    // The bolt falls onto the cell from above; the field forms from frame index 5 and ends on its picture.
    for (int step = 0; step < 14; ++step) {
        frames(1);
        keep("strike-" + std::to_string(step));
        // Step 2 is the third frame, before the field forms at frame index 5, so a change in the
        // cell above points to the falling bolt.
        if (step == 2) boltSeen = changedAbove(shown, *middle, *before);
    }
    EXPECT_TRUE(boltSeen);
    EXPECT_TRUE(lightning->body()->visible());

    auto left = shown.at(1, 0);
    // This also burns up the jewel in the cell, so the pictures show the fire without a piece.
    // Within the 13 frames the fire's still picture has to take over from the flare.
    left->beOnFire();
    for (int step = 0; step < 13; ++step) {
        frames(1);
        keep("fire-" + std::to_string(step));
    }
    EXPECT_TRUE(left->blockers().front()->body()->visible());

    auto right = shown.at(1, 2);
    right->litAuraNeedAnimation(true);
    for (int step = 0; step < 19; ++step) {
        frames(1);
        keep("aura-" + std::to_string(step));
    }
    // By the end of the 19 frames the appearing animation must have handed over to the still aura.
    EXPECT_NE(right->aura()->still(), nullptr);
}

}  // namespace
}  // namespace bm::test
