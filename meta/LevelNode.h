#pragma once

#include <memory>

#include "runtime/display/Image.h"
#include "runtime/display/Texture.h"
#include "shell/UIButton.h"
#include "shell/UIText.h"

namespace bm {

// A level on the episode map: locked, current or passed, with its number and, once won, one to three stars
// above the body. Coordinates are the node's own; the body is the button body.
class LevelNode : public UIButton {
  public:
    enum class UnlockedState { Locked = 1, Current = 2, Passed = 3 };

    explicit LevelNode(std::shared_ptr<rt::Texture> texture);

    void setLevel(int level);
    int getLevel() const { return _level; }
    // 1 locked, 2 current, 3 passed; other values are refused (logged). Sets the state's texture on every
    // button state, then the stars.
    void setUnlockedState(int state);
    UnlockedState unlockedState() const { return _unlockedState; }
    // How far the whole node's centre lies above the body's centre: 0 without stars.
    double getOffsetY() const;
    // 0 to 3.
    int stars() const { return _stars; }
    const std::shared_ptr<UIText>& label() const { return _label; }
    const std::shared_ptr<rt::Image>& starImage() const { return _starImage; }

    // 0 for a level without a score (s < 0), else 3, 2 or 1 by the two- and three-star scores t[1], t[2].
    static int starsFor(int score, int twoStars, int threeStars);

  private:
    void updateStars();

    int _level = 0;
    UnlockedState _unlockedState = UnlockedState::Locked;
    int _stars = 0;
    std::shared_ptr<UIText> _label;
    std::shared_ptr<rt::Image> _starImage;
};

}  // namespace bm
