/*
 * Drives sprite animations built from atlas frames through their life on the shared juggler:
 * building, starting, frame sounds, completion, automatic removal and stopping. Time moves only
 * when a test calls steps, which advances the juggler by one thirtieth of a second per step, so a
 * step count equals a frame count. Sounds go to a SoundManager whose effect lookup notes the name
 * and the simulated time and returns no effect, which turns the played list into the evidence for
 * when a sound was asked for. An animation is added to the layer before it is started, so that
 * removal can be seen.
 */
#include "shell/SH.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/anim/Juggler.h"
#include "runtime/display/Sprite.h"
#include "shell/SoundManager.h"
#include "support/game/GlobalsGuard.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/SoftwareCanvas.h"

namespace bm::test {
namespace {

// The tests take one step as one animation frame, so this has to match the frame duration that
// newAnimation gives its clips.
constexpr double frame = 1.0 / 30;

// An atlas whose frames are told apart by their sizes: "bomb-000k" is (10 + k) x 20. Beside them lie names
// that begin with the same letters but are not "bomb-" plus digits.
class SHTest : public ::testing::Test {
  protected:
    GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    void SetUp() override {
        atlas = std::make_shared<rt::TextureAtlas>(canvas.makeSolidTexture(100, 100, {255, 255, 255, 255}));
        // Added out of order on purpose: the frames can come out as 0, 1, 2 only if they are
        // sorted by name and not taken in the order of insertion.
        for (int k : {2, 0, 1})
            atlas->addRegion("bomb-000" + std::to_string(k), {0, 0, 10.0 + k, 20});
        atlas->addRegion("bomb-big-0000", {0, 0, 50, 50});
        atlas->addRegion("bombs-0000", {0, 0, 60, 60});
        atlas->addRegion("bomb-", {0, 0, 70, 70});
        SoundManager::initSharedInstance([this](std::string_view name) {
            played.push_back({std::string(name), elapsed});
            return nullptr;
        });
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            // Raised before the juggler advances, so a sound asked for during the advance is
            // stamped with the time at the end of that step.
            elapsed += frame;
            rt::Juggler::shared().advanceTime(frame);
        }
    }

