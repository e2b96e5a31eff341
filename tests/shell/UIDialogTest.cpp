/*
 * Checks a dialog made in each of three sizes: which background picture it takes, where that
 * picture, the title and the close button sit, and what remains after disposal. Expected numbers
 * come from the loaded pictures, so the layout is tested as fractions of their width and height
 * and not as fixed pixels. The tests on the first fixture reach the game through director() and
 * startup, while the last test starts its own game in a temporary directory to see how a dialog
 * copes without art. Objects are released or drawn by stepping the application, so checks on
 * either come after a step.
 */
#include "shell/UIDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Quad.h"
#include "shell/GameConfig.h"
#include "shell/LargeDialogBg.h"
#include "shell/MediumDialogBg.h"
#include "shell/SmallDialogBg.h"
#include "support/game/DialogStartup.h"
#include "support/runtime/LogCapture.h"
#include "support/runtime/TempDir.h"

namespace bm {
namespace {

using test::DialogSuite;

// Ties a size to the picture and the font style its background must use. Small and medium share a
// title style, and only large has another.
struct SizeCase {
    DialogSize size;
    std::string picture;
    std::string titleStyle;
};

const SizeCase sizeCases[] = {
    {DialogSize::Small, "bg-dialog-small", "dialog-title-1"},
    {DialogSize::Medium, "bg-dialog-medium", "dialog-title-1"},
    {DialogSize::Large, "bg-dialog-large", "dialog-title-2"},
};

// Gives null when the background is not a titled one, so the layout tests assert on the result
// before they use it.
std::shared_ptr<TitledDialogBg> titled(const UIDialog& dialog) {
    return std::dynamic_pointer_cast<TitledDialogBg>(dialog.bg());
}

// Two indices from the same parent are compared to show that one child is stacked above the other,
// because later children are drawn over earlier ones.
int indexIn(const rt::DisplayObjectContainer& parent, const std::shared_ptr<rt::DisplayObject>& child) {
    return parent.getChildIndex(*child);
}

class UIDialogTest : public DialogSuite {};

TEST_F(UIDialogTest, EachSizeHasItsPictureCentredAndTheCloseButtonAtItsUpperRight) {
    for (const auto& c : sizeCases) {
        SCOPED_TRACE(c.picture);
        auto dialog = std::make_shared<UIDialog>(c.size);
        auto bg = titled(*dialog);
        ASSERT_NE(bg, nullptr);
        ASSERT_NE(bg->bg(), nullptr);
        // Loads the picture by name on its own, so the size and texture compared below do not come
        // from the dialog under test.
        auto expected = director().newImage(c.picture);
        ASSERT_NE(expected, nullptr);
        const double w = expected->width();
        const double h = expected->height();
        EXPECT_EQ(bg->bg()->texture(), expected->texture());

        // The dialog's origin is the centre of its background.
        const rt::Rectangle bounds = dialog->bg()->getBounds(dialog.get());
        // Half the size lies on either side of the origin: a 400 x 300 picture would span -200 to
        // 200 across and -150 to 150 down.
        EXPECT_NEAR(bounds.x, -w / 2, 1e-6);
        EXPECT_NEAR(bounds.y, -h / 2, 1e-6);
        EXPECT_NEAR(bounds.width, w, 1e-6);
        EXPECT_NEAR(bounds.height, h, 1e-6);

        const auto& close = dialog->closeButton();
        ASSERT_NE(close, nullptr);
        // Centred 45 % of the width right of the centre and 45 % of the height above it.
        const rt::Rectangle closeBounds = close->getBounds(dialog.get());
        // With a 400 x 300 picture the button's centre would be at (180, -135). Negative y is
        // upwards, hence the sign in the next check.
        EXPECT_NEAR(closeBounds.x + closeBounds.width / 2, 0.45 * w, 1e-6);
        EXPECT_NEAR(closeBounds.y + closeBounds.height / 2, -0.45 * h, 1e-6);
        EXPECT_GT(indexIn(*dialog, close), indexIn(*dialog, dialog->bg()));
        EXPECT_EQ(close->buttonBody()->texture(),
                  director().getTextureFromTextureAtlas("huds", "button-close-dialog"));
    }
}

TEST_F(UIDialogTest, TheTitleIsABoxOfSixTenthsByATenthNearTheTopInTheStyleOfItsSize) {
    for (const auto& c : sizeCases) {
        SCOPED_TRACE(c.picture);
        auto dialog = std::make_shared<UIDialog>(c.size);
        auto bg = titled(*dialog);
        ASSERT_NE(bg, nullptr);
        const double w = bg->bg()->width();
        const double h = bg->bg()->height();
        const auto& title = bg->titleLabel();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(bg->titleStyle(), c.titleStyle);
        // at() throws for a style that is not in the table, so a misspelt name in sizeCases fails
        // here and does not compare against an empty style.
        const auto& style = GameConfig::fontInfos().at(c.titleStyle);
        EXPECT_EQ(title->textField()->format().font, style.font);
        EXPECT_EQ(title->textField()->format().color, style.colour);

        // Labels cut their size to whole units.
        EXPECT_NEAR(title->textWidth(), std::trunc(0.6 * w), 1);
        // The box height is in the text field's own units, so it is multiplied by the field's
        // scale before it is compared with the picture's height.
        EXPECT_NEAR(title->textField()->boxHeight() * title->textField()->scaleY(), std::trunc(0.1 * h), 1);
        const rt::Rectangle box = title->getBounds(bg.get());
        EXPECT_NEAR(box.x + box.width / 2, 0, 1e-6);
        EXPECT_NEAR(box.y + box.height / 2, -0.45 * h, 1e-6);
        EXPECT_GT(indexIn(*bg, title), indexIn(*bg, bg->bg()));
        EXPECT_EQ(title->text(), "");

        bg->setTitleText("Messages");
        EXPECT_EQ(title->text(), "Messages");
        bg->setTitleOffsetX(0.25);
        // The offset is a fraction of the picture's width: 0.25 on a 400-wide picture moves the
        // title to x = 100. Setting 0 afterwards must bring it back to the centre, which shows
        // that offsets replace each other and do not add up.
        EXPECT_NEAR(title->x(), 0.25 * w, 1e-6);
        bg->setTitleOffsetX(0);
        EXPECT_NEAR(title->x(), 0, 1e-6);
    }
}

TEST_F(UIDialogTest, ASizeCodeOutsideTheThreeGetsTheSmallBackgroundWithAnError) {
    // Capturing starts before the dialog is made, because the error is expected while it is being
    // built.
    test::LogCapture log;
    auto dialog = std::make_shared<UIDialog>(static_cast<DialogSize>(4));
    EXPECT_NE(std::dynamic_pointer_cast<SmallDialogBg>(dialog->bg()), nullptr);
    EXPECT_TRUE(log.contains("size code 4"));
}

TEST_F(UIDialogTest, DisposeFreesTheBackgroundTitleAndCloseButton) {
    // Weak pointers watch the objects without keeping them alive. A shared pointer here would make
    // the expiry checks below fail.
    std::weak_ptr<UIDialog> dialog;
    std::weak_ptr<rt::DisplayObject> bg, picture, title, close;
    {
        auto made = std::make_shared<UIDialog>(DialogSize::Large);
        // On the stage the dialog has a parent, so dispose() has something to detach it from.
        director().stageRoot()->addChild(made);
        dialog = made;
        bg = made->bg();
        picture = titled(*made)->bg();
        title = titled(*made)->titleLabel();
        close = made->closeButton();
        made->dispose();
        made->dispose();  // again: nothing happens
        EXPECT_FALSE(made->hasParent());
        EXPECT_EQ(made->numChildren(), 0);
    }
    // The last local reference ended with the block above. A frame runs before the check, so that
    // references held only until the next step are gone as well.
    startup->app.step();
    for (const auto* weak : {&bg, &picture, &title, &close})
        EXPECT_TRUE(weak->expired());
    EXPECT_TRUE(dialog.expired());
}

// Over the start picture dimmed as the director dims a scene, each background with a title, scaled as
// the director scales a dialog. BM_DIALOG_SHOTS_DIR, when set, also keeps the pictures there.
TEST_F(UIDialogTest, TheBackgroundsDrawAboveTheDimmedScene) {
    test::TempDir dir;
    const char* keep = std::getenv("BM_DIALOG_SHOTS_DIR");
    const double W = GlobalState::screenWidth;
    const double H = GlobalState::screenHeight;
    auto scene = director().newImage("bg-start-h");
    ASSERT_NE(scene, nullptr);
    scene->setWidth(W);
    scene->setHeight(H);
    auto cover = std::make_shared<rt::Quad>(W, H, GameConfig::alphaColour);
    // At 0.82 the cover leaves 18 % of the scene's own colour showing through.
    cover->setAlpha(0.82);
    const std::pair<DialogSize, const char*> shots[] = {
        {DialogSize::Small, "small"}, {DialogSize::Medium, "medium"}, {DialogSize::Large, "large"}};
    for (const auto& [size, name] : shots) {
        SCOPED_TRACE(name);
        auto dialog = std::make_shared<UIDialog>(size);
        dialog->bg()->setTitleText(std::string("Dialog ") + name);
        // The smaller ratio wins, so the dialog fits in both directions. On a 1000 x 800 screen
        // with a size ratio of 0.8, a 400 x 400 background allows 2 across and 1.6 down, and 1.6
        // is used.
        const double scale = std::min(W * GameConfig::dialogSizeRatio / dialog->bg()->width(),
                                      H * GameConfig::dialogSizeRatio / dialog->bg()->height());
        dialog->setScale(scale);
        dialog->setX(W / 2);
        dialog->setY(H / 2);
        auto root = director().stageRoot();
        // Added from back to front: scene, cover, dialog. Another order would hide the dialog or
        // leave the scene undimmed.
        root->addChild(scene);
        root->addChild(cover);
        root->addChild(dialog);
        startup->app.step();
        auto pixels = startup->app.capture();
        ASSERT_TRUE(pixels.has_value());
        const auto path = dir.path() / (std::string("dialogs-") + name + ".png");
        EXPECT_TRUE(startup->app.saveScreenshot(path));
        // The temporary directory's picture is the one tested; this further copy takes the same
        // file name.
        if (keep) startup->app.saveScreenshot(std::filesystem::path(keep) / path.filename());
        EXPECT_TRUE(std::filesystem::exists(path));

        // The corner shows the dimmed scene; the dialog's centre is not the cover colour.
        const auto corner = pixels->rgbAt(2, 2);
        const auto centre = pixels->rgbAt(pixels->width / 2, pixels->height / 2);
        EXPECT_NE(corner, centre);
        // The dialog is new in each round and is disposed, while the scene and the cover are used
        // again and are only detached.
        dialog->dispose();
        scene->removeFromParent();
        cover->removeFromParent();
    }
}

// An empty fixture, so that the test can start the game itself with a directory of its own.
class UIDialogWithoutArt : public ::testing::Test {};

TEST_F(UIDialogWithoutArt, MissingPicturesAreLoggedAndLeaveAnEmptyDialog) {
    test::TempDir dir;
    test::Startup startup(1280, 720, dir.path());
    startup.entry.launch();
    ASSERT_TRUE(startup.runUntilLoaded());
    // Opened only after loading has finished, so the messages found below come from the dialog and
    // not from the start-up.
    test::LogCapture log;
    auto dialog = std::make_shared<UIDialog>(DialogSize::Medium);
    EXPECT_EQ(dialog->bg()->width(), 0);
    EXPECT_EQ(dialog->bg()->height(), 0);
    EXPECT_EQ(titled(*dialog)->bg(), nullptr);
    EXPECT_EQ(dialog->closeButton(), nullptr);
    EXPECT_TRUE(log.contains("bg-dialog-medium"));
    EXPECT_TRUE(log.contains("button-close-dialog"));
    // Title calls must still work with no picture to measure, and the text must be kept.
    dialog->bg()->setTitleOffsetX(0.5);
    dialog->bg()->setTitleText("Success!");
    EXPECT_EQ(titled(*dialog)->titleLabel()->text(), "Success!");
}

}  // namespace
}  // namespace bm
