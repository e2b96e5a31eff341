#pragma once

#include <memory>
#include <string>

#include "meta/LeaderboardDialog.h"
#include "runtime/display/Image.h"
#include "shell/UIText.h"

namespace bm {

// The lost dialog: the level, "LOSE", the goal with how far the player got, and the "-1" energy mark that
// slides out of the energy symbol. Retry and the close button both close it; didClickRetry tells the
// director which.
class LoseGameDialog : public LeaderboardDialog {
  public:
    // Shares of the background's height (y, below the centre) and width (x).
    // The band grows about its middle to hold the goal block, so the title stands well above it.
    static constexpr double energyMarkY = -0.28;
    static constexpr double titleY = -0.13;
    static constexpr double bandY = 0.06;
    static constexpr double bandHeight = 0.24;
    static constexpr double goalSymbolX = -0.3;
    static constexpr double textLeft = -0.15;
    static constexpr double textRight = 0.43;
    // How far the "-1" moves right and the symbol left, as a share of the background's width.
    static constexpr double energyMarkShift = 0.07;
    static constexpr double energyMarkSeconds = 0.5;

    // The two integers are passed by the level scene and not used.
    LoseGameDialog(int level, int levelType, int, int, std::string progressText);
    ~LoseGameDialog() override;

    int level() const { return _level; }
    int levelType() const { return _levelType; }
    const std::string& progressText() const { return _progressText; }
    bool didClickRetry() const { return _retryClicked; }

    void showLeaderboardUI() override;

    // Null when the picture is missing (logged).
    const std::shared_ptr<UIButton>& retryButton() const { return _retryButton; }
    const std::shared_ptr<rt::Image>& goalSymbol() const { return _goalSymbol; }
    const std::shared_ptr<rt::Image>& energySymbol() const { return _energySymbol; }
    const std::shared_ptr<UIText>& energyLabel() const { return _energyLabel; }
    const std::shared_ptr<UIText>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<UIText>& progressLabel() const { return _progressLabel; }
    const std::shared_ptr<UIText>& encouragementLabel() const { return _encouragementLabel; }

  protected:
    void onTriggered(rt::Event& event) override;
    void onDispose() override;

  private:
    void addEnergyMark();
    void addGoal();
    void stopAnimations();

    int _level;
    int _levelType;
    std::string _progressText;
    bool _retryClicked = false;
    bool _markStarted = false;
    std::shared_ptr<UIButton> _retryButton;
    std::shared_ptr<rt::Image> _energySymbol;
    std::shared_ptr<UIText> _energyLabel;
    std::shared_ptr<UIText> _titleLabel;
    std::shared_ptr<rt::Image> _goalBackdrop;
    std::shared_ptr<rt::Image> _goalSymbol;
    std::shared_ptr<UIText> _progressLabel;
    std::shared_ptr<UIText> _encouragementLabel;
};

}  // namespace bm
