#pragma once

#include <functional>
#include <memory>

#include "meta/LeaderboardUI.h"
#include "shell/ClosableDialog.h"

namespace bm {

// Base of the three level dialogs: a small dialog with a friends' panel hidden beneath its background that
// slides out beside it in landscape and below it in portrait. The director sizes and centres dialog and
// panel as one block from the extra width and height reported here.
class LeaderboardDialog : public ClosableDialog {
  public:
    // Design units, multiplied by the resolution ratio where used.
    static constexpr double leaderboardUIHorizontalWidth = 352;
    static constexpr double leaderboardUIVerticalHeight = 390;
    static constexpr double leaderboardUIHorizontalOffsetX = 493;
    static constexpr double leaderboardUIHorizontalOffsetY = 0;
    static constexpr double leaderboardUIVerticalOffsetY = 580;
    static constexpr double slideSeconds = 0.2;

    LeaderboardDialog();

    // Hands the level to the panel; each level dialog calls it first.
    void setLevel(int level) { _leaderboardUI->setLevel(level); }
    virtual void showLeaderboardUI();
    void hideLeaderboardUI();
    // 352 x ratio in landscape, 0 in portrait.
    double getLeaderboardUIWidth() const;
    // 390 x ratio in portrait, 0 in landscape.
    double getLeaderboardUIHeight() const;
    // Lays the panel out for the orientation and puts it at once where that orientation holds it.
    void updateSize();

    double sidePanelWidth() const override { return getLeaderboardUIWidth(); }
    double sidePanelHeight() const override { return getLeaderboardUIHeight(); }
    void layOutForScreen() override { updateSize(); }
    void onSlidIn() override { showLeaderboardUI(); }
    void onLevelStart() override { hideLeaderboardUI(); }

    const std::shared_ptr<LeaderboardUI>& leaderboardUI() const { return _leaderboardUI; }
    bool showedLeaderboard() const { return _showedLeaderboard; }

  protected:
    // Share of the background height below the centre where a level dialog's action button sits.
    static constexpr double actionButtonOffsetY = 0.3;

    // The level dialogs' action button (Play, Next, Retry), all at one height.
    std::shared_ptr<UIButton> addActionButton(const char* captionKey);

  private:
    double hiddenX() const;
    double hiddenY() const;
    double shownX() const;
    double shownY() const;
    void slidePanel(bool vertical, double to);

    std::shared_ptr<LeaderboardUI> _leaderboardUI = std::make_shared<LeaderboardUI>();
    bool _showedLeaderboard = false;
};

}  // namespace bm
