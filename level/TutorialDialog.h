#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "runtime/anim/Tween.h"
#include "runtime/display/Event.h"
#include "runtime/display/Sprite.h"
#include "shell/ClosableDialog.h"
#include "shell/UIText.h"

namespace bm {

class AnimationWithSound;
class TileTreasureBox;
struct TutorialLesson;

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

    // Starts one cycle of the demonstration once the dialog has slid in; the loop calls it again after
    // each reset. Each step runs only while the dialog is on the display.
    void playTutorial();

    // ---- Demonstration board ----
    enum class Layer { Backs, CellTiles, Behind, Pieces, Above, Effects };
    static constexpr int numOfLayers = 6;
    // Margin around the cells, in full-size pixels times the resolution ratio.
    static constexpr double boardMargin = 10;
    // Gap between the board and the band, as a share of the background's height.
    static constexpr double boardGapShare = 0.02;

    const std::shared_ptr<rt::Sprite>& layer(Layer which) const {
        return _layers[static_cast<std::size_t>(which)];
    }
    const std::vector<std::shared_ptr<rt::Sprite>>& tiles() const { return _tiles; }
    const std::vector<std::shared_ptr<rt::Sprite>>& tileObjects() const { return _tileObjects; }
    const std::vector<std::shared_ptr<rt::Sprite>>& behindTileObjects() const { return _behindTileObjects; }
    const std::vector<std::shared_ptr<rt::Sprite>>& aboveTileObjects() const { return _aboveTileObjects; }
    const std::shared_ptr<TileTreasureBox>& tbox() const { return _tbox; }
    const std::shared_ptr<TileTreasureBox>& pureTbox() const { return _pureTbox; }
    const std::shared_ptr<rt::Sprite>& magitekTotem() const { return _magitekTotem; }
    // Tutorial 5's looping water, never reset.
    const std::vector<std::shared_ptr<AnimationWithSound>>& waterClips() const { return _waterClips; }
    // Cycles begun so far.
    int cyclesStarted() const { return _cyclesStarted; }

  private:
    using Step = void (TutorialDialog::*)();
    // A lesson's own parts of the loop; null where it has none.
    struct LessonSteps {
        Step setUp;
        Step breakEffect;
        Step finale;
        Step restore;
    };
    static const LessonSteps& stepsOf(int tutorial);

    void onTriggered(rt::Event& event) override;

    const TutorialLesson& lesson() const;
    bool isLive() const { return !isDisposed() && isOnStage(); }
    // Runs `step` when `tween` ends, or after `seconds`, only while the dialog is still shown.
    void then(const std::shared_ptr<rt::Tween>& tween, Step step);
    void after(double seconds, Step step);
    std::shared_ptr<rt::Tween> moveTo(const std::shared_ptr<rt::Sprite>& piece, int cell, double seconds,
                                      double (*transition)(double), double delay = 0);
    double cellWidth() const;
    double cellHeight() const;
    double margin() const;
    double anchorX(int column) const;
    double anchorY(int row) const;
    // A frame animation played once at (x, y) of the layer, removing itself when it ends.
    void playClip(Layer into, const char* atlas, const char* prefix, double x, double y);
    void playAtPiece(Layer into, const char* atlas, const char* prefix, int entry);
    static void playSound(const std::string& name);

    void buildBoard();
    void addPieces();
    void setUpAuras();
    void setUpTotemWater();
    void setUpCrystals();
    void setUpMagitek();
    void setUpMedal();

    void blink(int phase);
    void blinkStep();
    void blinkStep2();
    void blinkStep3();
    void blinkStep4();
    void breakStep();
    void afterBreak();
    void holdBeforeReset();
    void reset();

    void spreadAuras();
    void raiseWater();
    void breakCrystals();
    void breakMagitek();
    void makeSquareBomb();
    void freeTotem();
    void freeBox();
    void freeMagitekTotem();
    void finishMedal();
    void hideSideAuras();
    void drainWater();
    void clearEffects();
    void restoreCrystals();
    void restoreMagitek();
    void unmakeSquareBomb();

    int _level;
    int _tutorialType;
    std::shared_ptr<UIButton> _playButton;
    std::shared_ptr<UIText> _line;
    std::shared_ptr<rt::Sprite> _boardLayer;

    // ---- Demonstration board ----
    std::array<std::shared_ptr<rt::Sprite>, numOfLayers> _layers;
    std::vector<std::shared_ptr<rt::Sprite>> _tiles;
    std::vector<std::shared_ptr<rt::Sprite>> _tileObjects;
    std::vector<std::shared_ptr<rt::Sprite>> _behindTileObjects;
    std::vector<std::shared_ptr<rt::Sprite>> _aboveTileObjects;
    std::shared_ptr<TileTreasureBox> _tbox;
    std::shared_ptr<TileTreasureBox> _pureTbox;
    std::shared_ptr<rt::Sprite> _magitekTotem;
    std::vector<std::shared_ptr<AnimationWithSound>> _waterClips;
    int _cyclesStarted = 0;
};

}  // namespace bm
