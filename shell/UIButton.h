#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/display/Button.h"
#include "runtime/display/ColorMatrixFilter.h"
#include "shell/UIText.h"

namespace bm {

// A button of one texture that does not shrink while pressed but is drawn brighter (filterWhite), and may
// carry a caption in a text style. Taps reach listeners as the bubbling "triggered" event.
class UIButton : public rt::Button {
  public:
    explicit UIButton(std::shared_ptr<rt::Texture> texture);

    // Builds the shared brightening; until then a pressed button is drawn unfiltered.
    static void initilizeTextures();
    static const std::shared_ptr<const rt::ColorMatrixFilter>& filterWhite() { return _filterWhite; }

    const std::shared_ptr<rt::Sprite>& buttonContents() const { return contents(); }
    const std::shared_ptr<rt::Image>& buttonBody() const { return body(); }
    // Null until createText.
    const std::shared_ptr<UIText>& buttonText() const { return _buttonText; }

    // Replaces the caption: a label of body width x (0.9 - 2 |0.5 - xRatio|) by 0.9 x body height, centred
    // at (body width x xRatio, body height x yRatio) of the body, above the contents.
    void createText(std::string caption, std::string_view styleName, double xRatio, double yRatio);

    // Centres the pivots of the contents, the body and the button, so the button is placed by its centre;
    // a caption already made stays on the middle of the body.
    void alignAllToCenter();

  protected:
    void stateApplied(rt::ButtonState state) override;

  private:
    void placeText();

    static std::shared_ptr<const rt::ColorMatrixFilter> _filterWhite;
    std::shared_ptr<UIText> _buttonText;
    double _textRatioX = 0.5;
    double _textRatioY = 0.5;
};

}  // namespace bm
