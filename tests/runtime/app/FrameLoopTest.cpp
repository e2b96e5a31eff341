/*
 * Checks when frames are drawn, when they start and which renderer draws them. The redraw tests
 * let a scene come to rest, note the drawn-frame count, make one change and see how far the count
 * moves; handlers, timers and tweens must run whether or not anything is drawn. The loop tests run
 * on a manual clock that sleeping advances, so start times can be predicted exactly. The juggler
 * is shared between tests and must be cleared after use. The renderer tests cover the choice as a
 * table, without needing a GPU.
 */
#include "runtime/anim/Juggler.h"
#include "runtime/anim/MovieClip.h"
#include "runtime/anim/Property.h"
#include "runtime/app/Application.h"
#include "runtime/app/Clock.h"
#include "runtime/app/RendererChoice.h"
#include "runtime/app/Timer.h"
#include "runtime/display/ColorMatrixFilter.h"
#include "runtime/display/EnterFrameEvent.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/TextInput.h"
#include "support/runtime/HeadlessApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
namespace {

// ---- A still stage draws nothing; each kind of visible change draws once ----

// A small scene of every kind of node whose look a change can alter.
struct Scene {
    // Builds the scene at rest: the clip is paused, so nothing in it changes by itself. The mask
    // and offStage nodes are deliberately given no parent.
    explicit Scene(test::HeadlessApp& headless) : app(headless.app()) {
        red = Texture::createRenderTarget(app.renderer(), 8, 8);
        blue = Texture::createRenderTarget(app.renderer(), 8, 8);
        layer = std::make_shared<Sprite>();
        quad = std::make_shared<Quad>(20, 20, 0xff0000);
        image = std::make_shared<Image>(red);
        image->setX(40);
        text = std::make_shared<TextField>(100, 20, "12");
        clip = std::make_shared<MovieClip>(std::vector{red, blue}, 30.0, true);
        clip->pause();
        mask = std::make_shared<Quad>(10, 10);
        offStage = std::make_shared<Quad>(5, 5);
        // This order fixes the child indices that the change table relies on: quad 0, image 1,
        // text 2, clip 3.
        for (auto node : std::vector<std::shared_ptr<DisplayObject>>{quad, image, text, clip})
            layer->addChild(node);
        app.stage().addChild(layer);
        // The juggler advances the clip once it is playing; while it is paused this has no visible
        // effect.
        Juggler::shared().add(clip);
    }
    // The juggler outlives the scene, so a clip or tween left in it would carry on into the next
    // test.
    ~Scene() { Juggler::shared().clear(); }

    // A plain reference, and the textures come from its renderer, so a Scene must be declared
    // after its HeadlessApp and thus be destroyed before it.
    Application& app;
    std::shared_ptr<Texture> red, blue;
    std::shared_ptr<Sprite> layer;
    std::shared_ptr<Quad> quad;
    std::shared_ptr<Image> image;
    std::shared_ptr<TextField> text;
    std::shared_ptr<MovieClip> clip;
    std::shared_ptr<Quad> mask;  // no parent: placed in its user's space
    std::shared_ptr<Quad> offStage;
};

TEST(StageRedraw, AFrameWithNothingChangedDrawsNothingWhileItsHandlersRun) {
    test::HeadlessApp headless(100, 100);
    Scene scene(headless);
    headless.step();  // the first frame draws the new scene
    // Baselines are taken after the first draw, so the checks below count only what the ten idle
    // frames add.
    long drawn = headless.app().drawnFrameCount();
    long renders = headless.app().stage().renderCount();

    int enterFrames = 0, hooks = 0, renderHooks = 0, ticks = 0;
    scene.quad->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        ++enterFrames;
        scene.quad->setX(scene.quad->x());  // the same value: nothing to draw
    });
    headless.app().addFrameHook(FramePhase::EnterFrame, [&](double) { ++hooks; });
    headless.app().addFrameHook(FramePhase::Render, [&](double) { ++renderHooks; });
    // The period equals one frame, so ten steps give ten ticks.
    auto timer = Timer::create(1000.0 / 30.0);
    timer->setOnTick([&](Timer&) { ++ticks; });
    timer->start();

    headless.steps(10);
    EXPECT_EQ(enterFrames, 10);
    EXPECT_EQ(hooks, 10);
    EXPECT_EQ(ticks, 10);
    // Render hooks belong to drawing and are skipped with it, unlike the EnterFrame hooks.
    EXPECT_EQ(renderHooks, 0);
    EXPECT_EQ(headless.app().drawnFrameCount(), drawn);
    EXPECT_EQ(headless.app().stage().renderCount(), renders);
    // The first step plus the ten idle ones: a frame counts even when it draws nothing.
    EXPECT_EQ(headless.app().frameCount(), 11);
}

