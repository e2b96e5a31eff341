#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/core/Disposable.h"
#include "runtime/core/ListenerList.h"
#include "runtime/display/EventDispatcher.h"
#include "runtime/display/Rectangle.h"
#include "runtime/display/TextFieldFormat.h"

namespace rt {

class Application;

// A one-line text input drawn over the stage (after it, by a render hook) in a rectangle of stage pixels,
// standing in for a mobile platform's native input. A touch inside it takes the focus, a touch outside or
// Return or Escape gives it up; while focused it starts SDL text input (the soft keyboard on a phone, the
// input method on the desktop, whose candidate window is placed at the rectangle), shows a caret at the end
// of the text and takes typing, Backspace and Ctrl+V. The text is one line of at most maxLength code points,
// drawn with the format's font (vertically centred); a text wider than the rectangle shows its end.
//
// Events (plain Event, on this dispatcher): FOCUS_IN when it takes the focus, FOCUS_OUT when it gives it up,
// CHANGE after each edit by the user. setText() sends none. dispose() takes it off the display and ends its
// text input. Main thread only; lives on one Application.
class TextInput : public EventDispatcher, public Disposable {
  public:
    static constexpr std::string_view FOCUS_IN = "focusIn";
    static constexpr std::string_view FOCUS_OUT = "focusOut";
    static constexpr std::string_view CHANGE = "change";

    explicit TextInput(Application& app, Rectangle viewPort = {}, TextFieldFormat format = {});
    ~TextInput() override;

    const std::string& text() const { return _text; }
    void setText(std::string value);
    const Rectangle& viewPort() const { return _viewPort; }
    // Stage pixels; callers that follow a moving dialog set it every frame.
    void setViewPort(const Rectangle& value);
    const TextFieldFormat& format() const { return _format; }
    void setFormat(TextFieldFormat value);
    bool visible() const { return _visible; }
    // A hidden input gives up the focus and takes no touches.
    void setVisible(bool value);
    std::size_t maxLength() const { return _maxLength; }
    void setMaxLength(std::size_t value);

    bool focused() const { return _focused; }
    void setFocus(bool value);
    // Text the input method is composing, not yet part of the text.
    const std::string& composition() const { return _composition; }

  protected:
    void onDispose() override;

  private:
    bool handleSdlEvent(const SDL_Event& event);
    bool handleKey(const SDL_KeyboardEvent& key);
    void insert(std::string_view typed);
    void updateImeRect() const;
    void render() const;
    void changed() const;

    Application& _app;
    Rectangle _viewPort;
    TextFieldFormat _format;
    std::string _text;
    std::string _composition;
    std::size_t _maxLength = 256;
    bool _visible = true;
    bool _focused = false;
    ListenerId _sdlListener = 0;
    ListenerId _pointerListener = 0;
    ListenerId _renderHook = 0;
};

}  // namespace rt
