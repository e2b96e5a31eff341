#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/display/Align.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

namespace bm {

// A label in one of the named text styles of GameConfig::fontInfos(). Its text field is laid out at full
// size and scaled by the resolution ratio, so the label fills the size it was given in its own units while
// the font is drawn at the style's size times the ratio. Alignment and wrapping are this label's own.
class UIText : public rt::Sprite {
  public:
    // Width and height are cut to whole numbers. An unknown style gets the text field's default format
    // (logged).
    UIText(double width, double height, std::string text, std::string_view styleName);

    const std::shared_ptr<rt::TextField>& textField() const { return _textField; }

    const std::string& text() const { return _textField->text(); }
    void setText(std::string value) { _textField->setText(std::move(value)); }

    void alignFormat(rt::HAlign horizontal = rt::HAlign::Center, rt::VAlign vertical = rt::VAlign::Center) {
        _textField->setAlignment(horizontal, vertical);
    }
    bool wordWrap() const { return _textField->wordWrap(); }
    void setWordWrap(bool value) { _textField->setWordWrap(value); }

    // Width of the box in the label's own units; setting it changes the box, not the text's size.
    double textWidth() const;
    void setTextWidth(double value);
    // Width of the drawn text, in the label's own units.
    double textBoundWidth() const;

    // The ratio labels are scaled by: the resolution ratio, or 1 (logged) when that is not in (0, 1].
    static double ratio();

  private:
    std::shared_ptr<rt::TextField> _textField;
};

}  // namespace bm
