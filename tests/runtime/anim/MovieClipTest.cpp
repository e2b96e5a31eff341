/*
 * Checks frame-by-frame playback: which texture shows, when frame actions and completion events
 * run, and how a clip behaves when it is halted, replayed, disposed or given bad input. The
 * fixture builds clips at 30 frames a second from solid textures and collects what happens as
 * strings in `events`, so order can be compared directly. Time reaches a clip through a juggler or
 * by calling its own advance. The action of frame 0 runs in the first advance, not when the clip
 * is created, and one long advance passes through each frame in turn up to a fixed limit.
 */
#include "runtime/anim/MovieClip.h"

#include "runtime/anim/Juggler.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextureAtlas.h"
#include "support/runtime/HeadlessApp.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/SoftwareCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using bm::test::LogCapture;
using rt::MovieClip;
using rt::test::SoftwareCanvas;
using Events = std::vector<std::string>;

// The length of one frame at the 30.0 rate that `clip` passes, so an advance of this size moves
// such a clip by one frame.
constexpr double frame = 1.0 / 30.0;

class MovieClipTest : public testing::Test {
  protected:
    // `count` 4 x 4 textures, frame i of red value 10 * i (so a pixel tells the frame).
    std::vector<std::shared_ptr<rt::Texture>> textures(int count) {
        std::vector<std::shared_ptr<rt::Texture>> out;
        // The cast wraps from frame 26 on (260 becomes 4), so a pixel identifies its frame only in
        // shorter clips.
        for (int i = 0; i < count; ++i)
            out.push_back(canvas.makeSolidTexture(4, 4, {static_cast<Uint8>(10 * i), 0, 255, 255}));
        return out;
    }
    std::shared_ptr<MovieClip> clip(int frames, bool loop = false) {
        return std::make_shared<MovieClip>(textures(frames), 30.0, loop);
    }
    // Records "f<frame>" (with `tag` for a second action) and "done" into `events`.
    void record(MovieClip& clip, std::vector<int> frames, const std::string& tag = "") {
        // The frame and tag are copied into each action because both are gone by the time it runs;
        // `events` is reached through the fixture, which outlives the test body.
        for (int f : frames)
            clip.addFrameAction(f, [this, f, tag] { events.push_back("f" + std::to_string(f) + tag); });
    }
    void recordCompletion(MovieClip& clip) {
        clip.addEventListener(MovieClip::COMPLETE, [this](rt::Event&) { events.push_back("done"); });
    }

    // Members are destroyed in reverse order, so the juggler lets go of its clips before the
    // canvas that made their textures goes away.
    SoftwareCanvas canvas{8, 8};
    rt::Juggler juggler;
    Events events;
};

TEST_F(MovieClipTest, StandsOnFrameZeroUntilItIsAdvanced) {
    auto stage = std::make_shared<rt::Stage>(8, 8);
    auto c = clip(3);
    stage->addChild(c);
    record(*c, {0});
    // Gives the clock something to advance, so the first half shows that being on the stage alone
    // does not move a clip.
    auto other = clip(3);
    juggler.add(other);
    for (int i = 0; i < 5; ++i)
        juggler.advanceTime(frame);  // the clock runs, but not for this clip
    canvas.render(*stage);
    EXPECT_EQ(c->currentFrame(), 0);
    EXPECT_EQ(c->texture(), c->frames()[0]);
    EXPECT_EQ(canvas.pixel(1, 1).r, 0);
    EXPECT_TRUE(events.empty());

    juggler.add(c);
    juggler.advanceTime(frame);
    canvas.render(*stage);
    EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_EQ(canvas.pixel(1, 1).r, 10);
    // The first advance covers frame 0 as well as the step to frame 1. Only frame 0 has an action
    // here, so a single event appears.
    EXPECT_EQ(events, Events{"f0"});
}

struct StepCase {
    bool loop;
    double step;
};

