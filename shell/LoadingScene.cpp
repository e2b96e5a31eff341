/*
 * Shows loading progress as one text line over a picture that covers the screen. The pictures may
 * not be loaded when the scene is built, so each frame asks again for whichever is missing, and an
 * arrival runs the layout again. The layout picks the picture by orientation, but shows none until
 * both are there.
 */
#include "shell/LoadingScene.h"

#include <algorithm>
#include <cmath>

#include "shell/GameAssets.h"
#include "shell/GlobalState.h"

namespace bm {

LoadingScene::LoadingScene(std::string text) {
    // Added before the label, so the text is drawn over the picture.
    addChild(_bgLayer);
    _progressLabel = std::make_shared<UIText>(GlobalState::screenWidth, 200, std::move(text), "loading");
    _progressLabel->alignPivot();
    addChild(_progressLabel);
    fetchPictures();
    updateSize();
}

bool LoadingScene::fetchPictures() {
    const GameAssets& assets = GameAssets::shared();
    bool arrived = false;
    for (auto [image, name] :
         {std::pair{&_bgHorizontal, &_bgHorizontalName}, {&_bgVertical, &_bgVerticalName}}) {
        // A picture already held is kept, so repeated calls look up only what is still missing.
        if (*image) continue;
        *image = assets.newImage(*name);
        if (*image) {
            (*image)->alignPivot();
            arrived = true;
        }
    }
    return arrived;
}

void LoadingScene::updateFrame(double) {
    if ((!_bgHorizontal || !_bgVertical) && fetchPictures()) updateSize();
}

void LoadingScene::updateSize() {
    const double w = GlobalState::screenWidth;
    const double h = GlobalState::screenHeight;
    const bool portrait = GlobalState::isVertical;
    if (_bgHorizontal && _bgVertical) {
        _bgLayer->removeChildren();
        // Back to scale 1 before measuring, or the factor of an earlier layout would distort the
        // new one.
        _bgLayer->setScale(1);
        _bgLayer->setX(w / 2);
        _bgLayer->setY(h / 2);
        _bgLayer->addChild(portrait ? _bgVertical : _bgHorizontal);
        const double lw = _bgLayer->width();
        const double lh = _bgLayer->height();
        // The larger ratio fills the screen and lets the rest overhang: a 1000 x 500 picture on an
        // 800 x 600 screen gets max(0.8, 1.2) = 1.2 and becomes 1200 x 600.
        if (lw > 0 && lh > 0) _bgLayer->setScale(std::max(w / lw, h / lh));
    }
    const double r = UIText::ratio();
    const double refW = 384 * r;
    const double refH = 133 * r;
    const double scale = portrait ? std::min(w * 0.35 / refW, h * 0.067 / refH)
                                  : std::min(w * 0.1971 / refW, h * 0.11852 / refH);
    _progressLabel->setScale(scale);
    _progressLabel->setX(w / 2);
    _progressLabel->setY(h * (portrait ? progressLabelVerticalOffsetY : progressLabelHorizontalOffsetY));
}

std::string LoadingScene::progressText(double fraction, int done, int total) {
    // Clamped so a bad report never shows a negative or a runaway percentage; the tiny nudge keeps
    // done/total ratios such as 29/100 from flooring to one less through binary rounding.
    const int percent = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100 + 1e-9));
    std::string text = std::to_string(percent) + "%";
    if (total != 0) text += " " + std::to_string(done) + "/" + std::to_string(total);
    return text;
}

void LoadingScene::updateProgress(double fraction, int done, int total) {
    _progressLabel->setText(progressText(fraction, done, total));
}

}  // namespace bm