TEST(StageRedraw, FramesWithoutDrawingRunTheirWorkAndLeaveTheChangesForTheNextDrawnFrame) {
    test::HeadlessApp headless(100, 100);
    Scene scene(headless);
    headless.step();
    long drawn = headless.app().drawnFrameCount();

    int enterFrames = 0, hooks = 0, renderHooks = 0, ticks = 0;
    scene.quad->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        ++enterFrames;
        // Unlike in the idle test, the position really changes here, so it is the drawing switch
        // that holds back the draw.
        scene.quad->setX(scene.quad->x() + 1);
    });
    headless.app().addFrameHook(FramePhase::EnterFrame, [&](double) { ++hooks; });
    headless.app().addFrameHook(FramePhase::Render, [&](double) { ++renderHooks; });
    auto timer = Timer::create(1000.0 / 30.0);
    timer->setOnTick([&](Timer&) { ++ticks; });
    timer->start();
    // The image starts at x = 40 and the tween lasts ten frames, so it must reach 140 within the
    // undrawn steps.
    Juggler::shared()
        .tween(scene.image, 10.0 / 30.0)
        ->animate(Property::of(scene.image, &DisplayObject::x, &DisplayObject::setX), 140);

    headless.setDrawing(false);
    headless.steps(10);
    EXPECT_EQ(enterFrames, 10);
    EXPECT_EQ(hooks, 10);
    EXPECT_EQ(ticks, 10);
    EXPECT_DOUBLE_EQ(scene.image->x(), 140);
    EXPECT_EQ(renderHooks, 0);
    EXPECT_EQ(headless.app().drawnFrameCount(), drawn);
    EXPECT_EQ(headless.app().frameCount(), 11);

    headless.setDrawing(true);
    // Ten frames of pending changes collapse into one draw; they are not drawn one by one
    // afterwards.
    headless.step();
    EXPECT_EQ(renderHooks, 1);
    EXPECT_EQ(headless.app().drawnFrameCount(), drawn + 1);
}

// One row of the table: a change to make to a resting scene, and whether it should cause a draw.
// Rows with redraws set to false guard against drawing for nothing.
struct Change {
    std::string name;
    std::function<void(Scene&)> apply;
    bool redraws = true;
};

class StageRedrawChange : public ::testing::TestWithParam<Change> {};

TEST_P(StageRedrawChange, RedrawsOnceThenRestsAgain) {
    test::HeadlessApp headless(100, 100);
    Scene scene(headless);
    scene.layer->setMask(scene.mask);  // so moving the unparented mask is a visible change
    // One step draws the new scene and its mask, the other lets it settle. The assertion then
    // confirms the rest state, without which the count below would prove nothing.
    headless.steps(2);
    ASSERT_FALSE(headless.app().stage().needsRender());
    long drawn = headless.app().drawnFrameCount();

    GetParam().apply(scene);
    // Three steps tell a single redraw from a stage that stays marked as changed: the former adds
    // 1, the latter would add 3.
    headless.steps(3);
    EXPECT_EQ(headless.app().drawnFrameCount(), drawn + (GetParam().redraws ? 1 : 0));
}

