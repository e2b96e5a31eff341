#pragma once

#include <memory>
#include <string>

#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "shell/UIText.h"

namespace bm {

// The banner that opens play by naming the level's goal: the small in-level background, the goal's line and
// its symbol, all centred on the origin. A plain container: the level scene moves and removes it.
class ObjectiveDialog : public rt::Sprite {
  public:
    // Shares of the background's height.
    static inline double objectiveLabelOffsetY = 0;
    static inline double objectiveSymbolOffsetY = -0.52;

    // `subLevelType` is the objective colour of a colour-hunt level, -1 when there is none.
    ObjectiveDialog(int levelType, int subLevelType);

    // Null when a picture is missing (logged).
    const std::shared_ptr<rt::Image>& background() const { return _background; }
    const std::shared_ptr<rt::Image>& symbol() const { return _symbol; }
    const std::string& symbolName() const { return _symbolName; }
    const std::shared_ptr<UIText>& label() const { return _label; }

    // The background with the banner's line over it, as the quit banner uses it too; the label is null only
    // for a size that could not be measured.
    static std::shared_ptr<rt::Image> addBackground(rt::Sprite& banner);
    static std::shared_ptr<UIText> addLabel(rt::Sprite& banner, const rt::Image* background, std::string text,
                                            double offsetY);

  private:
    std::shared_ptr<rt::Image> _background;
    std::shared_ptr<rt::Image> _symbol;
    std::string _symbolName;
    std::shared_ptr<UIText> _label;
};

}  // namespace bm
