/*
 * Centres a background picture on the origin and lays a title over it, sized and placed as shares
 * of the picture.
 */
#include "shell/TitledDialogBg.h"

#include "runtime/core/Log.h"
#include "shell/GameAssets.h"

namespace bm {

TitledDialogBg::TitledDialogBg(const std::string& pictureName, std::string_view titleStyle)
    : _titleStyle(titleStyle) {
    _bg = GameAssets::shared().newImage(pictureName);
    double width = 0;
    double height = 0;
    if (_bg) {
        _bg->alignPivot();
        addChild(_bg);
        width = _bg->width();
        height = _bg->height();
    } else {
        rt::log().error("Dialog background \"{}\" is not loaded; the dialog has no background", pictureName);
    }
    // Without a picture both measures are 0, so the label still exists for the setters but has no
    // area.
    _titleLabel =
        std::make_shared<UIText>(width * titleWidthShare, height * titleHeightShare, "", titleStyle);
    _titleLabel->alignPivot();
    // A picture 400 high puts the title's centre at -180, 20 below the top edge at -200.
    _titleLabel->setY(height * titleLabelOffsetY);
    addChild(_titleLabel);
}

void TitledDialogBg::setTitleText(std::string text) {
    _titleLabel->setText(std::move(text));
}

void TitledDialogBg::setTitleOffsetX(double ratio) {
    _titleLabel->setX(ratio * pictureWidth());
}

}  // namespace bm
