/*
 * Keeps a single line of editable text and paints it through its own render hook. Three
 * registrations on the application drive it: pointer presses move the focus, SDL events edit the
 * text while focused, and the hook draws each frame. Typed and pasted text both pass through
 * insert(), which filters, limits and announces it. Changes to what is shown go through changed(),
 * which marks the stage dirty.
 */
#include "runtime/display/TextInput.h"

#include <algorithm>
#include <cmath>

#include "runtime/app/Application.h"
#include "runtime/core/Log.h"
#include "runtime/display/FontRegistry.h"
#include "runtime/display/MaskRegion.h"
#include "runtime/display/Renderer.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextLayout.h"
#include "runtime/display/Utf8.h"

namespace rt {

namespace {

// One line of printable text: control characters and line breaks are dropped.
std::u32string printable(std::string_view text) {
    // Filtering works on code points, not bytes: values 0x80 to 0x9F are control characters as
    // code points but ordinary continuation bytes inside UTF-8. "a\tb\n" becomes "ab".
    std::u32string codes = decodeUtf8(text);
    std::erase_if(codes, [](char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); });
    return codes;
}

}  // namespace

TextInput::TextInput(Application& app, Rectangle viewPort, TextFieldFormat format)
    : _app(app), _viewPort(viewPort), _format(std::move(format)) {
    // The three callbacks capture this, so onDispose() has to remove them before the object goes.
    _sdlListener = _app.addSdlEventListener([this](const SDL_Event& e) { return handleSdlEvent(e); });
    _pointerListener = _app.addPointerListener([this](const PointerEvent& e) {
        if (e.phase != PointerPhase::Began) return;
        setFocus(_visible && _viewPort.contains({e.x, e.y}));
    });
    _renderHook = _app.addFrameHook(FramePhase::Render, [this](double) { render(); });
    changed();
}

// Drawn by a render hook, outside the display tree: the stage must be told to draw again.
void TextInput::changed() const {
    if (Application::instance() == &_app) _app.stage().setDirty();
}

void TextInput::setFormat(TextFieldFormat value) {
    _format = std::move(value);
    changed();
}

// Disposing has to happen here: once this destructor has finished, a virtual call from a base no
// longer reaches this class's onDispose().
TextInput::~TextInput() {
    dispose();
}

void TextInput::onDispose() {
    // The focus is dropped directly instead of through setFocus(), so listeners get no FOCUS_OUT
    // on disposal.
    if (_focused) {
        _focused = false;
        SDL_StopTextInput();
    }
    // The application may already be gone (it clears its listeners then).
    if (Application::instance() == &_app) {
        changed();
        _app.remove(_sdlListener);
        _app.remove(_pointerListener);
        _app.remove(_renderHook);
    }
    removeEventListeners();
}

void TextInput::setText(std::string value) {
    std::u32string codes = printable(value);
    // Cutting code points before encoding never splits a UTF-8 sequence. The size test matters,
    // since resize() on a shorter string would pad it with zero characters.
    if (codes.size() > _maxLength) codes.resize(_maxLength);
    _text.clear();
    for (char32_t c : codes)
        appendUtf8(_text, c);
    changed();
}

void TextInput::setViewPort(const Rectangle& value) {
    if (value == _viewPort) return;
    _viewPort = value;
    changed();
    if (_focused) updateImeRect();
}

void TextInput::setVisible(bool value) {
    _visible = value;
    changed();
    if (!value) setFocus(false);
}

void TextInput::setMaxLength(std::size_t value) {
    _maxLength = value;
    // Runs the present text through the limit again, so lowering it to 3 turns "héllo" into "hél"
    // at once, without a CHANGE event.
    setText(_text);
}

void TextInput::setFocus(bool value) {
    // Only taking the focus needs visibility; giving it up must work when hidden, because
    // setVisible(false) clears the flag first.
    if (isDisposed() || value == _focused || (value && !_visible)) return;
    // Set before the event goes out, so a listener sees the new state, and asking for the same
    // state again from inside it returns at once.
    _focused = value;
    // Text still being composed is discarded, not committed, on either change of focus.
    _composition.clear();
    changed();
    if (value) {
        SDL_StartTextInput();
        updateImeRect();
        dispatchEventWith(FOCUS_IN);
    } else {
        SDL_StopTextInput();
        dispatchEventWith(FOCUS_OUT);
    }
}

void TextInput::updateImeRect() const {
    // Stage pixels to window coordinates (they differ on high-density screens).
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(_app.window(), &windowWidth, &windowHeight);
    // For a window 800 wide showing a stage of 1600 pixels the factor is 0.5, so a viewport x of
    // 100 becomes 50. An empty stage falls back to 1 to avoid dividing by zero.
    double sx = _app.stageWidth() > 0 ? double(windowWidth) / _app.stageWidth() : 1;
    double sy = _app.stageHeight() > 0 ? double(windowHeight) / _app.stageHeight() : 1;
    SDL_Rect rect{int(std::lround(_viewPort.x * sx)), int(std::lround(_viewPort.y * sy)),
                  int(std::lround(_viewPort.width * sx)), int(std::lround(_viewPort.height * sy))};
    SDL_SetTextInputRect(&rect);
}

