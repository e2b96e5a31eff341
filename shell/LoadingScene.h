#pragma once

#include <memory>
#include <string>

#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "shell/BaseScene.h"
#include "shell/UIText.h"

namespace bm {

// One text line over a full-screen picture, shown while assets or a level load and as the sync screen.
class LoadingScene : public BaseScene {
  public:
    static constexpr double progressLabelHorizontalOffsetY = 0.837;
    static constexpr double progressLabelVerticalOffsetY = 0.7;

    explicit LoadingScene(std::string text);

    void updateSize() override;
    // The whole percentage, and " done/total" when total is not 0.
    void updateProgress(double fraction, int done = 0, int total = 0);
    static std::string progressText(double fraction, int done = 0, int total = 0);

    const std::shared_ptr<UIText>& progressLabel() const { return _progressLabel; }
    const std::shared_ptr<rt::Sprite>& bgLayer() const { return _bgLayer; }
    const std::shared_ptr<rt::Image>& bgHorizontal() const { return _bgHorizontal; }
    const std::shared_ptr<rt::Image>& bgVertical() const { return _bgVertical; }

  protected:
    void updateFrame(double passedTime) override;

  private:
    // Asks the director for each missing picture; true when one arrived.
    bool fetchPictures();

    std::string _bgVerticalName = "bg-loading-v";
    std::string _bgHorizontalName = "bg-loading-h";
    std::shared_ptr<rt::Image> _bgHorizontal;
    std::shared_ptr<rt::Image> _bgVertical;
    std::shared_ptr<UIText> _progressLabel;
    std::shared_ptr<rt::Sprite> _bgLayer = std::make_shared<rt::Sprite>();
};

}  // namespace bm
