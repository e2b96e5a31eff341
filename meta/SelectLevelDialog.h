#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "meta/LeaderboardDialog.h"
#include "runtime/display/Image.h"
#include "shell/UIText.h"

namespace bm {

// The level-start dialog: the level's title, the stars earned on it, its goal, and Play, Like and Share.
class SelectLevelDialog : public LeaderboardDialog {
  public:
    // Shares of the background's height (y, below the centre) and width (x).
    static constexpr double starsY = -0.25;
    static constexpr double starGapShare = 0.17;
    static constexpr double goalTitleY = -0.1;
    static constexpr double goalBandY = 0.06;
    static constexpr double goalSymbolX = -0.3;
    static constexpr double goalTextLeft = -0.17;
    static constexpr double goalTextRight = 0.43;
    static constexpr double sideButtonX = 0.34;
    static constexpr const char* likeReference = "?ref=bm_leveldialog";
    static constexpr const char* shareDialogUrl = "https://www.facebook.com/dialog/share";

    // The deployment's outside addresses; empty ones open nothing.
    struct ShareSettings {
        std::string fanPageUrl;
        std::string facebookAppId;
        std::string canvasPageUrl;
    };
    static ShareSettings shareSettings();
    // Test-only: replaces the build settings; none goes back to them.
    static void setShareSettingsForTests(std::optional<ShareSettings> settings);
    // The fan page with the dialog's reference; "" without a fan page.
    static std::string likeAddress(const ShareSettings& settings);
    // Facebook's web share dialog for the canvas page; "" without an application id or canvas page.
    static std::string shareAddress(const ShareSettings& settings);
    // From the "level-types" table; none (logged) when it has no type 1 to 9 for the level.
    static std::optional<int> levelTypeOf(int level);

    explicit SelectLevelDialog(int level);

    int level() const { return _level; }
    int stars() const { return _stars; }
    std::optional<int> levelType() const { return _levelType; }
    // Null when the picture is missing (logged).
    const std::shared_ptr<UIButton>& playButton() const { return _playButton; }
    const std::shared_ptr<UIButton>& likeButton() const { return _likeButton; }
    const std::shared_ptr<UIButton>& shareButton() const { return _shareButton; }
    const std::array<std::shared_ptr<rt::Image>, 3>& starImages() const { return _starImages; }
    const std::shared_ptr<rt::Image>& goalSymbol() const { return _goalSymbol; }
    const std::shared_ptr<UIText>& goalTitle() const { return _goalTitle; }
    const std::shared_ptr<UIText>& goalText() const { return _goalText; }

  protected:
    void onTriggered(rt::Event& event) override;

  private:
    void addStars();
    void addGoal();
    void addSideButtons();
    void didClickPlay();
    void didClickLike();
    void didClickShare();

    int _level;
    int _stars = 0;
    std::optional<int> _levelType;
    std::shared_ptr<UIButton> _playButton;
    std::shared_ptr<UIButton> _likeButton;
    std::shared_ptr<UIButton> _shareButton;
    std::array<std::shared_ptr<rt::Image>, 3> _starImages;
    std::shared_ptr<rt::Image> _goalBackdrop;
    std::shared_ptr<rt::Image> _goalSymbol;
    std::shared_ptr<UIText> _goalTitle;
    std::shared_ptr<UIText> _goalText;
};

}  // namespace bm
