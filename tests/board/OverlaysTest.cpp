/*
 * Checks the pictures, sounds and child order of treasure boxes, crystals, auras and wards. The
 * tests build an object directly, move the clock with frames(), then compare textures with art()
 * and count sounds with timesPlayed(). Auras share the static counter Aura::numOfPlayingSFX, which
 * decides whether a new aura sounds, so SetUp releases it before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Aura.h"
#include "board/LayeredBoard.h"
#include "board/TileCrystal.h"
#include "board/TileTreasureBox.h"
#include "board/Ward.h"
#include "shell/AnimationWithSound.h"
#include "support/game/BoardPicture.h"

namespace bm::test {
namespace {

class Overlays : public LayeredBoard {
  protected:
    void SetUp() override {
        LayeredBoard::SetUp();
        // The count is static and outlives a test: left above zero, it would silence the first
        // aura of the next one.
        Aura::releaseSfxCount();
    }
    // The second argument asks for the appearing animation and its sound; Aura(0, false) below has
    // just the still picture.
    static std::shared_ptr<Aura> litAura() { return std::make_shared<Aura>(1, true); }
};

struct BoxScale {
    int size;
    double scale;
};

class OverlaysBoxScale : public Overlays, public ::testing::WithParamInterface<BoxScale> {};

// Sizes 1 to 3 scale by size / 3, so size 2 gives 2/3. Sizes outside that range, 0 and 4 here,
// fall back to full scale.
INSTANTIATE_TEST_SUITE_P(Overlays, OverlaysBoxScale,
                         ::testing::Values(BoxScale{1, 1.0 / 3}, BoxScale{2, 2.0 / 3}, BoxScale{3, 1},
                                           BoxScale{0, 1}, BoxScale{4, 1}));

TEST_P(OverlaysBoxScale, ThePictureHangsFromTheOriginAtItsSizesScale) {
    TileTreasureBox box(GetParam().size);
    EXPECT_EQ(box.getBoxSize(), GetParam().size);
    ASSERT_NE(box.body(), nullptr);
    EXPECT_EQ(box.body()->texture(), art("tiles", "tbox"));
    EXPECT_DOUBLE_EQ(box.body()->scaleX(), GetParam().scale);
    EXPECT_DOUBLE_EQ(box.body()->scaleY(), GetParam().scale);
    EXPECT_EQ(box.body()->pivotX(), 0);
    EXPECT_EQ(box.body()->pivotY(), 0);
}

TEST_F(Overlays, ABoxKeepsItsCellsAsColumnAndRowInTheOrderAdded) {
    TileTreasureBox box(1);
    box.addOccupiedRowColumn(4, 7);
    box.addOccupiedRowColumn(3, 7);
    // Cells go in as (row, column) and come out as points with the column first: (4, 7) is read
    // back as {7, 4}.
    EXPECT_EQ(box.getOccupiedIndices(), (std::vector<rt::Point>{{7, 4}, {7, 3}}));
}

TEST_F(Overlays, ACrystalRedrawsForItsType) {
    TileCrystal crystal(3);
    crystal.setCrystalType(2);
    EXPECT_EQ(crystal.getCrystalType(), 2);
    EXPECT_EQ(crystal.crystalImage()->texture(), art("tiles", "tile-crystal-2"));
    // Still one child after the type went from 3 to 2, so the new picture replaced the old one
    // rather than covering it.
    EXPECT_EQ(crystal.numChildren(), 1);
}

TEST_F(Overlays, AStillAuraIsTheCentredPictureAlone) {
    Aura aura(0, false);
    ASSERT_EQ(aura.numChildren(), 1);
    EXPECT_EQ(aura.still()->texture(), art("tiles", "aura"));
    EXPECT_DOUBLE_EQ(aura.still()->pivotX(), art("tiles", "aura")->width() / 2);
    EXPECT_EQ(timesPlayed("aura-appear"), 0);
}

TEST_F(Overlays, AnAnimatedAuraEndsOnTheStillPicture) {
    auto aura = litAura();
    auto clip = aura->animation();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames().front(), art("tiles", "aura-appear-0000"));
    frames(Aura::showFrame - 1);
    EXPECT_EQ(aura->still(), nullptr);
    frames(1);
    ASSERT_NE(aura->still(), nullptr);
    // The higher index draws on top, so the still picture covers the rest of the clip.
    EXPECT_GT(aura->getChildIndex(*aura->still()), aura->getChildIndex(*clip));
    frames(clip->numFrames());
    EXPECT_TRUE(clip->isDisposed());
    ASSERT_EQ(aura->numChildren(), 1);
    EXPECT_EQ(aura->getChildAt(0), aura->still());
}

TEST_F(Overlays, AurasLitTogetherSoundOnceUntilOneHasPassedItsEleventhFrame) {
    std::vector<std::shared_ptr<Aura>> auras;
    for (int i = 0; i < 10; ++i)
        auras.push_back(litAura());
    // The first aura sounds and raises the count to 1; the other nine find it raised and stay
    // silent.
    EXPECT_EQ(timesPlayed("aura-appear"), 1);
    EXPECT_EQ(Aura::numOfPlayingSFX, 1);
    frames(Aura::releaseFrame - 1);
    auras.push_back(litAura());
    EXPECT_EQ(timesPlayed("aura-appear"), 1);
    frames(1);  // the first ten reach frame index 10
    // The eleventh aura is one frame into its clip here, yet it was silent and does not keep the
    // count up.
    EXPECT_EQ(Aura::numOfPlayingSFX, 0);
    auras.push_back(litAura());
    EXPECT_EQ(timesPlayed("aura-appear"), 2);
}

TEST_F(Overlays, AnAuraRemovedEarlyDoesNotSilenceTheNext) {
    auto first = litAura();
    frames(3);
    // Three frames are short of the release frame, so the disposal itself has to free the count.
    first->dispose();
    EXPECT_FALSE(rt::Juggler::shared().contains(first->animation()));
    auto second = litAura();
    EXPECT_EQ(timesPlayed("aura-appear"), 2);

    // Nor one dropped with its board without being disposed: the next board starts afresh.
    second.reset();
    EXPECT_EQ(Aura::numOfPlayingSFX, 0);
    litAura();
    // Set by hand to stand for an aura that never gave its count back; building a board clears it.
    Aura::numOfPlayingSFX = 1;
    BoardPicture board({"."});
    EXPECT_EQ(Aura::numOfPlayingSFX, 0);
}

TEST_F(Overlays, OverlappingWardGlowsSoundTwiceAndTheWardReturnsAfterTheLast) {
    auto ward = std::make_shared<Ward>(1);
    // No emblem of type 1 in the art: the ward shows alone.
    EXPECT_EQ(ward->wardComponent(), nullptr);
    ASSERT_EQ(ward->numChildren(), 1);
    EXPECT_EQ(ward->body()->texture(), art("tiles", "ward"));
    // Three glows start over two frames: one now, two together a frame later. Those two share one
    // sound, hence two sounds for three glows.
    ward->playWardWorkingAnimation();
    frames(1);
    ward->playWardWorkingAnimation();
    ward->playWardWorkingAnimation();
    EXPECT_EQ(ward->workingAnimationCount(), 3);
    EXPECT_FALSE(ward->body()->visible());
    // Beneath the ward's picture.
    EXPECT_EQ(ward->getChildAt(ward->numChildren() - 1), ward->body());
    // The first glow has already run one frame, so length - 1 more complete it, and a single
    // further frame completes the two later ones.
    const int length = std::dynamic_pointer_cast<AnimationWithSound>(ward->getChildAt(0))->numFrames();
    frames(length - 1);  // the first completes
    EXPECT_EQ(ward->workingAnimationCount(), 2);
    EXPECT_FALSE(ward->body()->visible());
    frames(1);
    EXPECT_EQ(ward->workingAnimationCount(), 0);
    EXPECT_TRUE(ward->body()->visible());
    EXPECT_EQ(timesPlayed("ward-working"), 2);
    EXPECT_EQ(ward->numChildren(), 1);
}

}  // namespace
}  // namespace bm::test