    struct Played {
        std::string name;
        double at;
    };
    LogCapture log;  // the sound manager finds no platform layer or music here, and says so
    rt::test::SoftwareCanvas canvas{4, 4};
    std::shared_ptr<rt::TextureAtlas> atlas;
    std::shared_ptr<rt::Sprite> layer = std::make_shared<rt::Sprite>();
    std::vector<Played> played;
    double elapsed = 0;
};

TEST_F(SHTest, FramesAreExactlyThePrefixFollowedByDigitsInNameOrder) {
    auto animation = SH::newAnimation(atlas, "bomb-");
    ASSERT_EQ(animation->numFrames(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(animation->frames()[k]->width(), 10.0 + k);
    // Half of the first frame, which is 10 x 20. The later frames are 11 and 12 wide but do not
    // move the pivot.
    EXPECT_DOUBLE_EQ(animation->pivotX(), 5);
    EXPECT_DOUBLE_EQ(animation->pivotY(), 10);
    EXPECT_DOUBLE_EQ(animation->x(), 0);
    EXPECT_FALSE(animation->loop());
    EXPECT_TRUE(SH::newAnimation(atlas, "bomb-", true)->loop());
    // Not started: shows its first frame and stays there.
    steps(5);
    EXPECT_FALSE(rt::Juggler::shared().contains(animation));
    EXPECT_EQ(animation->texture(), animation->frames()[0]);
}

TEST_F(SHTest, SoundAtFrameTwoPlaysTwoFrameTimesAfterTheStartOnEveryCycle) {
    auto animation = SH::newAnimation(atlas, "bomb-", true);
    animation->setSoundAtFrame("old", 2);
    animation->setSoundAtFrame("break", 2);  // one name for the animation
    layer->addChild(animation);
    SH::startAnimation(animation, false);
    steps(1);
    EXPECT_TRUE(played.empty());
    steps(1);
    // Registering a second name does not replace the first registration, it adds another one. Both
    // fire at frame 2 and read the name at that moment, so "break-sfx" is asked for twice and
    // "old-sfx" not at all.
    ASSERT_EQ(played.size(), 2u);  // both registrations of frame 2, each under the newest name
    for (const Played& p : played) {
        EXPECT_EQ(p.name, "break-sfx");
        EXPECT_NEAR(p.at, 2 * frame, 1e-9);
    }
    // The loop has 3 frames, so frame 2 comes round again at step 2 + 3 = 5, with two more
    // requests.
    steps(3);
    EXPECT_EQ(played.size(), 4u);
    EXPECT_NEAR(played.back().at, 5 * frame, 1e-9);
}

TEST_F(SHTest, MutedEffectsPlayNothingAndTheAnimationRunsOn) {
    SoundManager::singleton()->muteSFX();
    auto animation = SH::newAnimation(atlas, "bomb-");
    animation->setSoundAtFrame("break", 2);
    layer->addChild(animation);
    SH::startAnimation(animation, true);
    // Three steps are the full length of the clip. The sound's frame passes on the way, and the
    // disposal shows that muting does not hold up completion or automatic removal.
    steps(3);
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(animation->isDisposed());
}

TEST_F(SHTest, AutoRemovalAfterTheCallersOwnHandlers) {
    struct Case {
        bool loop;
        int framesBeforeEnd;
    };
    // A looping clip is removed too: with automatic removal it ends after its first cycle of 3
    // frames instead of starting over.
    for (const Case& c : {Case{false, 3}, Case{true, 3}}) {
        SCOPED_TRACE(c.loop);
        auto animation = SH::newAnimation(atlas, "bomb-", c.loop);
        layer->addChild(animation);
        std::vector<std::string> order;
        animation->addEventListener(rt::MovieClip::COMPLETE, [&](rt::Event&) {
            // Records whether the clip still has its parent, which proves that a handler added
            // before startAnimation runs ahead of the automatic removal.
            order.push_back(animation->hasParent() ? "own, in parent" : "own, removed");
        });
        SH::startAnimation(animation, true);
        steps(c.framesBeforeEnd - 1);
        EXPECT_TRUE(animation->hasParent());
        EXPECT_TRUE(rt::Juggler::shared().contains(animation));
        steps(1);
        EXPECT_EQ(order, std::vector<std::string>{"own, in parent"});
        EXPECT_FALSE(animation->hasParent());
        EXPECT_TRUE(animation->isDisposed());
        // The juggler is checked one step after the disposal, so the clip may leave the clock as
        // late as the next advance.
        steps(1);
        EXPECT_FALSE(rt::Juggler::shared().contains(animation));
        // Its textures belong to the atlas and stay.
        EXPECT_FALSE(animation->frames()[0]->isDisposed());
    }
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(SHTest, WithoutAutoRemovalACompletedAnimationStaysOnItsLastFrame) {
    auto animation = SH::newAnimation(atlas, "bomb-");
    layer->addChild(animation);
    SH::startAnimation(animation, false);
    // One step more than the 3 frames, to show that the clip holds its last frame after completing
    // and does not wrap round.
    steps(4);
    EXPECT_TRUE(animation->hasParent());
    EXPECT_FALSE(animation->isDisposed());
    EXPECT_EQ(animation->texture(), animation->frames()[2]);
}

TEST_F(SHTest, AnOwnHandlerThatDisposesLeavesNothingForTheAutoRemoval) {
    auto animation = SH::newAnimation(atlas, "bomb-");
    layer->addChild(animation);
    int removals = 0;
    // The removal of the clip bubbles up to the layer, so a second removal by the automatic
    // handler would raise this count to 2.
    layer->addEventListener(rt::Event::REMOVED, [&](rt::Event&) { ++removals; });
    animation->addEventListener(rt::MovieClip::COMPLETE, [&](rt::Event&) {
        rt::Juggler::shared().remove(animation);
        animation->removeFromParent(true);
    });
    SH::startAnimation(animation, true);
    steps(4);
    EXPECT_EQ(removals, 1);
    EXPECT_TRUE(animation->isDisposed());
    EXPECT_FALSE(rt::Juggler::shared().contains(animation));
}

TEST_F(SHTest, StopAndRemoveFromClockFreezesTheAnimationInPlace) {
    auto animation = SH::newAnimation(atlas, "bomb-", true);
    layer->addChild(animation);
    SH::startAnimation(animation, true);
    steps(2);
    SH::stopAndRemoveFromClock(animation);
    EXPECT_FALSE(rt::Juggler::shared().contains(animation));
    steps(5);
    EXPECT_EQ(animation->currentFrame(), 2);  // two frame times reach frame 2
    EXPECT_TRUE(animation->hasParent());
    EXPECT_FALSE(animation->isDisposed());
    // Not on the clock: nothing happens.
    SH::stopAndRemoveFromClock(animation);
    // A clip that was never started is accepted as well as one that was already stopped.
    SH::stopAndRemoveFromClock(SH::newAnimation(atlas, "bomb-"));
    EXPECT_TRUE(animation->hasParent());
}

TEST_F(SHTest, APrefixWithoutFramesOrAMissingAtlasGivesAnEmptyAnimationThatCompletesAtOnce) {
    struct Case {
        bool withAtlas;
        const char* prefix;
        const char* logged;
    };
    const Case cases[] = {
        {true, "bomb", "\"bomb\""},  // "bomb-0000" is not "bomb" followed by digits
        {true, "bom-misspelt-", "\"bom-misspelt-\""},
        {false, "bomb-", "no atlas"},
    };
    // The log is shared by the three cases and not cleared between them, so each case looks for a
    // text of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        auto animation = SH::newAnimation(c.withAtlas ? atlas : nullptr, c.prefix);
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        EXPECT_EQ(animation->numFrames(), 0);
        EXPECT_DOUBLE_EQ(animation->totalTime(), 0);
        // Frame 2 does not exist in an empty clip. The call must still be harmless, and the played
        // list stays empty at the end.
        animation->setSoundAtFrame("break", 2);
        int completions = 0;
        animation->addEventListener(rt::MovieClip::COMPLETE, [&](rt::Event&) { ++completions; });
        layer->addChild(animation);
        SH::startAnimation(animation, true);
        // With a total time of 0 the first advance already reaches the end, so COMPLETE fires once
        // and the automatic removal cleans up an empty clip like a full one.
        steps(1);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(animation->isDisposed());
        EXPECT_FALSE(animation->hasParent());
    }
    EXPECT_TRUE(played.empty());
}

}  // namespace
}  // namespace bm::test
