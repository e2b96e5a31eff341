/*
 * Checks the loading screen without a visible window: frame calls reach a scene while it is on the
 * stage, progress becomes a clamped whole percentage, and the layout follows the screen globals.
 * The layout comes from GlobalState and not from the size of the app, so a test changes the
 * globals, directly or through a resize, and then calls updateSize before it looks at positions
 * again. The last test runs a whole startup first, because the background pictures exist only
 * after loading.
 */
#include "shell/LoadingScene.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/display/Stage.h"
#include "support/game/GlobalsGuard.h"
#include "support/game/StartupFixture.h"

namespace bm {
namespace {

class CountingScene : public BaseScene {
  public:
    std::vector<double> frames;

  protected:
    void updateFrame(double passedTime) override { frames.push_back(passedTime); }
};

TEST(BaseSceneFrames, TheHookRunsOnlyWhileDisplayedWithThePassedTime) {
    rt::test::HeadlessApp app(320, 240);
    auto scene = std::make_shared<CountingScene>();
    app.step(0.05);
    EXPECT_TRUE(scene->frames.empty());
    // The step before this one must leave no record: a scene that is merely alive gets no frames
    // until it hangs under the stage.
    app.app().stage().addChild(scene);
    app.step(0.05);
    app.step(0.02);
    ASSERT_EQ(scene->frames.size(), 2u);
    EXPECT_NEAR(scene->frames[0], 0.05, 1e-9);
    EXPECT_NEAR(scene->frames[1], 0.02, 1e-9);
    scene->removeFromParent();
    app.step(0.05);
    EXPECT_EQ(scene->frames.size(), 2u);
}

struct ProgressCase {
    double fraction;
    int done;
    int total;
    std::string text;
};

TEST(LoadingSceneProgress, WholePercentRoundedDownWithOptionalCount) {
    // The text is clamped at both ends, so 1.7 gives 100% and -0.2 gives 0%. A total of 0 leaves
    // the count out. In doubles 0.29 * 100 is 28.999999999999996, so plain truncation would show
    // 28%; rounding down has to tolerate that error and still keep 0.4999 at 49%.
    const ProgressCase cases[] = {
        {0, 0, 0, "0%"},           {0.4999, 0, 0, "49%"}, {0.5, 0, 0, "50%"}, {0.29, 0, 0, "29%"},
        {29.0 / 100, 0, 0, "29%"}, {0.999, 0, 0, "99%"},  {1, 0, 0, "100%"},  {0.5, 3, 7, "50% 3/7"},
        {1.7, 0, 0, "100%"},       {-0.2, 0, 0, "0%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadingScene::progressText(c.fraction, c.done, c.total), c.text) << c.fraction;
}

class LoadingSceneLayout : public ::testing::Test {
  protected:
    test::GlobalsGuard globals;  // first: every global fresh, and fresh again after the test
    void SetUp() override {
        GlobalState::screenWidth = 1920;
        GlobalState::screenHeight = 1080;
        GlobalState::isVertical = false;
        GlobalState::resolutionRatio = 1;
    }
};

TEST_F(LoadingSceneLayout, WithoutPicturesTheTextLineAloneIsLaidOut) {
    rt::test::HeadlessApp app(1280, 720);
    LoadingScene scene("Loading...");
    EXPECT_EQ(scene.progressLabel()->text(), "Loading...");
    EXPECT_EQ(scene.bgLayer()->numChildren(), 0);
    // Half of the 1920 in the globals, not of the app's 1280.
    EXPECT_DOUBLE_EQ(scene.progressLabel()->x(), 960);
    EXPECT_DOUBLE_EQ(scene.progressLabel()->y(), 1080 * 0.837);
    // The smaller ratio wins so that the text box fits both ways: here 0.9855 by width and about
    // 0.9624 by height, so height decides.
    EXPECT_DOUBLE_EQ(scene.progressLabel()->scaleX(), std::min(1920 * 0.1971 / 384, 1080 * 0.11852 / 133));

    GlobalState::screenWidth = 1080;
    GlobalState::screenHeight = 1920;
    GlobalState::isVertical = true;
    scene.updateSize();
    EXPECT_DOUBLE_EQ(scene.progressLabel()->y(), 1920 * 0.7);
    EXPECT_DOUBLE_EQ(scene.progressLabel()->scaleX(), std::min(1080 * 0.35 / 384, 1920 * 0.067 / 133));
    scene.updateProgress(0.37);
    EXPECT_EQ(scene.progressLabel()->text(), "37%");
}

TEST(LoadingSceneWithPictures, GainsThePictureOnAFrameAndSwapsItForPortrait) {
    test::Startup startup(1280, 720, test::generatedTreeParent());
    startup.entry.launch();
    ASSERT_TRUE(startup.runUntilLoaded());
    // Made before its pictures exist it would poll; here they exist, so it has one at once.
    auto scene = std::make_shared<LoadingScene>("Loading...");
    ASSERT_NE(scene->bgHorizontal(), nullptr);
    ASSERT_NE(scene->bgVertical(), nullptr);
    startup.director()->stageRoot()->addChild(scene);
    ASSERT_EQ(scene->bgLayer()->numChildren(), 1);
    EXPECT_EQ(scene->bgLayer()->getChildAt(0), scene->bgHorizontal());
    // It covers the screen.
    EXPECT_GE(scene->bgLayer()->width(), GlobalState::screenWidth - 1e-6);
    EXPECT_GE(scene->bgLayer()->height(), GlobalState::screenHeight - 1e-6);

    startup.app.resize(600, 1000);
    ASSERT_TRUE(GlobalState::isVertical);
    scene->updateSize();
    ASSERT_EQ(scene->bgLayer()->numChildren(), 1);
    EXPECT_EQ(scene->bgLayer()->getChildAt(0), scene->bgVertical());
    EXPECT_DOUBLE_EQ(scene->progressLabel()->y(), GlobalState::screenHeight * 0.7);
    scene->removeFromParent();
}

}  // namespace
}  // namespace bm
