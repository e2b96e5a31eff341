#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/display/Image.h"
#include "shell/UIDialogBg.h"
#include "shell/UIText.h"

namespace bm {

// A background picture with a title line near its top edge; the three sizes differ only in picture and
// title style. The picture is centred on the origin.
class TitledDialogBg : public UIDialogBg {
  public:
    static constexpr double titleLabelOffsetY = -0.45;
    static constexpr double titleWidthShare = 0.6;
    static constexpr double titleHeightShare = 0.1;

    void setTitleText(std::string text) override;
    void setTitleOffsetX(double ratio) override;

    // Null when the picture is not loaded (logged); the background is then empty.
    const std::shared_ptr<rt::Image>& bg() const { return _bg; }
    const std::shared_ptr<UIText>& titleLabel() const { return _titleLabel; }
    const std::string& titleStyle() const { return _titleStyle; }

  protected:
    TitledDialogBg(const std::string& pictureName, std::string_view titleStyle);

  private:
    double pictureWidth() const { return _bg ? _bg->width() : 0; }

    std::shared_ptr<rt::Image> _bg;
    std::shared_ptr<UIText> _titleLabel;
    std::string _titleStyle;
};

}  // namespace bm
