#pragma once

#include <memory>
#include <string>

#include "meta/LeaderboardDialog.h"

namespace bm {

// The lost dialog. Retry and the close button both close it; didClickRetry tells the director which.
class LoseGameDialog : public LeaderboardDialog {
  public:
    // The two integers are passed by the level scene and not used.
    LoseGameDialog(int level, int levelType, int, int, std::string progressText);

    int level() const { return _level; }
    int levelType() const { return _levelType; }
    const std::string& progressText() const { return _progressText; }
    bool didClickRetry() const { return _didClickRetry; }
    // Null when the picture is missing (logged).
    const std::shared_ptr<UIButton>& retryButton() const { return _retryButton; }

  protected:
    void onTriggered(rt::Event& event) override;

  private:
    int _level;
    int _levelType;
    std::string _progressText;
    bool _didClickRetry = false;
    std::shared_ptr<UIButton> _retryButton;
};

}  // namespace bm