// A fresh application and scene serve each row, so the changes cannot affect one another. The
// row's name becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    StageRedraw, StageRedrawChange,
    ::testing::Values(Change{"AddChild", [](Scene& s) { s.layer->addChild(std::make_shared<Quad>(4, 4)); }},
                      Change{"RemoveChild", [](Scene& s) { s.quad->removeFromParent(); }},
                      Change{"ChildOrder", [](Scene& s) { s.layer->setChildIndex(*s.quad, 3); }},
                      Change{"SwapChildren", [](Scene& s) { s.layer->swapChildrenAt(0, 1); }},
                      Change{"Move", [](Scene& s) { s.quad->setY(3); }},
                      Change{"Scale", [](Scene& s) { s.layer->setScale(2); }},
                      Change{"Rotate", [](Scene& s) { s.image->setRotation(0.5); }},
                      Change{"Pivot", [](Scene& s) { s.image->setPivotX(2); }},
                      Change{"Alpha", [](Scene& s) { s.quad->setAlpha(0.5); }},
                      Change{"Hide", [](Scene& s) { s.image->setVisible(false); }},
                      Change{"Texture", [](Scene& s) { s.image->setTexture(s.blue); }},
                      Change{"ImageTint", [](Scene& s) { s.image->setColor(0x00ff00); }},
                      Change{"QuadColour", [](Scene& s) { s.quad->setColor(0x0000ff); }},
                      Change{"Text", [](Scene& s) { s.text->setText("13"); }},
                      Change{"TextColour", [](Scene& s) { s.text->setColor(0x123456); }},
                      Change{"Mask", [](Scene& s) { s.quad->setMask(std::make_shared<Quad>(5, 5)); }},
                      Change{"UnparentedMaskMoves", [](Scene& s) { s.mask->setX(4); }},
                      Change{"Filter",
                             [](Scene& s) {
                                 s.quad->setFilter(std::make_shared<ColorMatrixFilter>(
                                     std::array<float, 3>{1, 1, 1}, std::array<float, 3>{0.2f, 0, 0}));
                             }},
                      Change{"ClipRect",
                             [](Scene& s) {
                                 s.layer->setClipRect(Rectangle{0, 0, 30, 30});
                             }},
                      Change{"StageColour", [](Scene& s) { s.app.setClearColour(0x405060); }},
                      Change{"SameValues",
                             [](Scene& s) {
                                 // These repeat the values the Scene constructor set: red colour,
                                 // red texture, the text "12" and index 0. Setters must compare
                                 // before they mark the stage as changed.
                                 s.quad->setX(s.quad->x());
                                 s.quad->setColor(0xff0000);
                                 s.image->setTexture(s.red);
                                 s.text->setText("12");
                                 s.layer->setChildIndex(*s.quad, 0);
                             },
                             false},
                      Change{"OffStageNode",
                             [](Scene& s) {
                                 // A node without a parent is normally invisible, so changing it
                                 // costs no draw. The mask in the UnparentedMaskMoves row has no
                                 // parent either, but it shapes a layer that is on the stage.
                                 s.offStage->setX(9);
                                 s.offStage->setColor(0x00ff00);
                             },
                             false}),
    [](const auto& info) { return info.param.name; });

// A clip's frame: at 30 frames a second a playing clip shows a new frame every step, so it draws every step.
TEST(StageRedraw, APlayingClipDrawsEachFrameItShowsAndAPausedOneNone) {
    test::HeadlessApp headless(100, 100);
    Scene scene(headless);
    headless.step();
    long drawn = headless.app().drawnFrameCount();
    scene.clip->play();
    // Three steps show three new clip frames and so draw three times. After the pause the count
    // must stand still for the next three.
    headless.steps(3);
    EXPECT_EQ(headless.app().drawnFrameCount(), drawn + 3);
    scene.clip->pause();
    headless.steps(3);
    EXPECT_EQ(headless.app().drawnFrameCount(), drawn + 3);
}

