#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Event.h"
#include "runtime/display/Image.h"
#include "shell/ClosableDialog.h"
#include "shell/UIButton.h"
#include "shell/UIText.h"

namespace bm {

// The large "More" dialog: up to two cross-promotion entries in random order, Support and Rate, and after
// enough taps on its heading the player's user id. Positions are shares of the background, whose centre
// is the dialog's origin.
class InfoDialog : public ClosableDialog {
  public:
    // What the dialog offers. Entry 0 of each list is a placeholder and never shown, so lists of length n
    // offer entries 1 to n - 1; a flag or address missing from a shorter list is false or none.
    struct Values {
        std::vector<std::string> moreGameVersions;
        std::vector<bool> moreGameComingSoonFlags;
        std::vector<std::string> moreAndroidUrls;
        std::string supportUrl;
        std::string fanPageUrl;

        // GameConfig::infoDialogValues.
        static Values fromConfig();
    };

    static constexpr double headingWidthShare = 0.8;
    static constexpr double headingHeightShare = 0.2;
    static constexpr double headingOffsetY = -0.33;
    static constexpr std::array<double, 2> entryOffsetsY{-0.1, 0.19};
    static constexpr double buttonOffsetX = 0.2;
    static constexpr double buttonOffsetY = 0.39;
    static constexpr double comingSoonAlpha = 0.2;
    // The heading tap from which on the user id shows.
    static constexpr int userIdTouchCount = 5;

    InfoDialog();
    explicit InfoDialog(Values values);

    // The chosen entry numbers, -1 where fewer than two entries could be chosen.
    int theRandomFirst() const { return _chosen[0]; }
    int theRandomSecond() const { return _chosen[1]; }
    int moreGameTouchCount() const { return _moreGameTouchCount; }

    const std::shared_ptr<UIText>& heading() const { return _heading; }
    // Null when the huds atlas lacks the picture (logged).
    const std::shared_ptr<UIButton>& supportButton() const { return _supportButton; }
    const std::shared_ptr<UIButton>& rateButton() const { return _rateButton; }
    // The first (0) or second (1) chosen entry's image, null until it is shown.
    const std::shared_ptr<rt::Image>& entryImage(int slot) const { return _images.at(slot); }
    // The "Coming Soon!" label over a coming-soon entry's image, else null.
    const std::shared_ptr<UIText>& comingSoonLabel(int slot) const { return _comingSoonLabels.at(slot); }

  protected:
    void onTriggered(rt::Event& event) override;

  private:
    bool isComingSoon(int entry) const;
    std::string entryUrl(int entry) const;
    void chooseEntries();
    void requestImages();
    void showLoadedEntries();
    void showEntry(int slot, std::shared_ptr<rt::Image> image);
    void onTouch(rt::Event& event);
    void onHeadingTap();
    void onEntryTap(int slot);
    // Hands the address to the device; "what" names it in the log when it is not configured.
    static void openOutside(const std::string& address, std::string_view what);

    Values _values;
    std::array<int, 2> _chosen{-1, -1};
    int _moreGameTouchCount = 0;
    std::array<std::shared_ptr<rt::Image>, 2> _images;
    std::array<std::shared_ptr<UIText>, 2> _comingSoonLabels;
    std::shared_ptr<UIText> _heading;
    std::shared_ptr<UIButton> _supportButton;
    std::shared_ptr<UIButton> _rateButton;
};

}  // namespace bm
