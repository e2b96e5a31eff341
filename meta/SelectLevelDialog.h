#pragma once

#include <memory>

#include "meta/LeaderboardDialog.h"

namespace bm {

// The level-start dialog: its Play button starts the level.
class SelectLevelDialog : public LeaderboardDialog {
  public:
    explicit SelectLevelDialog(int level);

    int level() const { return _level; }
    // Null when the picture is missing (logged).
    const std::shared_ptr<UIButton>& playButton() const { return _playButton; }

  protected:
    void onTriggered(rt::Event& event) override;

  private:
    void didClickPlay();

    int _level;
    std::shared_ptr<UIButton> _playButton;
};

}  // namespace bm