TEST(StageRedraw, ATextInputDrawnByARenderHookAsksForItsOwnRedraw) {
    test::HeadlessApp headless(100, 100);
    // The input is never added to the stage, so changes to the display tree cannot reveal it; it
    // has to request its redraws itself.
    auto input = std::make_shared<TextInput>(headless.app(), Rectangle{0, 0, 80, 20}, TextFieldFormat{});
    headless.step();
    long drawn = headless.app().drawnFrameCount();
    input->setText("abc");
    // The second step shows that the request was used up by the first, leaving one extra draw.
    headless.steps(2);
    EXPECT_EQ(headless.app().drawnFrameCount(), drawn + 1);
    input->dispose();  // its pixels go with it
    headless.steps(2);
    EXPECT_EQ(headless.app().drawnFrameCount(), drawn + 2);
}

TEST(StageRedraw, AScreenshotDrawsTheTreeEvenWhenNothingChanged) {
    test::HeadlessApp headless(60, 60);
    auto quad = std::make_shared<Quad>(60, 60, 0x00ff00);
    headless.app().stage().addChild(quad);
    headless.step();
    // Nothing has changed since the first step, so the capture below cannot rely on a redraw that
    // was already due.
    headless.step();
    // Drawn behind the application's back (as another window would), then captured.
    SDL_SetRenderDrawColor(headless.app().renderer(), 0, 0, 255, 255);
    SDL_RenderClear(headless.app().renderer());
    // Had the capture merely read back the target, the pixel would be the blue just painted; green
    // proves that the tree was drawn again.
    auto frame = headless.capture();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->rgbAt(30, 30), 0x00ff00u);
}

// ---- The frame loop: 30 frames per second of game time ----

// run() on a manual clock: the loop's sleeps move the clock. Each render hook may stand for a present that
// blocks on the display's refresh; it must not change when frames start.
class FrameLoopRefresh : public ::testing::TestWithParam<double> {};

// Runs sixty frames and records when they start. The Animation phase comes before Render, so the
// time is taken before the simulated present moves the clock.
TEST_P(FrameLoopRefresh, FramesStartEveryThirtiethOfASecondWhateverThePresentCosts) {
    const double presentMs = GetParam();
    test::HeadlessApp headless(40, 40);
    auto quad = std::make_shared<Quad>(10, 10);
    headless.app().stage().addChild(quad);
    std::vector<double> starts, dts;
    headless.app().addFrameHook(FramePhase::Animation, [&](double dt) {
        starts.push_back(Clock::current().runMs());
        dts.push_back(dt);
        // The stage draws only after a change, and without a draw the Render hook would not run
        // and the present would cost nothing.
        quad->setX(double(starts.size()));  // something to draw every frame
        if (starts.size() == 60) headless.app().exit();
    });
    headless.app().addFrameHook(FramePhase::Render, [&](double) { headless.clock().advance(presentMs); });

    EXPECT_EQ(headless.app().run(), 0);
    ASSERT_EQ(starts.size(), 60u);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Frame i is due at i * 33.33 ms. With a 16.67 ms present the loop has only about 16.67 ms
        // left to sleep; a loop that slept a full frame after presenting would drift to 50 ms a
        // frame.
        EXPECT_NEAR(starts[i], i * 1000.0 / 30.0, 1e-6) << "frame " << i;
        // The first frame starts the schedule and covers no time, so its dt is left out.
        if (i > 0) {
            EXPECT_NEAR(dts[i], 1.0 / 30.0, 1e-9) << "frame " << i;
        }
    }
    EXPECT_EQ(headless.app().drawnFrameCount(), 60);
}

// No vsync, a 60 Hz one and a 144 Hz one.
INSTANTIATE_TEST_SUITE_P(FrameLoop, FrameLoopRefresh, ::testing::Values(0.0, 1000.0 / 60.0, 1000.0 / 144.0));

