/*
 * Checks how blockers show their level and play their appearance. Each test makes its blockers
 * directly, without placing them on a board, and then looks at their pictures, steps the clock
 * with frames() or counts the sounds played. Where a blocker grows, increaseLevel comes before
 * playAppearAnimation, because the clip's frames are those of the level reached.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Fire.h"
#include "board/LayeredBoard.h"
#include "board/Lightning.h"
#include "board/Ore.h"
#include "board/TileLock.h"
#include "board/TileMagitek.h"
#include "board/TileShell.h"
#include "shell/AnimationWithSound.h"
#include "support/game/BoardPicture.h"

namespace bm::test {
namespace {

// Adds nothing of its own; it gives these tests a suite name on top of LayeredBoard's set-up.
class Blockers : public LayeredBoard {};

// The picture's texture is the atlas's sub-texture of that name.
void expectPicture(const Blocker& blocker, const std::string& atlas, const std::string& name) {
    // A failure here leaves only this helper, not the calling test, but keeps the next check from
    // using a null body.
    ASSERT_NE(blocker.body(), nullptr) << name;
    EXPECT_EQ(blocker.body()->texture(), AppDirector::singleton()->getTextureFromTextureAtlas(atlas, name))
        << name;
}

TEST_F(Blockers, ShellsAndMagitekShowTheirLevelALockNeverChanges) {
    auto shell = std::make_shared<TileShell>(3);
    expectPicture(*shell, "tiles", "tile-shell-3");
    shell->decreaseLevel();
    EXPECT_EQ(shell->getLevel(), 2);
    expectPicture(*shell, "tiles", "tile-shell-2");

    auto magitek = std::make_shared<TileMagitek>(2);
    magitek->decreaseLevel();
    EXPECT_EQ(magitek->getLevel(), 1);
    expectPicture(*magitek, "tiles", "magitek-1");

    auto lock = std::make_shared<TileLock>();
    // The level is 0 although the picture is number 1: unlike a shell's, a lock's picture does not
    // follow its level.
    EXPECT_EQ(lock->getLevel(), 0);
    // Kept to tell an untouched picture from a new one with the same texture.
    auto picture = lock->body();
    expectPicture(*lock, "tiles", "tile-lock-1");
    lock->decreaseLevel();
    EXPECT_EQ(lock->body(), picture);
    EXPECT_EQ(lock->body()->texture(), art("tiles", "tile-lock-1"));
}

TEST_F(Blockers, ARedFireTurnsBlueAndStaysHiddenUntilItsAppearanceHasPlayed) {
    auto fire = std::make_shared<Fire>(1);
    expectPicture(*fire, "fires", "fire-1");
    fire->increaseLevel();
    fire->playAppearAnimation();
    EXPECT_EQ(fire->getLevel(), 2);
    expectPicture(*fire, "fires", "fire-2");
    // The body already has the level 2 picture but is hidden while the clip plays in its place.
    EXPECT_FALSE(fire->body()->visible());

    auto clip = fire->appearAnimation();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->parent(), fire.get());
    // Read from the clip, so the steps below hold for any clip long enough to reach the sound.
    const int length = clip->numFrames();
    EXPECT_EQ(clip->frames().front(), art("fires", "fire-appear-2-0000"));
    // The sound at frame index 2, reached two frame steps after the start.
    frames(1);
    EXPECT_EQ(timesPlayed("fire-appear"), 0);
    frames(1);
    EXPECT_EQ(timesPlayed("fire-appear"), 1);
    // Completion one frame time after the last frame: length steps from the start.
    frames(length - 3);
    EXPECT_FALSE(fire->body()->visible());
    frames(1);
    EXPECT_TRUE(fire->body()->visible());
    EXPECT_TRUE(clip->isDisposed());
    EXPECT_FALSE(rt::Juggler::shared().contains(clip));
    // Only the body is left; the clip has been taken off the fire.
    EXPECT_EQ(fire->numChildren(), 1);
}

TEST_F(Blockers, OnlyALightningGrowingToLevelTwoSoundsItsAppearance) {
    auto fresh = std::make_shared<Lightning>(1);
    fresh->playAppearAnimation();
    auto grown = std::make_shared<Lightning>(1);
    grown->increaseLevel();
    grown->playAppearAnimation();
    expectPicture(*grown, "lightnings", "lightning-2");
    EXPECT_EQ(fresh->appearAnimation()->frames().front(), art("lightnings", "lightning-appear-1-0000"));
    EXPECT_EQ(grown->appearAnimation()->frames().front(), art("lightnings", "lightning-appear-2-0000"));
    frames(40);
    // Both appearances have played by now; a count of 2 would mean that the fresh one sounded too.
    EXPECT_EQ(timesPlayed("lightning-increase"), 1);
    EXPECT_TRUE(fresh->body()->visible());
    EXPECT_TRUE(grown->body()->visible());
}

TEST_F(Blockers, AnAppearanceEndsOnTheCurrentPicture) {
    // Knocked down while it flares up: the picture that returns is the new level's.
    auto fire = std::make_shared<Fire>(1);
    fire->increaseLevel();
    fire->playAppearAnimation();
    frames(3);
    // Drops from level 2 to 1 while the clip runs, which must neither reveal the body early nor
    // bring back "fire-2" at the end.
    fire->decreaseLevel();
    EXPECT_FALSE(fire->body()->visible());
    frames(40);
    expectPicture(*fire, "fires", "fire-1");
    EXPECT_TRUE(fire->body()->visible());
}

TEST_F(Blockers, ABlockerDisposedMidAnimationLeavesNothingOnTheClock) {
    auto fire = std::make_shared<Fire>(1);
    fire->playAppearAnimation();
    auto lightning = std::make_shared<Lightning>(1);
    lightning->increaseLevel();
    lightning->playAppearAnimation();
    frames(3);
    // Taken before dispose(), since the clips are still needed afterwards to look for them on the
    // clock.
    auto clips = {fire->appearAnimation(), lightning->appearAnimation()};
    fire->dispose();
    lightning->dispose();
    for (const auto& clip : clips) {
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(rt::Juggler::shared().contains(clip));
    }
    // Comparing with the count so far, not with 0, allows for a sound already played in the first
    // three steps.
    const int before = timesPlayed("lightning-increase");
    frames(40);
    EXPECT_EQ(timesPlayed("lightning-increase"), before);
}

}  // namespace
}  // namespace bm::test
