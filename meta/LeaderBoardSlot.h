#pragma once

#include <memory>
#include <string>

#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "shell/UIText.h"

namespace bm {

// One row of the leaderboard panel: picture, name, score and rank badge on a background of the
// orientation. Placed by its centre. Its texts are fixed when it is made.
class LeaderBoardSlot : public rt::Sprite {
  public:
    // Shares of the row's width.
    static constexpr double pictureWidthShare = 0.17;
    static constexpr double pictureLeftShare = 0.1;
    static constexpr double textGapShare = 0.03;

    // A score below 0 means none ("-").
    LeaderBoardSlot(std::string uid, int score);

    const std::string& uid() const { return _uid; }
    int getScore() const { return _score; }
    int rank() const { return _rank; }
    // Badge 1, 2 or 3 for the first places, 4 for every later one.
    void setRank(int rank);
    // Shows the background of the current orientation and lays the row out on it.
    void updateSize();

    // Size of the background of the current orientation: the row's size in the panel's layout.
    double rowWidth() const;
    double rowHeight() const;

    // "Tobrin", "Maruk", "Sivel" for the rivals, "You" for "", else the friend's name ("" when unknown).
    static std::string nameFor(const std::string& uid);
    static std::string scoreText(int score);

    const std::shared_ptr<UIText>& nameLabel() const { return _nameLabel; }
    const std::shared_ptr<UIText>& scoreLabel() const { return _scoreLabel; }
    const std::shared_ptr<UIText>& rankLabel() const { return _rankLabel; }
    // Null before the first setRank or when the picture is missing (logged).
    const std::shared_ptr<rt::Image>& rankBadge() const { return _rankBadge; }
    int badgeNumber() const { return _badgeNumber; }

  private:
    std::string _uid;
    int _score;
    int _rank = 0;
    int _badgeNumber = 0;
    std::shared_ptr<rt::Image> _bgH;
    std::shared_ptr<rt::Image> _bgV;
    std::shared_ptr<rt::DisplayObject> _picture;
    std::shared_ptr<UIText> _nameLabel;
    std::shared_ptr<UIText> _scoreLabel;
    std::shared_ptr<rt::Image> _rankBadge;
    std::shared_ptr<UIText> _rankLabel;
};

}  // namespace bm
