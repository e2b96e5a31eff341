#pragma once

#include <memory>

#include "meta/LeaderboardDialog.h"

namespace bm {

// The won dialog. Next and the close button both close it; didClickNext tells the director which.
class WonGameDialog : public LeaderboardDialog {
  public:
    WonGameDialog(int level, int score);

    int level() const { return _level; }
    int score() const { return _score; }
    bool didClickNext() const { return _didClickNext; }
    // Null when the picture is missing (logged).
    const std::shared_ptr<UIButton>& nextButton() const { return _nextButton; }

  protected:
    void onTriggered(rt::Event& event) override;

  private:
    int _level;
    int _score;
    bool _didClickNext = false;
    std::shared_ptr<UIButton> _nextButton;
};

}  // namespace bm
