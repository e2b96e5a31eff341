#pragma once

#include <array>
#include <memory>
#include <string>

#include "runtime/display/Sprite.h"

namespace rt {
class Image;
class Quad;
}  // namespace rt

namespace bm {

class UIText;

// The in-level panel: the level's goal, the moves left, the score and the objective counter that the
// scene moves and the out-of-moves offer and the lost dialog read. Positions are in the panel's own
// coordinates; the scene places and scales the whole panel.
class IngameUI : public rt::Sprite {
  public:
    static constexpr double gaugeWidth = 440;  // full-size pixels
    static constexpr double gaugeHeight = 9.5;
    static constexpr double starFadeSeconds = 0.2;

    explicit IngameUI(int level);

    void setLevelType(int levelType, int colour = -1);
    void updateRemainingMove(int moves);
    void updateScore(int score);
    void setMaxProgress(int goal, bool countsUp);
    void forwardProgress();
    void backwardProgress();
    void updateProgressInstantly(int value);
    // The goal is one step away or reached.
    bool isClosed() const;
    // The counter's text as shown: "3/5" counting up, "2" counting down.
    std::string getObjectiveCountString() const;
    // Valid after setLevelType.
    double getXOfObjectiveSymbol() const;
    double getYOfObjectiveSymbol() const;
    void showWon();
    void updateSize();
    void startAnimations() {}

    // Size of the bar shown, not of all children.
    double width() const;
    double height() const;

    int level() const { return _level; }
    int levelType() const { return _levelType; }
    int subLevelType() const { return _subLevelType; }
    int remainingMoves() const { return _remainingMoves; }
    int score() const { return _score; }
    int progress() const { return _progress; }
    int maxProgress() const { return _maxProgress; }
    bool countsUp() const { return _countsUp; }
    const std::array<int, 3>& scoreForStars() const { return _scoreForStars; }
    // Share of the gauge filled, 0 to 1.
    double gaugeFraction() const { return _gaugeFraction; }
    // The share for a score: half at the two-star score, all at the three-star score.
    static double gaugeFractionFor(int score, const std::array<int, 3>& scoreForStars);
    bool isStarEarned(int index) const;
    // Star effects started over the panel's life.
    int starEffectCount() const { return _starEffectCount; }
    const std::shared_ptr<UIText>& levelText() const { return _levelText; }
    const std::shared_ptr<UIText>& movesText() const { return _movesText; }
    const std::shared_ptr<UIText>& scoreText() const { return _scoreText; }
    const std::shared_ptr<UIText>& progressText() const { return _progressText; }
    const std::shared_ptr<UIText>& scoreCaption() const { return _scoreCaption; }
    const std::shared_ptr<rt::Quad>& gaugeBg() const { return _gaugeBg; }
    const std::shared_ptr<rt::Quad>& gaugeFill() const { return _gaugeFill; }
    const std::shared_ptr<rt::Image>& wonTick() const { return _wonTick; }
    const std::shared_ptr<rt::Image>& objectiveSymbol() const { return _objectiveSymbol; }

  private:
    struct Badge {
        std::shared_ptr<rt::Sprite> root;
        double naturalWidth = 0, naturalHeight = 0;
    };
    // A centred badge picture with, unless the style is empty, a centred text covering it.
    Badge newBadge(const std::string& atlas, const std::string& image, std::shared_ptr<UIText>& text,
                   const std::string& content, const std::string& style);
    void refreshProgressText();
    void redrawGauge();
    void earnStar(std::size_t index);
    void layoutPortrait(double barWidth, double barHeight);
    void layoutLandscape(double barWidth, double barHeight);
    void placeObjective();
    void placeStars();
    double starX(std::size_t index) const;
    const std::shared_ptr<rt::Image>& shownBar() const;

    int _level;
    int _levelType = 0;
    int _subLevelType = 0;
    int _remainingMoves = 0;
    int _score = 0;
    int _progress = 0;
    int _maxProgress = 0;
    bool _countsUp = true;
    std::array<int, 3> _scoreForStars{1, 0, 0};
    double _gaugeFraction = 0;
    int _starEffectCount = 0;
    std::array<bool, 3> _earned{};

    std::shared_ptr<rt::Image> _barH, _barV;
    std::shared_ptr<UIText> _levelText, _movesText, _scoreText, _progressText, _scoreCaption;
    Badge _levelBadge, _movesBadge, _scoreBadge, _objectiveBadge;
    std::shared_ptr<rt::Sprite> _gauge;
    std::shared_ptr<rt::Quad> _gaugeBg, _gaugeFill;
    std::array<std::shared_ptr<rt::Image>, 3> _purpleStars, _yellowStars;
    std::shared_ptr<rt::Image> _objectiveSymbol, _wonTick;
};

}  // namespace bm