TEST(FrameLoop, AFrameThatOverrunsIsFollowedAtOnceWithoutReplayingTheMissedFrames) {
    test::HeadlessApp headless(40, 40);
    std::vector<double> starts;
    headless.app().addFrameHook(FramePhase::EnterFrame, [&](double) {
        starts.push_back(Clock::current().runMs());
        // Frame 2 starts at 66.67 ms and now ends at 166.67, past the starts due at 100 and
        // 133.33.
        if (starts.size() == 3) headless.clock().advance(100);  // a slow frame: three slots long
        if (starts.size() == 6) headless.app().exit();
    });
    headless.app().run();
    const double frame = 1000.0 / 30.0;
    // The next frame starts at 166.67 ms without sleeping, and the following ones at 200 and
    // 233.33. The missed slots are dropped: replaying them would show several starts at 166.67.
    std::vector<double> expected{0, frame, 2 * frame, 2 * frame + 100, 3 * frame + 100, 4 * frame + 100};
    ASSERT_EQ(starts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(starts[i], expected[i], 1e-6) << "frame " << i;
}

// What the game computes per frame: a tween's value, the frames a repeating timer fires in, a per-frame
// hook's running total. Recorded once with the loop sleeping between frames (and drawing only on change),
// once stepped back to back with a draw forced every frame: the schedules must be the same.
struct Recording {
    // tweenX and elapsed gain one entry per frame, while timerFrames gets the frame number at each
    // tick.
    std::vector<double> tweenX;
    std::vector<long> timerFrames;
    std::vector<double> elapsed;
};

// Plays the same 45 frames either through run() or by hand, and returns what was computed.
// Everything is built in the same order in both modes, so differences can come only from how the
// frames are driven.
Recording record(bool sleeping) {
    test::HeadlessApp headless(40, 40);
    Application& app = headless.app();
    auto quad = std::make_shared<Quad>(10, 10);
    app.stage().addChild(quad);
    // The tween takes 30 frames to bring x to 90, so the recording covers its motion and 15 frames
    // of rest after it.
    Juggler::shared().tween(quad, 1.0)->animate(Property::of(quad, &Quad::x, &Quad::setX), 90);
    Recording r;
    // Three ticks 250 ms apart end at about 750 ms, well inside the 45 frames.
    auto timer = Timer::create(250, 3);
    timer->setOnTick([&](Timer&) { r.timerFrames.push_back(app.frameCount()); });
    timer->start();
    double total = 0;
    quad->addEventListener(Event::ENTER_FRAME, [&](Event& e) {
        total += e.as<EnterFrameEvent>()->passedTime();
        r.elapsed.push_back(total);
        r.tweenX.push_back(quad->x());
        // Only run() needs to be told to stop; the stepped mode is bounded by its own loop.
        if (sleeping && r.elapsed.size() == 45) app.exit();
    });
    if (sleeping) {
        app.run();
    } else {
        // run()'s first frame covers no time: it starts the schedule.
        for (int i = 0; i < 45; ++i) {
            headless.step(i == 0 ? 0.0 : 1.0 / 30.0);
            // Draws whether or not anything changed, so drawing is shown to have no influence on
            // the results.
            app.render();
        }
    }
    // The second recording uses the same shared juggler and must not inherit this tween.
    Juggler::shared().clear();
    return r;
}

TEST(FrameLoop, TweensTimersAndHooksComputeTheSameWhetherTheLoopSleepsOrNot) {
    Recording sleeping = record(true);
    Recording stepped = record(false);
    // The sizes are asserted first because the loop below indexes both vectors up to 44.
    ASSERT_EQ(sleeping.tweenX.size(), 45u);
    ASSERT_EQ(stepped.tweenX.size(), 45u);
    EXPECT_EQ(sleeping.timerFrames, stepped.timerFrames);
    EXPECT_EQ(stepped.timerFrames.size(), 3u);
    for (std::size_t i = 0; i < 45; ++i) {
        // The tolerance covers rounding, since the two modes add up time along different paths.
        EXPECT_NEAR(sleeping.tweenX[i], stepped.tweenX[i], 1e-6) << "frame " << i;
        EXPECT_NEAR(sleeping.elapsed[i], stepped.elapsed[i], 1e-9) << "frame " << i;
    }
    EXPECT_DOUBLE_EQ(stepped.tweenX.back(), 90);
}

// ---- Which renderer runs ----

struct RendererCase {
    std::string name;
    RendererPreference preference;
    bool headless;
    std::string driver;      // SDL's name for the GPU renderer it made
    std::string glRenderer;  // GL_RENDERER of it; empty for a non-GL one
    bool gpu;
};

class RendererChoiceTable : public ::testing::TestWithParam<RendererCase> {};

TEST_P(RendererChoiceTable, ChoosesTheGpuOnlyWhereItIsAcceleratedOrAskedFor) {
    const auto& c = GetParam();
    // The choice has two stages. If the preference and the headless flag settle it, beforeProbe
    // returns a choice and the renderer names are not consulted; an empty result means they are
    // needed, and afterProbe decides.
    auto early = RendererChoice::beforeProbe(c.preference, c.headless);
    RendererChoice choice = early ? *early : RendererChoice::afterProbe(c.preference, c.driver, c.glRenderer);
    EXPECT_EQ(choice.gpu, c.gpu);
    EXPECT_FALSE(choice.reason.empty());
}

// The driver name alone is not enough: "opengl" is accepted with the Intel name but refused with
// llvmpipe, which renders on the CPU. Asking for the GPU overrides that refusal, but headless
// overrides even the request.
INSTANTIATE_TEST_SUITE_P(
    RendererChoice, RendererChoiceTable,
    ::testing::Values(
        RendererCase{"Accelerated", RendererPreference::Auto, false, "opengl",
                     "Mesa Intel(R) UHD Graphics 620", true},
        RendererCase{"AcceleratedNonGl", RendererPreference::Auto, false, "direct3d11", "", true},
        RendererCase{"Llvmpipe", RendererPreference::Auto, false, "opengl",
                     "llvmpipe (LLVM 15.0.6, 256 bits)", false},
        RendererCase{"Softpipe", RendererPreference::Auto, false, "opengles2", "softpipe", false},
        RendererCase{"WindowsFallback", RendererPreference::Auto, false, "opengl",
                     "GDI Generic Software Rasterizer", false},
        RendererCase{"ForcedGpuOnLlvmpipe", RendererPreference::Gpu, false, "opengl", "llvmpipe", true},
        RendererCase{"ForcedSoftware", RendererPreference::Software, false, "opengl", "Radeon RX 6600",
                     false},
        RendererCase{"HeadlessEvenWhenGpuIsAsked", RendererPreference::Gpu, true, "", "", false}),
    [](const auto& info) { return info.param.name; });

// Matching is case-sensitive. An empty result keeps an unknown name apart from an explicit "auto",
// leaving the caller to decide what to do with it.
TEST(RendererChoice, PreferenceNamesAreExact) {
    EXPECT_EQ(RendererChoice::parsePreference("software"), RendererPreference::Software);
    EXPECT_EQ(RendererChoice::parsePreference("gpu"), RendererPreference::Gpu);
    EXPECT_EQ(RendererChoice::parsePreference("auto"), RendererPreference::Auto);
    EXPECT_EQ(RendererChoice::parsePreference("GPU"), std::nullopt);
    EXPECT_EQ(RendererChoice::parsePreference(""), std::nullopt);
}

TEST(RendererChoice, TheHeadlessApplicationSaysWhyItDrawsInSoftware) {
    test::HeadlessApp headless(20, 20);
    EXPECT_FALSE(headless.app().rendererChoice().gpu);
    // Only a fragment of the reason is searched for, so its wording can change around it.
    EXPECT_NE(headless.app().rendererChoice().reason.find("no display"), std::string::npos);
}

}  // namespace
}  // namespace rt