std::ostream& operator<<(std::ostream& out, const StepCase& c) {
    return out << (c.loop ? "looping" : "once") << " in steps of " << c.step << " s";
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class MovieClipSteps : public MovieClipTest, public testing::WithParamInterface<StepCase> {};

// Every frame action and completion happens in the first advance that reaches its time, in order, whatever
// the step size: one large step equals many small ones.
TEST_P(MovieClipSteps, ReachEachFrameAndCompletionInTheFirstAdvanceReachingItsTime) {
    const auto [loop, step] = GetParam();
    constexpr int frames = 10;
    constexpr double total = 1.0;  // three cycles of 10 frames
    auto c = clip(frames, loop);
    record(*c, {0, 1, 4, 8, 9});
    record(*c, {1}, "b");
    recordCompletion(*c);
    juggler.add(c);

    // What the clip's times say: frame k of cycle n at (10 n + k) / 30 s, completion at 10 (n + 1) / 30 s.
    const Events cycle{"f0", "f1", "f1b", "f4", "f8", "f9", "done"};
    // Runs parallel to `cycle`: entry i is the frame time of event i. Completion sits at 10, the
    // same moment as frame 0 of the next cycle, and comes before it.
    const std::vector<int> at{0, 1, 1, 4, 8, 9, 10};
    Events expected;
    std::vector<int> expectedAdvance;
    // Three cycles fill the second exactly, but frame 0 of a fourth falls on 1.0 s and must be
    // expected too. Its frame 1, at 31/30 s, ends the inner loop.
    for (int n = 0; n < (loop ? 4 : 1); ++n) {
        for (std::size_t i = 0; i < cycle.size(); ++i) {
            double time = (n * frames + at[i]) * frame;
            if (time > total + 1e-9) break;
            expected.push_back(cycle[i]);
            // The number of the first advance whose end reaches this time. With steps of 0.1 s,
            // frame 4 at 0.1333 s gives 1.33 and so advance 2. The subtracted 1e-6 keeps a
            // quotient that is whole but for rounding from going up one, and the lower bound of 1
            // covers frame 0, whose time is 0.
            expectedAdvance.push_back(std::max(1, static_cast<int>(std::ceil(time / step - 1e-6))));
        }
    }

    Events seen;
    std::vector<int> seenAdvance;
    // Rounded, not truncated, so that a quotient just under a whole number does not lose the last
    // advance.
    const int advances = static_cast<int>(std::lround(total / step));
    for (int a = 1; a <= advances; ++a) {
        juggler.advanceTime(step);
        // Events are drained after each advance, which ties each one to the advance that caused
        // it.
        for (auto& e : events) {
            seen.push_back(e);
            seenAdvance.push_back(a);
        }
        events.clear();
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seenAdvance, expectedAdvance);
    if (loop) {
        EXPECT_EQ(c->currentFrame(), 0);  // 1 s is the start of the fourth cycle
        EXPECT_TRUE(juggler.contains(c));
    } else {
        EXPECT_EQ(c->currentFrame(), frames - 1);
        EXPECT_EQ(c->texture(), c->frames().back());
        EXPECT_TRUE(c->isComplete());
        EXPECT_FALSE(c->isPlaying());
        EXPECT_FALSE(juggler.contains(c));
        c->advanceTime(1.0);  // even advanced by hand it does nothing more
        EXPECT_TRUE(events.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(MovieClip, MovieClipSteps,
                         testing::Values(StepCase{false, frame}, StepCase{false, frame / 2},
                                         StepCase{false, 0.1}, StepCase{false, 1.0 / 7}, StepCase{false, 1.0},
                                         StepCase{true, frame}, StepCase{true, frame / 3},
                                         StepCase{true, 0.25}, StepCase{true, 1.0 / 7}, StepCase{true, 1.0}));

TEST_F(MovieClipTest, FrameKIsReachedAfterKStepsOfOneFrame) {
    auto c = clip(200);
    for (int k = 1; k < 200; ++k) {
        // Rounding errors pile up over the repeated additions, yet each step must land on its own
        // frame, never one early or late.
        c->advanceTime(frame);
        ASSERT_EQ(c->currentFrame(), k);
    }
    // The last step falls short of the end by a tiny part of a frame and must still complete the
    // clip, with the total time unchanged.
    c->advanceTime(frame * (1 - 1e-12));  // measured frame times carry such slivers
    EXPECT_TRUE(c->isComplete());
    EXPECT_DOUBLE_EQ(c->totalTime(), 200 * frame);
}

TEST_F(MovieClipTest, CompletionHandlersRunInOrderAndTheAutoRemovalFindsTheClipStillValid) {
    rt::TextureAtlas atlas(canvas.makeSolidTexture(8, 8, {255, 255, 255, 255}));
    // Three names match the prefix and one does not, so the clip gets three frames.
    for (const char* name : {"jewel-break-0001", "jewel-break-0000", "jewel-break-0002", "other-0000"})
        atlas.addRegion(name, {0, 0, 4, 4});
    auto parent = std::make_shared<rt::Sprite>();
    auto c = std::make_shared<MovieClip>(atlas.texturesWithPrefixAndDigits("jewel-break-"));
    ASSERT_EQ(c->numFrames(), 3);
    parent->addChild(c);
    std::weak_ptr<MovieClip> weak = c;

    c->addEventListener(MovieClip::COMPLETE, [&](rt::Event&) {
        auto self = weak.lock();
        // Handlers run in the order they were attached. This one comes first and must find the
        // clip undisposed, in its parent and on the juggler, although the next handler takes all
        // of that away.
        events.push_back(self->isDisposed() || !self->hasParent() || !juggler.contains(self) ? "own: gone"
                                                                                             : "own: valid");
    });
    // The automatic removal, attached when the clip is started.
    c->addEventListener(MovieClip::COMPLETE, [&](rt::Event&) {
        auto self = weak.lock();
        events.push_back(self->isDisposed() ? "removal: gone" : "removal: valid");
        // `self` is a strong reference, so the clip lives to the end of this handler even though
        // the juggler and the parent both release it here.
        juggler.remove(self);
        self->removeFromParent();
        self->dispose();
    });
    juggler.add(c);
    c.reset();  // the juggler and the parent own it now
    juggler.advanceTime(1.0);

    EXPECT_EQ(events, (Events{"own: valid", "removal: valid"}));
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_EQ(juggler.size(), 0u);
    // The textures belong to the atlas, so they must outlast the clip that showed them.
    for (const auto& texture : atlas.texturesWithPrefixAndDigits("jewel-break-")) {
        EXPECT_FALSE(texture->isDisposed());
        EXPECT_NE(texture->handle(), nullptr);
    }
}

TEST_F(MovieClipTest, ALoopingClipRemovedByItsCompletionHandlerStopsThere) {
    auto c = clip(4, true);
    record(*c, {0, 3});
    recordCompletion(*c);
    // Attached after the recording handler, so "done" is noted before the clip is removed. No
    // frame of a second cycle may follow.
    c->addEventListener(MovieClip::COMPLETE, [&](rt::Event&) {
        juggler.remove(c);
        c->dispose();
    });
    juggler.add(c);
    juggler.advanceTime(1.0);  // seven and a half cycles
    EXPECT_EQ(events, (Events{"f0", "f3", "done"}));
    EXPECT_FALSE(juggler.contains(c));
}

enum class Halt { RemoveFromJuggler, Dispose, Pause, Stop };

std::ostream& operator<<(std::ostream& out, Halt h) {
    const char* names[] = {"RemoveFromJuggler", "Dispose", "Pause", "Stop"};
    return out << names[static_cast<int>(h)];
}

class MovieClipHalt : public MovieClipTest, public testing::WithParamInterface<Halt> {};

TEST_P(MovieClipHalt, AnActionThatHaltsTheClipEndsItsAdvanceThere) {
    const Halt halt = GetParam();
    auto c = clip(6);
    // Added before the second action of frame 2, so halting here must also hold back "f2b", not
    // just the later frames and the completion.
    c->addFrameAction(2, [&] {
        events.push_back("f2");
        switch (halt) {
            case Halt::RemoveFromJuggler:
                juggler.remove(c);
                break;
            case Halt::Dispose:
                c->dispose();
                break;
            case Halt::Pause:
                c->pause();
                break;
            case Halt::Stop:
                c->stop();
                break;
        }
    });
    record(*c, {2}, "b");
    record(*c, {0, 1, 3});
    recordCompletion(*c);
    juggler.add(c);
    juggler.advanceTime(1.0);
    EXPECT_EQ(events, (Events{"f0", "f1", "f2"}));
    // Stopping rewinds to frame 0, while the other three leave the clip standing on the frame that
    // halted it.
    EXPECT_EQ(c->currentFrame(), halt == Halt::Stop ? 0 : 2);
    events.clear();

    // Time past the halting frame was dropped: resumed, the clip goes on from there one frame at a time.
    switch (halt) {
        case Halt::RemoveFromJuggler:
            EXPECT_FALSE(juggler.contains(c));
            juggler.add(c);
            juggler.advanceTime(frame);
            // The clip goes on to frame 3. The skipped second action of frame 2 is not made up
            // for.
            EXPECT_EQ(events, Events{"f3"});
            break;
        case Halt::Dispose:
            juggler.advanceTime(frame);
            EXPECT_FALSE(juggler.contains(c));
            // Neither playing nor advancing by hand brings a disposed clip back to life.
            c->play();
            c->advanceTime(1.0);
            EXPECT_TRUE(events.empty());
            break;
        case Halt::Pause:
            juggler.advanceTime(1.0);
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(juggler.contains(c));  // a paused clip waits on the clock
            c->play();
            juggler.advanceTime(frame);
            EXPECT_EQ(events, Events{"f3"});
            break;
        case Halt::Stop:
            juggler.advanceTime(1.0);
            EXPECT_TRUE(events.empty());
            c->play();
            juggler.advanceTime(frame);
            // After a stop the clip starts over, so a single frame step runs frame 0 and reaches
            // frame 1, as for a new clip.
            EXPECT_EQ(events, (Events{"f0", "f1"}));
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(MovieClip, MovieClipHalt,
                         testing::Values(Halt::RemoveFromJuggler, Halt::Dispose, Halt::Pause, Halt::Stop));

TEST_F(MovieClipTest, AClipStartedByAnotherClipsActionMovesFromTheNextAdvance) {
    auto first = clip(10);
    auto second = clip(10);
    record(*second, {0, 1});
    // The second clip joins in the middle of the 0.2 s advance and gets none of its remaining
    // time. It first moves in the next one, which covers frames 0 and 1.
    first->addFrameAction(1, [&] { juggler.add(second); });
    juggler.add(first);
    juggler.advanceTime(0.2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(second->currentFrame(), 0);
    juggler.advanceTime(frame);
    EXPECT_EQ(events, (Events{"f0", "f1"}));
}

TEST_F(MovieClipTest, PlayPauseAndStop) {
    auto c = clip(4);
    record(*c, {0, 2});
    recordCompletion(*c);
    juggler.add(c);
    juggler.advanceTime(frame);
    c->pause();
    juggler.advanceTime(1.0);
    EXPECT_EQ(c->currentFrame(), 1);
    c->play();  // on from where it stands, not again from frame 0
    juggler.advanceTime(frame);
    EXPECT_EQ(events, (Events{"f0", "f2"}));

    c->stop();
    EXPECT_EQ(c->currentFrame(), 0);
    EXPECT_EQ(c->texture(), c->frames()[0]);
    c->play();
    // Four frame lengths are the whole clip, so this one advance runs both actions, completes the
    // clip and takes it off the juggler.
    juggler.advanceTime(4 * frame);
    EXPECT_EQ(events, (Events{"f0", "f2", "f0", "f2", "done"}));
    EXPECT_FALSE(juggler.contains(c));

    // A completed clip plays again from the start, once it is back on the clock.
    c->play();
    EXPECT_EQ(c->currentFrame(), 0);
    EXPECT_FALSE(c->isComplete());
    juggler.add(c);
    juggler.advanceTime(4 * frame);
    // The five earlier events plus "f0", "f2" and "done" from the replay: actions and handlers
    // survive completion.
    EXPECT_EQ(events.size(), 8u);
    EXPECT_EQ(events.back(), "done");
}

TEST_F(MovieClipTest, WithoutTexturesItCompletesAtOnceAndDrawsNothing) {
    LogCapture log;
    auto c = std::make_shared<MovieClip>(std::vector<std::shared_ptr<rt::Texture>>{});
    EXPECT_TRUE(log.contains("without textures"));
    EXPECT_EQ(c->numFrames(), 0);
    EXPECT_EQ(c->totalTime(), 0.0);
    // Frame 0 accepts an action even in an empty clip, while frame 1 is refused.
    record(*c, {0, 1});
    EXPECT_TRUE(log.contains("action for frame 1 ignored"));
    recordCompletion(*c);
    juggler.add(c);
    // The clip's length is 0, so even an advance of no time reaches its end.
    juggler.advanceTime(0.0);
    EXPECT_EQ(events, (Events{"f0", "done"}));
    EXPECT_FALSE(juggler.contains(c));
    auto stage = std::make_shared<rt::Stage>(8, 8);
    stage->addChild(c);
    canvas.render(*stage);
    EXPECT_EQ(c->width(), 0.0);

    events.clear();
    c->setLoop(true);
    c->play();
    c->advanceTime(1.0);
    c->advanceTime(1.0);
    // A looping clip without length runs one cycle for each advance. Otherwise a single advance
    // could go round without end.
    EXPECT_EQ(events, (Events{"f0", "done", "f0", "done"}));
}

TEST_F(MovieClipTest, ABacklogBeyondTheLimitIsDropped) {
    LogCapture log;
    auto c = clip(2, true);
    int reached = 0;
    // Both frames of the clip count, so `reached` equals the number of frames passed. An hour at
    // 30 frames a second would be 108000 of them.
    c->addFrameAction(0, [&] { ++reached; });
    c->addFrameAction(1, [&] { ++reached; });
    c->advanceTime(3600.0);
    EXPECT_EQ(reached, MovieClip::maxFramesPerAdvance);
    EXPECT_TRUE(log.contains("backlog is dropped"));
    // The limit fell on a cycle end, so the next frame step reaches frames 0 and 1, and no more.
    c->advanceTime(frame);
    EXPECT_EQ(reached, MovieClip::maxFramesPerAdvance + 2);
}

TEST_F(MovieClipTest, DisposingReleasesTheActionsButNotTheTextures) {
    auto c = clip(3);
    auto captured = std::make_shared<int>(0);
    c->addFrameAction(1, [captured] { ++*captured; });
    // One reference is the local one and the other is the copy inside the clip's action. The drop
    // to 1 after disposal shows that the action itself was destroyed.
    ASSERT_EQ(captured.use_count(), 2);
    juggler.add(c);
    c->dispose();
    EXPECT_EQ(captured.use_count(), 1);
    juggler.advanceTime(frame);
    EXPECT_FALSE(juggler.contains(c));
    for (const auto& texture : c->frames())
        EXPECT_NE(texture->handle(), nullptr);
}

TEST_F(MovieClipTest, BadInputIsLoggedAndReplacedBySafeValues) {
    LogCapture log;
    auto c = std::make_shared<MovieClip>(textures(3), 0.0);
    EXPECT_TRUE(log.contains("frame rate 0"));
    // The rejected rate is replaced by 30 frames a second, which makes three frames last 3/30 s.
    EXPECT_DOUBLE_EQ(c->totalTime(), 3 * frame);
    c->addFrameAction(-1, [] {});
    EXPECT_TRUE(log.contains("action for frame -1 ignored"));
    c->addFrameAction(3, [] {});
    EXPECT_TRUE(log.contains("action for frame 3 ignored"));
    c->addFrameAction(0, nullptr);
    EXPECT_TRUE(log.contains("empty action"));

    c->advanceTime(-1.0);
    c->advanceTime(std::nan(""));
    EXPECT_TRUE(log.contains("advanceTime(-1) ignored"));
    EXPECT_TRUE(log.contains("advanceTime(nan) ignored"));
    EXPECT_EQ(c->currentTime(), 0.0);

    // The action tries to advance its own clip by a full second. The call is refused, so the clip
    // stays on frame 1 instead of running to its end.
    c->addFrameAction(1, [&] { c->advanceTime(1.0); });
    c->advanceTime(frame);
    EXPECT_TRUE(log.contains("from inside its own advance"));
    EXPECT_EQ(c->currentFrame(), 1);
}

TEST(MovieClipApp, AdvancesOnTheSharedClockOffTheStage) {
    rt::test::HeadlessApp h(64, 64);
    // The shared juggler outlives this test, so the destructor clears it however the test ends.
    // Declared after `h`, it runs while the app still exists, and the clips with their
    // renderer-made textures are released in time.
    struct ClearClock {
        ~ClearClock() { rt::Juggler::shared().clear(); }
    } clearClock;
    std::vector<std::shared_ptr<rt::Texture>> frames;
    for (int i = 0; i < 5; ++i)
        frames.push_back(rt::Texture::createRenderTarget(h.app().renderer(), 2, 2));
    auto offStage = std::make_shared<MovieClip>(frames);
    auto onStage = std::make_shared<MovieClip>(frames);
    h.app().stage().addChild(onStage);
    rt::Juggler::shared().add(offStage);
    rt::Juggler::shared().add(onStage);
    h.steps(3);
    EXPECT_EQ(offStage->currentFrame(), 3);
    // The clip on the stage advances by the same three frames as the other: being displayed adds
    // no time of its own.
    EXPECT_EQ(onStage->currentFrame(), 3);
}

}  // namespace
