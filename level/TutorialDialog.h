#pragma once

#include <functional>
#include <map>
#include <memory>

#include "runtime/display/Event.h"
#include "runtime/display/Sprite.h"
#include "shell/ClosableDialog.h"
#include "shell/UIText.h"

namespace bm {

// The lesson that opens eight levels: a medium dialog titled "Tutorial" with the demonstration board in its
// upper part, the lesson's line on a band below the centre and a "Play!" button. Play! and the close button
// both close it. The level scene shows, moves and removes it; the director's dialog model never sees it.
class TutorialDialog : public ClosableDialog {
  public:
    // Shares of the background: the band carrying the lesson's line, and the Play! button below it.
    static constexpr double bandOffsetY = 0.12;
    static constexpr double bandHeightShare = 0.16;
    static constexpr double lineWidthShare = 0.9;
    static constexpr double playButtonOffsetY = 0.36;
    static constexpr std::uint32_t bandColour = 0x3A1A5E;

    // Records the lesson a level shows; a second call for the same level replaces the first.
    static void assignTutorial(int level, int tutorial);
    static bool hasTutorial(int level);
    // The lesson of the level, 0 for none.
    static int tutorialFor(int level);
    // Back to the shipped table.
    static void resetTutorialsForTests();

    explicit TutorialDialog(int level);

    int level() const { return _level; }
    int tutorialType() const { return _tutorialType; }
    // Null when the picture is missing (logged).
    const std::shared_ptr<UIButton>& playButton() const { return _playButton; }
    const std::shared_ptr<UIText>& line() const { return _line; }
    // The layer the demonstration board goes into.
    const std::shared_ptr<rt::Sprite>& boardLayer() const { return _boardLayer; }

    // Starts one cycle of the demonstration once the dialog has slid in.
    void playTutorial();

  private:
    void onTriggered(rt::Event& event) override;

    int _level;
    int _tutorialType;
    std::shared_ptr<UIButton> _playButton;
    std::shared_ptr<UIText> _line;
    std::shared_ptr<rt::Sprite> _boardLayer;
};

}  // namespace bm
