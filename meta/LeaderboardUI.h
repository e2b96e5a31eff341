#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "meta/LeaderBoardSlot.h"
#include "player/FriendScoresHolder.h"
#include "runtime/display/Event.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "shell/KineticScroller.h"
#include "shell/UIButton.h"
#include "shell/UIText.h"

namespace bm {

// The high-score panel of one level beside the level dialogs: the friends who reached the level, the rivals
// that fit it and the player, ranked by best score, in a clipped layer that scrolls kinetically (vertically
// in landscape, sideways in two lines in portrait). Its origin is the background's top-left corner.
//
// The rows are built once, from the first scores the friends' holder answers; the panel asks again every
// frame until then.
class LeaderboardUI : public rt::Sprite {
  public:
    static constexpr int numOfSlotsPerColumn = 2;
    // Design units, times the resolution ratio.
    static constexpr double slotGap = 12;

    // Clip window of the rows, as shares of the shown background.
    struct Window {
        double left, top, width, height;
    };
    static constexpr Window horizontalWindow{0.27, 0.17, 0.68, 0.585};
    static constexpr Window verticalWindow{0.05, 0.25, 0.9, 0.44};
    // Shares of the background's height (y) and width (x). The top of the portrait panel lies behind the
    // dialog, so there the title stands beside the button below the rows.
    static constexpr double titleY = 0.09;
    static constexpr double buttonY = 0.87;
    static constexpr double verticalBottomY = 0.85;
    static constexpr double verticalTitleX = 0.27;
    static constexpr double verticalButtonX = 0.68;
    static constexpr double sliderDotsY = 0.21;

    LeaderboardUI();

    // Records the level and asks the holder for its scores; the rows come at once when it has them.
    void setLevel(int level);
    // Lays the panel out for the orientation, picks Connect or Invite, and puts the rows back at the start.
    void updateSize();
    double bgWidth() const;
    double bgHeight() const;

    // In place: a heap sort by score, then reversed (highest first). Equal scores keep the order these steps
    // give them, which the ranks show.
    static void sortByScore(std::vector<std::shared_ptr<LeaderBoardSlot>>& slots);
    // Places the rows in the clip window and sets the content size.
    void repositioningLeaderBoardSlots();
    // Shows the dots for the row layer's place (portrait, rows wider than the window), else none.
    void updateSliderDots();

    int level() const { return _level; }
    bool builtLeaderBoard() const { return _builtLeaderBoard; }
    const std::vector<std::shared_ptr<LeaderBoardSlot>>& leaderboardSlots() const {
        return _leaderboardSlots;
    }
    double leaderboardWidth() const { return _leaderboardWidth; }
    double leaderboardHeight() const { return _leaderboardHeight; }
    bool selectedLeaderboard() const { return _scroller.dragging(); }
    double lastTimeTouched() const { return _scroller.lastTimeTouched(); }
    double velocityX() const { return _scroller.velocityX(); }
    double velocityY() const { return _scroller.velocityY(); }

    // The clip window in the panel's coordinates.
    rt::Rectangle clipWindow() const;
    const std::shared_ptr<rt::Sprite>& rowLayer() const { return _rowLayer; }
    // Null when the picture is missing (logged).
    const std::shared_ptr<UIButton>& inviteButton() const { return _inviteButton; }
    const std::shared_ptr<UIButton>& connectButton() const { return _connectButton; }
    const std::shared_ptr<UIText>& loadingText() const { return _loadingText; }
    // Which slider-dots picture shows; none in landscape or when the rows fit.
    std::optional<int> sliderDotsIndex() const { return _sliderDotsIndex; }
    const std::shared_ptr<rt::Image>& sliderDots() const { return _sliderDots; }

  private:
    void onFrame();
    void onTouch(rt::Event& event);
    void onTriggered(rt::Event& event);
    void pollScores();
    void buildLeaderBoard(const FriendScoresHolder::StageScores& scores);
    bool canScroll() const;
    const std::shared_ptr<rt::Image>& shownBg() const;

    int _level = -1;
    bool _builtLeaderBoard = false;
    std::vector<std::shared_ptr<LeaderBoardSlot>> _leaderboardSlots;
    double _leaderboardWidth = 0;
    double _leaderboardHeight = 0;
    KineticScroller _scroller;

    std::shared_ptr<rt::Image> _bgH;
    std::shared_ptr<rt::Image> _bgV;
    std::shared_ptr<UIText> _titleH;
    std::shared_ptr<UIText> _titleV;
    std::shared_ptr<UIButton> _inviteButton;
    std::shared_ptr<UIButton> _connectButton;
    std::shared_ptr<UIText> _loadingText;
    std::shared_ptr<rt::Sprite> _rowLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Quad> _clipMask;
    std::shared_ptr<rt::Image> _sliderDots;
    std::optional<int> _sliderDotsIndex;
};

}  // namespace bm
