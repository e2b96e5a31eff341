#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "meta/LeaderboardDialog.h"
#include "runtime/display/Image.h"
#include "shell/AnimationWithSound.h"
#include "shell/UIText.h"

namespace bm {

// The won dialog: the level, "WIN!", the score, and three stars that light up one after another as far as the
// score reaches the level's thresholds. Next and the close button both close it; didClickNext tells the
// director which.
class WonGameDialog : public LeaderboardDialog {
  public:
    // Shares of the background's height (y, below the centre) and width (x).
    static constexpr double starsY = -0.24;
    static constexpr double starGapShare = 0.17;
    static constexpr double titleY = -0.07;
    static constexpr double scoreBandY = 0.1;
    static constexpr double scoreBandHeight = 0.17;
    static constexpr double buttonX = 0.2;
    // Resting places of the four burst stars around the star row: shares of the background's size from the
    // row's middle star, and their sizes.
    struct BurstPlace {
        double x;
        double y;
        double size;
    };
    static constexpr std::array<BurstPlace, 4> burstPlaces{{
        {-0.36, -0.06, 1.0},
        {0.35, -0.08, 0.76},
        {-0.27, 0.07, 0.76},
        {0.28, 0.06, 0.86},
    }};
    static constexpr double starFadeSeconds = 0.2;
    static constexpr double burstSeconds = 0.25;
    static constexpr double effectFrameRate = 30;
    static constexpr double effectScale = 2.9;
    // The effect's frame that runs the next step of the chain.
    static constexpr int nextStepFrame = 28;
    static constexpr const char* shareDialogUrl = "https://www.facebook.com/dialog/share";
    static constexpr const char* sharedPage = "brightmoss_level_og?lvl=";

    // Facebook's web share dialog for the won level's page of the game web service; "" without an
    // application id or a web service.
    static std::string shareAddress(const std::string& facebookAppId, const std::string& serviceBase,
                                    int level);

    WonGameDialog(int level, int score);
    ~WonGameDialog() override;

    int level() const { return _level; }
    int score() const { return _score; }
    const std::array<int, 3>& scoreForStars() const { return _scoreForStars; }
    bool didClickNext() const { return _nextClicked; }
    // The next star of the chain, 0 to 3.
    int animationStarIndex() const { return _animationStarIndex; }

    void showLeaderboardUI() override;

    // Null when the picture is missing (logged).
    const std::shared_ptr<UIButton>& nextButton() const { return _nextButton; }
    const std::shared_ptr<UIButton>& shareButton() const { return _shareButton; }
    // A purple star is null once it has faded out and gone.
    const std::array<std::shared_ptr<rt::Image>, 3>& purpleStars() const { return _purpleStars; }
    const std::array<std::shared_ptr<rt::Image>, 3>& yellowStars() const { return _yellowStars; }
    const std::array<std::shared_ptr<rt::Image>, 4>& burstStars() const { return _burstStars; }
    const std::shared_ptr<UIText>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<UIText>& scoreLabel() const { return _scoreLabel; }
    // Where burst star k rests, in the dialog's coordinates.
    rt::Point burstRestingPlace(int k) const;

  protected:
    void onTriggered(rt::Event& event) override;
    void onDispose() override;
    // The burst of a lit star, not yet started; tests give a shorter one.
    virtual std::shared_ptr<AnimationWithSound> newStarEffect() const;

  private:
    void addStars();
    void addBursts();
    void addScore();
    void addButtons();
    void runStarStep();
    void lightStar(int i);
    void launchBurst(int k, int star);
    void playStarEffect(int i);
    void stopAnimations();
    void didClickShare();

    int _level;
    int _score;
    std::array<int, 3> _scoreForStars{};
    bool _nextClicked = false;
    bool _chainStarted = false;
    int _animationStarIndex = 0;
    std::shared_ptr<UIButton> _nextButton;
    std::shared_ptr<UIButton> _shareButton;
    std::array<std::shared_ptr<rt::Image>, 3> _purpleStars;
    std::array<std::shared_ptr<rt::Image>, 3> _yellowStars;
    std::array<std::shared_ptr<rt::Image>, 4> _burstStars;
    std::array<rt::Point, 3> _starPlaces{};
    std::shared_ptr<UIText> _titleLabel;
    std::shared_ptr<UIText> _scoreLabel;
    // The star effects still playing; they end with the dialog.
    std::vector<std::weak_ptr<AnimationWithSound>> _effects;
};

}  // namespace bm
