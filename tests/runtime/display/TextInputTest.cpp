/*
 * Drives a text input inside a headless application with synthetic SDL events, then checks its
 * text, its focus, the events it sends and the pixels it draws. The fixture places one input at x
 * 100 to 400 and y 50 to 90 and logs each focus or change event with the text held at that moment.
 * The helpers for typing, keys and taps finish by stepping the application, so an expectation
 * after one sees the handled result. The font registry is shared between tests, which is why it is
 * reset both before and after each of them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "OutlineFontFiles.h"
#include "runtime/display/FontRegistry.h"
#include "runtime/display/TextInput.h"
#include "support/runtime/HeadlessApp.h"
#include "support/runtime/TempDir.h"

namespace rt {
namespace {

class TextInputTest : public ::testing::Test {
  protected:
    // The order matters: the registry is emptied, the font file is put in the directory, the
    // registry is pointed there, and only then is an input made that asks for the font by name.
    void SetUp() override {
        FontRegistry::shared().resetForTests();
        test::provideUbuntuLight(fonts.path());
        FontRegistry::shared().setOutlineFontDirectory(fonts.path());
        input = std::make_unique<TextInput>(h.app(), Rectangle{100, 50, 300, 40},
                                            TextFieldFormat{"Ubuntu Light", 24, 0xffffff, HAlign::Center});
        // The text is read while the event is being sent, so an entry such as "change:Zo" also
        // proves that the new text was in place before listeners ran.
        for (auto type : {TextInput::FOCUS_IN, TextInput::FOCUS_OUT, TextInput::CHANGE})
            input->addEventListener(type,
                                    [this](Event& e) { events.push_back(e.type() + ":" + input->text()); });
    }
    void TearDown() override { FontRegistry::shared().resetForTests(); }

    // The event is zeroed and at most one byte less than its buffer is copied, so the text stays
    // terminated; a longer string would be cut, possibly inside a character.
    void type(const std::string& text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(h.app().window());
        std::strncpy(e.text.text, text.c_str(), sizeof(e.text.text) - 1);
        SDL_PushEvent(&e);
        h.step();
    }
    void key(SDL_Keycode sym) {
        h.pressKey(sym);
        h.step();
    }
    // Both phases are issued before the single step, so press and release fall into the same
    // frame.
    void tap(float x, float y) {
        h.pointer(0, PointerPhase::Began, x, y);
        h.pointer(0, PointerPhase::Ended, x, y);
        h.step();
    }
    // Counts pixels that are not pure black, with x1 and y1 excluded. This works as an ink count
    // because the empty stage is captured as black.
    int inkedPixels(int x0, int y0, int x1, int y1) {
        auto pixels = h.capture();
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pixels->rgbAt(x, y) != 0) ++count;
        return count;
    }

    // Members are destroyed in reverse order, so the input goes first, while the application it
    // was built with still exists.
    test::HeadlessApp h{640, 360};
    bm::test::TempDir fonts;
    std::unique_ptr<TextInput> input;
    std::vector<std::string> events;
};

TEST_F(TextInputTest, ATapInsideFocusesAndTypingChangesTheText) {
    type("ignored");  // not focused yet
    EXPECT_EQ(input->text(), "");
    tap(150, 70);
    EXPECT_TRUE(input->focused());
    EXPECT_TRUE(SDL_IsTextInputActive());
    type("Zo\xC3\xAB");
    type(" B");
    key(SDLK_BACKSPACE);
    key(SDLK_BACKSPACE);
    key(SDLK_BACKSPACE);  // the two-byte e with diaeresis goes whole
    EXPECT_EQ(input->text(), "Zo");
    tap(10, 10);  // outside
    EXPECT_FALSE(input->focused());
    EXPECT_FALSE(SDL_IsTextInputActive());
    // The text typed before focus left no entry. Each backspace has its own change: "Zo\xC3\xAB B"
    // loses the B, then the space, then both bytes of the last letter together.
    EXPECT_EQ(events, (std::vector<std::string>{"focusIn:", "change:Zo\xC3\xAB", "change:Zo\xC3\xAB B",
                                                "change:Zo\xC3\xAB ", "change:Zo\xC3\xAB", "change:Zo",
                                                "focusOut:Zo"}));
}

TEST_F(TextInputTest, SetTextSendsNoChangeAndKeepsOneBoundedLine) {
    input->setMaxLength(5);
    input->setText("Search\nfriend");
    EXPECT_EQ(input->text(), "Searc");
    tap(150, 70);
    type("xyz");  // full already
    EXPECT_EQ(input->text(), "Searc");
    input->setText("ab");
    type("cdefg");
    EXPECT_EQ(input->text(), "abcde");
    // Neither setText call is logged, nor is "xyz", which found no room. After "ab" there is room
    // for three more of "cdefg", so "cde" goes in with one change.
    EXPECT_EQ(events, (std::vector<std::string>{"focusIn:Searc", "change:abcde"}));
}

TEST_F(TextInputTest, ReturnAndEscapeEndTypingWithoutLeavingTheGame) {
    tap(150, 70);
    key(SDLK_ESCAPE);
    EXPECT_FALSE(input->focused());
    EXPECT_FALSE(h.app().exitRequested());  // the key was the input's
    tap(150, 70);
    key(SDLK_RETURN);
    EXPECT_FALSE(input->focused());
    // This last press also shows that the headless application does react to Escape, so the
    // earlier expectation of no exit request means something.
    key(SDLK_ESCAPE);  // not focused: the application's back key again
    EXPECT_TRUE(h.app().exitRequested());
}

TEST_F(TextInputTest, DrawsOverTheStageInsideItsRectangle) {
    // An input without text leaves the stage black, which gives the pixel counts below a clean
    // baseline.
    h.step();
    EXPECT_EQ(inkedPixels(0, 0, 640, 360), 0);
    input->setText("Search friend");
    h.step();
    int inside = inkedPixels(100, 50, 400, 90);
    EXPECT_GT(inside, 100);
    // Equal counts for the whole stage and the rectangle mean that no ink lies outside it.
    EXPECT_EQ(inkedPixels(0, 0, 640, 360), inside);
    // It follows its rectangle.
    input->setViewPort({100, 200, 300, 40});
    h.step();
    EXPECT_EQ(inkedPixels(100, 50, 400, 90), 0);
    EXPECT_GT(inkedPixels(100, 200, 400, 240), 100);
}

TEST_F(TextInputTest, ALongTextShowsItsEndClippedToTheRectangle) {
    input->setViewPort({100, 50, 80, 40});
    input->setText("a very long name typed into a narrow field");
    h.step();
    // The text is far wider than the 80 units given, so ink must appear in x 100 to 180, while the
    // columns on both sides stay black over the full height.
    EXPECT_GT(inkedPixels(100, 50, 180, 90), 50);
    EXPECT_EQ(inkedPixels(0, 0, 100, 360), 0);
    EXPECT_EQ(inkedPixels(180, 0, 640, 360), 0);
}

TEST_F(TextInputTest, DisposedItIsGoneFromTheDisplayAndTakesNoTyping) {
    input->setText("friend");
    tap(150, 70);
    ASSERT_TRUE(input->focused());
    // Text input stops at once, without a step. The fixture's pointer keeps the object alive, so
    // its text and focus can still be read afterwards.
    input->dispose();
    EXPECT_FALSE(SDL_IsTextInputActive());
    h.step();
    EXPECT_EQ(inkedPixels(0, 0, 640, 360), 0);
    type("more");
    tap(150, 70);
    EXPECT_EQ(input->text(), "friend");
    EXPECT_FALSE(input->focused());
    // Disposing a focused input sends no focusOut, and the later typing and tap add nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"focusIn:friend"}));
}

TEST_F(TextInputTest, AHiddenInputTakesNoTouches) {
    input->setVisible(false);
    tap(150, 70);
    EXPECT_FALSE(input->focused());
    input->setVisible(true);
    tap(150, 70);
    EXPECT_TRUE(input->focused());
    // Hiding drops the focus immediately; no step is needed before the check.
    input->setVisible(false);
    EXPECT_FALSE(input->focused());
}

}  // namespace
}  // namespace rt
