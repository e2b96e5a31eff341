/*
 * Builds a label around a child text field whose box is enlarged by the resolution ratio and whose
 * scale is that same ratio, so the two cancel out. The constructor reads the ratio once and stores
 * it as the field's scale. The width methods convert with that stored scale, so a later change of
 * the global ratio does not disturb existing labels.
 */
#include "shell/UIText.h"

#include <cmath>

#include "runtime/core/Log.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"

namespace bm {

namespace {

rt::TextFieldFormat formatOf(std::string_view styleName) {
    const auto& styles = GameConfig::fontInfos();
    auto it = styles.find(styleName);
    if (it == styles.end()) {
        rt::log().error("UIText: no text style \"{}\"; the default format is used", styleName);
        return {};
    }
    const TextFormat& style = it->second;
    return {style.font, static_cast<double>(style.size), style.colour,
            style.align == TextAlign::LEFT ? rt::HAlign::Left : rt::HAlign::Center, rt::VAlign::Center};
}

// The whole part, forgiving the rounding of a share (200 x (0.9 - 2 x 0.3) is 59.99...).
double wholePart(double value) {
    // 59.9999999999 becomes 60, while 59.9 still gives 59.
    return std::trunc(value + (value < 0 ? -1e-9 : 1e-9));
}

}  // namespace

double UIText::ratio() {
    double r = GlobalState::resolutionRatio;
    // Zero must not pass, because the constructor divides by the result.
    if (std::isfinite(r) && r > 0 && r <= 1) return r;
    rt::log().error("UIText: resolution ratio {} is not in (0, 1]; labels use 1", r);
    return 1;
}

UIText::UIText(double width, double height, std::string text, std::string_view styleName) {
    const double r = ratio();
    // Both cuts: the given size first, then the field's full-size box.
    double boxWidth = wholePart(wholePart(width) / r);
    // A height of 50.7 at ratio 0.3 is cut to 50, then to 166, and shows 49.8 units high.
    double boxHeight = wholePart(wholePart(height) / r);
    // The negated test also catches NaN, which fails both comparisons; only the bad side becomes
    // 0.
    if (!(boxWidth >= 0 && boxHeight >= 0)) {
        rt::log().error("UIText: size {} x {} is not a size; the label is empty", width, height);
        boxWidth = boxWidth >= 0 ? boxWidth : 0;
        boxHeight = boxHeight >= 0 ? boxHeight : 0;
    }
    _textField = std::make_shared<rt::TextField>(boxWidth, boxHeight, std::move(text), formatOf(styleName));
    _textField->setScale(r);
    addChild(_textField);
}

double UIText::textWidth() const {
    return _textField->boxWidth() * _textField->scaleX();
}

void UIText::setTextWidth(double value) {
    // Dividing undoes the scale: 60 units at scale 0.5 need a box of 120.
    _textField->setBoxSize(value / _textField->scaleX(), _textField->boxHeight());
}

double UIText::textBoundWidth() const {
    return _textField->textBounds().width * _textField->scaleX();
}

}  // namespace bm
