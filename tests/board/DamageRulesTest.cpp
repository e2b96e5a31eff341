/*
 * Hits single cells of small boards and compares what is left with text tokens, along with the
 * reports, bombs, animations and sounds the hit gave off. The main table runs six kinds of hit on
 * the centre of a 3 x 3 board, a second table repeats hits on a cell outside the window, and
 * single tests cover what a token cannot show, such as drawing order, scale and destinations.
 * Where reports are checked, BoardEvents is attached before the hit so that it hears them.
 * Animations are looked up before a frame runs, because they are recognised by their first
 * picture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/LayeredBoard.h"
#include "board/Ore.h"
#include "board/Table.h"
#include "board/Tile.h"
#include "board/TimeBomb.h"
#include "shell/AnimationWithSound.h"
#include "support/game/BoardPicture.h"

namespace bm::test {
namespace {

// The ways a case can strike the cell. Each value stands for one Tile call with fixed arguments,
// chosen in apply, so a table row needs only the value and the expected outcome.
enum class Hit { Direct, DirectMakingBomb, Indirect, Bomb, BombWithAura, SpentBomb };

// The text becomes part of the test's name through caseName, so a new value needs a name made of
// letters and digits. The switch has no default, which lets a compiler warn when a value is left
// out; the "?" is reached only by a value outside the enumeration.
const char* nameOf(Hit hit) {
    switch (hit) {
        case Hit::Direct:
            return "Direct";
        case Hit::DirectMakingBomb:
            return "DirectMakingBomb";
        case Hit::Indirect:
            return "Indirect";
        case Hit::Bomb:
            return "Bomb";
        case Hit::BombWithAura:
            return "BombWithAura";
        case Hit::SpentBomb:
            return "SpentBomb";
    }
    return "?";
}

// Carries out the hit with the same arguments for each case of its kind. DirectMakingBomb asks for
// a row bomb, which is why the jewels in its cases end with an "r": "1S" becomes "1rS".
void apply(Hit hit, Tile& tile) {
    switch (hit) {
        case Hit::Direct:
            tile.matchDirectly(BombType::None);
            break;
        case Hit::DirectMakingBomb:
            // This call names the bomb the jewel is to become, while the plain direct hit above
            // passes None and so destroys it.
            tile.matchDirectlyNeedBreakAnimation(BombType::BombOneRow, false);
            break;
        case Hit::Indirect:
            tile.matchIndirectly();
            break;
        case Hit::Bomb:
            tile.damagedByBombWithAura(false);
            break;
        case Hit::BombWithAura:
            tile.damagedByBombWithAura(true);
            break;
        case Hit::SpentBomb:
            tile.removeBombOneColourDone();
            break;
    }
}

// The cell under test is the centre of a 3 x 3 board; its four grid neighbours hold a red fire each, so
// an indirect hit on them shows as a fire report, in the order the neighbours were hit.
const std::vector<std::string> kNeighbourFires{"fire (2, 1)", "fire (0, 1)", "fire (1, 2)", "fire (1, 0)"};
// One sound for each of the four neighbours' fires. The sounds are all alike, so only the fire
// reports can show the order in which the neighbours were hit.
const std::vector<std::string> kNeighbourSounds(4, "fire-disappear");
// A destroyed water ore raises the water of the dry board.
const std::string kWaterRise = "water-increase";

// One hit on one cell. In the tokens the piece comes first and its covers follow from bottom to
// top: in "1ZK" the lock lies over the lightning, so a hit takes the lock first and leaves "1Z".
// The fields with defaults come last, so a row in which nothing else happens can leave them out.
struct WalkCase {
    Hit hit;
    std::string before;
    std::string after;
    std::vector<std::string> events;  // the neighbours' fires are added when `neighbours`
    std::vector<std::string> sounds;  // likewise
    // True when the hit is passed on to the four grid neighbours. When it is false the neighbours'
    // fires must stay silent, since the event list is compared as a whole.
    bool neighbours = false;
    std::vector<std::string> bombs = {};
    // The number of jewel-break animations expected right after the hit. It is 0 for a destroyed
    // nine-cell bomb "1n" or colour bomb "1o", although both report their colour.
    int jewelBreaks = 0;
    bool aura = false;
};

void PrintTo(const WalkCase& c, std::ostream* out) {
    *out << nameOf(c.hit) << " on " << c.before;
}

// GoogleTest takes only letters, digits and underscores in a parameter name, so the dash of an
// empty cell is spelled out. The index keeps names unique when two rows would otherwise read the
// same. The direct hit on "1K", the second row, is named Direct_1K_1, and the indirect hit on
// "-FK" starts with Indirect_EmptyFK.
std::string caseName(const ::testing::TestParamInfo<WalkCase>& info) {
    std::string name = std::string(nameOf(info.param.hit)) + "_";
    for (char mark : info.param.before)
        name += mark == '-' ? std::string("Empty") : std::string(1, mark);
    return name + "_" + std::to_string(info.index);
}

// Joins the board fixture with the table's parameter, so each row gets a fresh set-up and shows as
// its own test.
class DamageRulesWalk : public LayeredBoard, public ::testing::WithParamInterface<WalkCase> {};

// Animations of one prefix now in a layer.
int countClips(const rt::DisplayObjectContainer& layer, const std::shared_ptr<rt::Texture>& firstFrame) {
    // A clip counts only while it still shows the given first picture, so the count has to be
    // taken before any frame moves the animation on. Children of other types fail the cast and are
    // passed over.
    int count = 0;
    for (int i = 0; i < layer.numChildren(); ++i) {
        auto clip = std::dynamic_pointer_cast<AnimationWithSound>(layer.getChildAt(i));
        if (clip && clip->texture() == firstFrame) ++count;
    }
    return count;
}

// The cell, the reports and the animations are checked straight after the hit, before time passes.
// The sounds come last because they need frames to run.
TEST_P(DamageRulesWalk, StackSlotCrystalNeighboursAndReports) {
    const WalkCase& c = GetParam();
    // The tested token is set between two fires in the middle row. The neighbours are empty cells
    // under one fire, so a hit passed on to them can show nothing but the fire's report and sound.
    BoardPicture board{{"...", "...", "..."}, {"- -F -", "-F " + c.before + " -F", "- -F -"}};
    BoardEvents events(*board.table());
    auto centre = board.at(1, 1);
    apply(c.hit, *centre);

    EXPECT_EQ(BoardPicture::token(*centre), c.after);
    auto expectedEvents = c.events;
    auto expectedSounds = c.sounds;
    // The neighbours' entries are appended, which also demands that the cell's own reports come
    // first. For "1w" hit directly the order is water, colour, then the four fires.
    if (c.neighbours) {
        expectedEvents.insert(expectedEvents.end(), kNeighbourFires.begin(), kNeighbourFires.end());
        expectedSounds.insert(expectedSounds.end(), kNeighbourSounds.begin(), kNeighbourSounds.end());
    }
    EXPECT_EQ(events.lines(), expectedEvents);
    EXPECT_EQ(events.bombs(), c.bombs);
    // Must stay ahead of the first frames call, since countClips looks for the animation's opening
    // picture.
    EXPECT_EQ(countClips(*board.table()->blockerEffectLayer(), art("ingame", "jewel-break-0000")),
              c.jewelBreaks);
    EXPECT_EQ(centre->hasAura(), c.aura);
    // Every hit's sound comes at its animation's third frame (the aura's own at once).
    frames(1);
    // The water's rise is heard at once (the dry board floods its row 0), the hits later.
    if (!c.aura) {
        // After one frame the list may hold nothing but the water's rise: its length must equal
        // the number of times that sound was played, which is 0 for a cell without water. Cases
        // with an aura are left out because the aura's sound is already in the list.
        EXPECT_EQ(played.size(), static_cast<std::size_t>(timesPlayed(kWaterRise)));
    }
    // Three more frames make four in all, enough to pass the third frame at which the hits are
    // heard.
    frames(3);
    std::vector<std::string> sounds;
    // Drops the last four characters, the file extension, so that the table can give bare sound
    // names.
    for (const auto& name : played)
        sounds.push_back(name.substr(0, name.size() - 4));
    EXPECT_EQ(sounds, expectedSounds);
}

// The report of a jewel of colour 1 destroyed in the centre. The cases share it because their
// jewels have that colour.
const std::string kColour = "colour 1 (1, 1)";

// The same cover behaves differently under each hit, and the fire shows it best. A direct hit on
// "1F" takes the jewel and leaves "-F", an indirect one takes the fire and leaves "1", and a bomb
// on "1FF" takes one fire and the jewel together, leaving "-F". When a rule changes, look for its
// cover in each group.
INSTANTIATE_TEST_SUITE_P(
    DamageRules, DamageRulesWalk,
    ::testing::Values(
        // Direct hit destroying: a lock or lightning takes it and ends it; the rest are passed over.
        WalkCase{Hit::Direct, "1", "-", {kColour}, {}, true, {}, 1},
        WalkCase{Hit::Direct, "1K", "1", {}, {"break-lock"}},
        WalkCase{Hit::Direct, "1Z", "1", {"lightning (1, 1)"}, {"lightning-decrease"}},
        WalkCase{Hit::Direct, "1ZZ", "1Z", {"lightning (1, 1)"}, {"lightning-decrease"}},
        WalkCase{Hit::Direct, "1ZK", "1Z", {}, {"break-lock"}},
        WalkCase{Hit::Direct, "1S", "-S", {kColour}, {}, true, {}, 1},
        WalkCase{Hit::Direct, "1F", "-F", {kColour}, {}, true, {}, 1},
        WalkCase{Hit::Direct, "1G", "-G", {kColour}, {}, true, {}, 1},
        WalkCase{Hit::Direct, "1Y", "-", {kColour}, {"break-crystal"}, true, {}, 1},
        WalkCase{Hit::Direct, "1YY", "-Y", {kColour}, {"break-crystal"}, true, {}, 1},
        WalkCase{Hit::Direct, "1w", "-", {"water (1, 1)", kColour}, {kWaterRise}, true, {}, 1},
        WalkCase{Hit::Direct, "C", "C", {}, {}, true},
        WalkCase{Hit::Direct, "1r", "-", {kColour}, {}, true, {"bomb 1 (1, 1)"}, 1},
        WalkCase{Hit::Direct, "1n", "T1", {kColour}, {}, true, {"bomb 4 (1, 1)"}},
        WalkCase{Hit::Direct, "1o", "-", {"colour private (1, 1)"}, {}, true, {"bomb 5 (1, 1)"}},
        WalkCase{Hit::Direct, "1f", "-", {kColour}, {}, true, {"bomb 3 (1, 1)"}, 1},
        // Direct hit making a bomb: a lock or lightning loses its layer and the jewel still turns.
        WalkCase{Hit::DirectMakingBomb, "1", "1r", {}, {}, true},
        WalkCase{Hit::DirectMakingBomb, "1K", "1r", {}, {"break-lock"}, true},
        WalkCase{Hit::DirectMakingBomb, "1Z", "1r", {"lightning (1, 1)"}, {"lightning-decrease"}, true},
        WalkCase{Hit::DirectMakingBomb, "1w", "1r", {"water (1, 1)"}, {kWaterRise}, true},
        WalkCase{Hit::DirectMakingBomb, "1S", "1rS", {}, {}, true},
        // Indirect hit: the first shell, fire or magitek from the top; else a coal.
        WalkCase{Hit::Indirect, "1K", "1K", {}, {}}, WalkCase{Hit::Indirect, "1Z", "1Z", {}, {}},
        WalkCase{Hit::Indirect, "1Y", "1Y", {}, {}}, WalkCase{Hit::Indirect, "1", "1", {}, {}},
        WalkCase{Hit::Indirect, "1S", "1", {}, {"break-rock"}},
        WalkCase{Hit::Indirect, "1SS", "1S", {}, {"break-rock"}},
        WalkCase{Hit::Indirect, "1F", "1", {"fire (1, 1)"}, {"fire-disappear"}},
        WalkCase{Hit::Indirect, "1FF", "1F", {"fire (1, 1)"}, {"fire-disappear"}},
        WalkCase{Hit::Indirect, "-FK", "-F", {}, {"break-lock"}},
        WalkCase{Hit::Indirect, "-KF", "-F", {}, {"break-lock"}},
        WalkCase{Hit::Indirect, "1SF", "1S", {"fire (1, 1)"}, {"fire-disappear"}},
        WalkCase{Hit::Indirect, "1G", "1", {}, {"break-magitek"}},
        WalkCase{Hit::Indirect, "MG", "-", {"totem"}, {"break-magitek"}},
        WalkCase{Hit::Indirect, "MGG", "MG", {}, {"break-magitek"}},
        WalkCase{Hit::Indirect, "C", "-", {}, {"break-coal"}},
        WalkCase{Hit::Indirect, "CK", "C", {}, {"break-lock"}},
        // Bomb hit: the stack from the top, going on below a fire only; then the slot and the crystal.
        WalkCase{Hit::Bomb, "1", "-", {kColour}, {}, false, {}, 1},
        WalkCase{Hit::Bomb, "1K", "1", {}, {"break-lock"}},
        WalkCase{Hit::Bomb, "1S", "1", {}, {"break-rock"}},
        WalkCase{Hit::Bomb, "1FF", "-F", {"fire (1, 1)", kColour}, {"fire-disappear"}, false, {}, 1},
        WalkCase{Hit::Bomb,
                 "1ZF",
                 "1",
                 {"fire (1, 1)", "lightning (1, 1)"},
                 {"fire-disappear", "lightning-decrease"}},
        WalkCase{Hit::Bomb, "1FK", "1F", {}, {"break-lock"}},
        WalkCase{Hit::Bomb, "1G", "1", {}, {"break-magitek"}},
        WalkCase{Hit::Bomb, "MG", "-", {"totem"}, {"break-magitek"}},
        WalkCase{Hit::Bomb, "C", "-", {}, {"break-coal"}}, WalkCase{Hit::Bomb, "CK", "C", {}, {"break-lock"}},
        WalkCase{Hit::Bomb, "1Y", "-", {kColour}, {"break-crystal"}, false, {}, 1},
        WalkCase{Hit::Bomb, "1w", "-", {"water (1, 1)", kColour}, {kWaterRise}, false, {}, 1},
        WalkCase{Hit::Bomb, "1c", "-", {kColour}, {}, false, {"bomb 2 (1, 1)"}, 1},
        WalkCase{Hit::Bomb, "T4", "T4", {}, {}},
        WalkCase{Hit::BombWithAura, "1", "-", {kColour}, {"aura-appear"}, false, {}, 1, true},
        WalkCase{Hit::BombWithAura, "1FF", "-F", {"fire (1, 1)", kColour}, {"fire-disappear"}, false, {}, 1},
        // A spent colour bomb's cell: a lock goes and the hit goes on; a lightning only when it goes.
        WalkCase{Hit::SpentBomb, "1o", "-", {}, {}}, WalkCase{Hit::SpentBomb, "1oK", "-", {}, {"break-lock"}},
        WalkCase{Hit::SpentBomb, "1oZZ", "1oZ", {"lightning (1, 1)"}, {"lightning-decrease"}},
        WalkCase{Hit::SpentBomb, "1oZ", "-", {"lightning (1, 1)"}, {"lightning-decrease"}},
        WalkCase{Hit::SpentBomb, "1oS", "-S", {}, {}},
        WalkCase{Hit::SpentBomb, "1wY", "-", {"water (1, 1)"}, {kWaterRise, "break-crystal"}}),
    caseName);

// Eleven columns with the window moved to columns 2 .. 10: the cell at column 0 lies outside it.
struct OutsideCase {
    // Used as the test's name without changes, so it may hold only letters, digits and
    // underscores.
    std::string name;
    std::string before;
    // A function and not a Hit value, because this table also covers calls that apply does not
    // make, such as recolouring and the removal for a combo.
    std::function<void(Tile&)> hit;
    std::string after;
    std::vector<std::string> events;
};

void PrintTo(const OutsideCase& c, std::ostream* out) {
    *out << c.name;
}

class DamageRulesOutsideTheWindow : public LayeredBoard, public ::testing::WithParamInterface<OutsideCase> {};

// Separates the hits that respect the window from the calls that work on any cell of the board. An
// ignored hit must leave the token as it was and report nothing.
TEST_P(DamageRulesOutsideTheWindow, OnlyTheThreeHitsAreIgnored) {
    const OutsideCase& c = GetParam();
    BoardPicture board{{"..........."}, {c.before + " -F - - - - - - - - -"}};
    board.table()->setFocusingColumn(2);
    BoardEvents events(*board.table());
    auto tile = board.at(0, 0);
    // Stops the case at once if the cell is in the window after all, since the results below would
    // then prove nothing.
    ASSERT_FALSE(board.table()->isTileInFocus(*tile));
    c.hit(*tile);
    EXPECT_EQ(BoardPicture::token(*tile), c.after);
    EXPECT_EQ(events.lines(), c.events);
    EXPECT_TRUE(events.bombs().empty());
}

// The first four rows expect the token back unchanged: the direct hit in both its forms, the
// indirect hit and the bomb. The last four expect a change in spite of the window. The spent bomb
// "1oK" loses its lock and its jewel in one call, while recolouring "2K" gives "2cK" and keeps the
// lock.
INSTANTIATE_TEST_SUITE_P(
    DamageRules, DamageRulesOutsideTheWindow,
    ::testing::Values(
        OutsideCase{"Direct", "1rK", [](Tile& t) { t.matchDirectly(BombType::None); }, "1rK", {}},
        OutsideCase{"DirectMakingBomb",
                    "1",
                    [](Tile& t) { t.matchDirectlyNeedBreakAnimation(BombType::BombOneColumn, false); },
                    "1",
                    {}},
        OutsideCase{"Indirect", "CS", [](Tile& t) { t.matchIndirectly(); }, "CS", {}},
        OutsideCase{"Bomb", "1Y", [](Tile& t) { t.damagedByBombWithAura(true); }, "1Y", {}},
        OutsideCase{"SpentBomb", "1oK", [](Tile& t) { t.removeBombOneColourDone(); }, "-", {}},
        OutsideCase{
            "Recolour", "2K", [](Tile& t) { t.recolourToBombType(BombType::BombOneColumn); }, "2cK", {}},
        OutsideCase{"ComboRemoval",
                    "3w",
                    [](Tile& t) { t.removeTileObjectForBombCombo(); },
                    "-",
                    {"water (0, 0)", "colour 3 (0, 0)"}},
        OutsideCase{"ThreeRadiusTimeBomb",
                    "4",
                    [](Tile& t) { t.addThreeRadiusTimeBomb(6, t.x(), t.y()); },
                    "T6^",
                    {}}),
    [](const ::testing::TestParamInfo<OutsideCase>& info) { return info.param.name; });

class DamageRules : public LayeredBoard {};

// A nine-cell bomb told to become a row bomb goes off instead: it reports bomb 4 and leaves the
// time bomb "T2" in its colour. The combo removal empties the coal's cell with one call and
// without a report, so the jewel's colour is the only event.
TEST_F(DamageRules, ARecolouredBombGoesOffAndAComboTakesAnyPiece) {
    BoardPicture board{{"..."}, std::vector<std::string>{"2n C 5"}};
    BoardEvents events(*board.table());
    board.at(0, 0)->recolourToBombType(BombType::BombOneRow);
    board.at(0, 1)->removeTileObjectForBombCombo();
    EXPECT_EQ(board.pieces(), (std::vector<std::string>{"T2 - 5"}));
    EXPECT_EQ(events.lines(), (std::vector<std::string>{"colour 2 (0, 0)"}));
    EXPECT_EQ(events.bombs(), (std::vector<std::string>{"bomb 4 (0, 0)"}));
}

// Two rules on separate cells of one board. Taking the magitek away by destroyMagitek strips both
// layers of "MGG" at once and keeps the totem on the board, whereas in the table above a hit on
// the last layer, "MG", frees the totem and reports it.
TEST_F(DamageRules, DestroyingMagitekLeavesItsTotemAndTheLastLightningHitForgetsTheHighestLevel) {
    BoardPicture board{{".."}, std::vector<std::string>{"MGG 1Z"}};
    BoardEvents events(*board.table());
    auto covered = board.at(0, 0);
    covered->destroyMagitek();
    EXPECT_FALSE(covered->isMagiteked());
    EXPECT_EQ(BoardPicture::token(*covered), "M");
    EXPECT_EQ(board.table()->getNumberOfMagitekTotems(), 1);

    auto charged = board.at(0, 1);
    // Raises the level from 1 to 2, so that two hits are needed. The first brings the level to 1
    // while the highest stays 2; the second ends the lightning and sets the highest back to 0. The
    // jewel survives both.
    charged->increaseLightningLevel();
    ASSERT_EQ(charged->getHighestLightningLevel(), 2);
    charged->matchDirectly(BombType::None);
    EXPECT_EQ(charged->getHighestLightningLevel(), 2);
    charged->matchDirectly(BombType::None);
    EXPECT_EQ(charged->getHighestLightningLevel(), 0);
    EXPECT_EQ(BoardPicture::token(*charged), "1");
    EXPECT_EQ(events.lines(), (std::vector<std::string>{"lightning (0, 1)", "lightning (0, 1)"}));
}

// The time bomb that replaces a jewel in mid-fall has to take over its motion as well as its slot:
// height, drawing order and remaining destinations. Otherwise the piece would jump or stop on its
// way.
TEST_F(DamageRules, AFallingNineCellBombLeavesATimeBombThatFallsOnToTheSameCell) {
    BoardPicture board{{".", ".", "."}, {"5n", "-", "-"}};
    auto top = board.at(2, 0);
    auto jewel = top->getTileObject();
    // Drawn under a piece above it, the time bomb must take the jewel's place in that order.
    auto above = std::make_shared<Ore>();
    // With another piece drawn on top, a time bomb merely added at the end of the layer would get
    // a different index from the jewel's, and the check on its place would fail.
    board.table()->oreLayer()->addChild(above);
    const int place = board.table()->oreLayer()->getChildIndex(*jewel);
    jewel->addDestinationTile(board.at(1, 0));
    jewel->addDestinationTile(board.at(0, 0));
    // One frame of a thirtieth of a second, so the jewel is under way between cells. Both
    // destinations are still ahead of it, which is why two are expected on the time bomb.
    jewel->animateFalling(1000.0 / 30);
    const double fallenY = jewel->y();

    top->triggerBomb();

    auto timeBomb = std::dynamic_pointer_cast<TimeBomb>(top->getTileObject());
    ASSERT_NE(timeBomb, nullptr);
    EXPECT_TRUE(jewel->isDisposed());
    EXPECT_EQ(timeBomb->getOreColour(), 5);
    EXPECT_EQ(timeBomb->getRadius(), 2);
    EXPECT_EQ(timeBomb->y(), fallenY);
    EXPECT_EQ(board.table()->oreLayer()->getChildIndex(*timeBomb), place);
    ASSERT_EQ(timeBomb->getDestinationTiles().size(), 2u);
    // The destinations are held weakly, so each has to be locked before it can be compared with a
    // cell.
    EXPECT_EQ(timeBomb->getDestinationTiles()[0].lock(), board.at(1, 0));
    EXPECT_EQ(timeBomb->getDestinationTiles()[1].lock(), board.at(0, 0));
    EXPECT_TRUE(timeBomb->isTravelling());
    // This piece was put in the layer by hand and never given to a cell, so the test disposes of
    // it itself.
    above->dispose();
}

// One hit on each of three cells starts the crystal, fire, coal and jewel animations. No frame
// runs before the look-ups, so each clip still shows the picture it is searched by.
TEST_F(DamageRules, EffectsPlayInTheirLayersAtTheirScales) {
    BoardPicture board{{"..."}, std::vector<std::string>{"1Y -F C"}};
    auto table = board.table();
    board.at(0, 0)->damagedByBombWithAura(false);
    board.at(0, 1)->matchIndirectly();
    board.at(0, 2)->matchIndirectly();
    // Finds the first clip in a layer that shows the given picture. A miss gives null, which the
    // assertions catch before the clip is used.
    auto only = [](const Table::Layer& layer, const std::string& atlas, const std::string& frame) {
        for (int i = 0; i < layer->numChildren(); ++i) {
            auto clip = std::dynamic_pointer_cast<AnimationWithSound>(layer->getChildAt(i));
            if (clip && clip->texture() == AppDirector::singleton()->getTextureFromTextureAtlas(atlas, frame))
                return clip;
        }
        // The type is written out because both returns of the lambda must have the same one; a
        // bare nullptr would not compile.
        return std::shared_ptr<AnimationWithSound>{};
    };
    auto crystal = only(table->crystalLayer(), "breaks-1", "break-crystal-0000");
    ASSERT_NE(crystal, nullptr);
    EXPECT_EQ(crystal->scaleX(), 2);
    EXPECT_EQ(crystal->x(), board.at(0, 0)->x());
    auto fire = only(table->finishLineLayer(), "fires", "fire-disappear-1-0000");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->scaleX(), 1);
    auto coal = only(table->blockerEffectLayer(), "breaks-1", "break-coal-0000");
    ASSERT_NE(coal, nullptr);
    EXPECT_EQ(coal->scaleY(), 1);
    EXPECT_EQ(coal->x(), board.at(0, 2)->x());
    // Shares its layer with the coal's animation. The picture tells the two apart, and the
    // position shows that each plays at its own cell.
    auto jewel = only(table->blockerEffectLayer(), "ingame", "jewel-break-0000");
    ASSERT_NE(jewel, nullptr);
    EXPECT_EQ(jewel->x(), board.at(0, 0)->x());
}

}  // namespace
}  // namespace bm::test