bool TextInput::handleSdlEvent(const SDL_Event& event) {
    if (!_focused) return false;
    switch (event.type) {
        case SDL_TEXTINPUT:
            // The committed text replaces the composition; render() joins the two strings, so
            // leaving it would show the text twice.
            _composition.clear();
            insert(event.text.text);
            return true;
        case SDL_TEXTEDITING:
            _composition = event.edit.text;
            changed();
            return true;
        case SDL_KEYDOWN:
            return handleKey(event.key);
        default:
            return false;
    }
}

bool TextInput::handleKey(const SDL_KeyboardEvent& key) {
    SDL_Keycode sym = key.keysym.sym;
    // The GUI modifier is the Command key on a Mac, so both usual paste shortcuts work.
    bool control = (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    if (sym == SDLK_BACKSPACE) {
        // While the input method composes, Backspace is its own.
        if (!_composition.empty() || _text.empty()) return true;
        _text = dropLastCodePoint(_text);
        changed();
        dispatchEventWith(CHANGE);
        return true;
    }
    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
        // Done typing: the keyboard goes, as on a phone; the key does nothing else.
        setFocus(false);
        return true;
    }
    if (control && sym == SDLK_v) {
        if (char* clip = SDL_GetClipboardText()) {
            // SDL hands over memory that must be released with SDL_free(), hence the copy first.
            std::string pasted(clip);
            SDL_free(clip);
            // Only the first line is pasted: "ab\ncd" inserts "ab". With no line break the search
            // gives npos and substr() takes everything.
            insert(pasted.substr(0, pasted.find_first_of("\r\n")));
        }
        return true;
    }
    return false;
}

void TextInput::insert(std::string_view typed) {
    std::size_t length = decodeUtf8(_text).size();
    std::u32string codes = printable(typed);
    // With a limit of 5 and 3 code points present, typing 4 keeps 2. The comparison guards the
    // unsigned subtraction from wrapping when the text is already at the limit.
    if (length + codes.size() > _maxLength) codes.resize(_maxLength > length ? _maxLength - length : 0);
    // Nothing left after filtering or cutting means no edit, so no CHANGE is sent.
    if (codes.empty()) return;
    for (char32_t c : codes)
        appendUtf8(_text, c);
    changed();
    dispatchEventWith(CHANGE);
}

void TextInput::render() const {
    if (!_visible || _viewPort.isEmpty()) return;
    SDL_Renderer* sdl = _app.renderer();
    auto font = FontRegistry::shared().fontFor(_format.font, _format.size);
    if (!sdl || !font) return;

    std::string shown = _text + _composition;
    double advance = TextLayout::advanceWidth(shown, *font, _format.size);
    double caretWidth = _focused ? std::max(1.0, std::round(_format.size * 0.06)) : 0;
    double room = _viewPort.width - caretWidth;
    static constexpr double fractions[] = {0.0, 0.5, 1.0};
    // Caret space is set aside first. In a width of 100 with a caret of 1, room is 99: centred
    // text 40 wide starts at 29.5, while text 150 wide starts at -51, ending at 99 where the caret
    // stands.
    double offset = advance <= room ? (room - advance) * fractions[static_cast<int>(_format.hAlign)]
                                    : room - advance;  // too long: show the end, where typing happens

    // The box is made from the text's own width plus 1 of slack, because without word wrap a
    // character crossing the edge would be cut. Horizontal placement is done by offset, hence
    // Left; kerning must match the default used by advanceWidth().
    TextLayoutBox box{advance + 1, _viewPort.height, _format.size, HAlign::Left, _format.vAlign, false, true};
    TextLayoutResult laidOut = TextLayout::layout(shown, *font, box);

    Renderer renderer(sdl);
    renderer.beginFrame();
    // Clips to the viewport, as text that is too long starts left of it.
    MaskRegion clip;
    clip.addShape({{_viewPort.x, _viewPort.y},
                   {_viewPort.right(), _viewPort.y},
                   {_viewPort.right(), _viewPort.bottom()},
                   {_viewPort.x, _viewPort.bottom()}});
    renderer.pushMask(std::move(clip));
    RenderState state;
    state.matrix.tx = _viewPort.x + offset;
    state.matrix.ty = _viewPort.y;
    for (const PlacedGlyph& g : laidOut.glyphs)
        if (auto texture = font->glyphTexture(g.codePoint, sdl))
            renderer.drawTextureQuad(*texture, texture->contentRect(), g.textureQuad(*font, laidOut.scale),
                                     _format.color, state);
    if (_focused) {
        // The caret is centred whatever the vertical alignment: size 20 in a height of 30 gives a
        // bar 22 tall, starting at 4.
        double height = _format.size * 1.1;
        renderer.drawColorQuad({advance, (_viewPort.height - height) / 2, caretWidth, height}, _format.color,
                               state);
    }
    // Flushed before the mask is popped, so anything still queued is drawn under it.
    renderer.flush();
    renderer.popMask();
}

}  // namespace rt
