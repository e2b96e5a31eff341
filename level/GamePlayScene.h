#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "level/BuyMoveDialog.h"
#include "level/EndGameDialog.h"
#include "level/HammerUI.h"
#include "level/IngameUI.h"
#include "level/LevelFile.h"
#include "level/ObjectiveDialog.h"
#include "level/TutorialDialog.h"
#include "level/WonObjectiveDialog.h"
#include "player/GameRecord.h"
#include "player/ResultCode.h"
#include "runtime/anim/Tween.h"
#include "runtime/display/Point.h"
#include "shell/AnimationWithSound.h"
#include "shell/BaseScene.h"
#include "shell/DataTimer.h"
#include "shell/UIText.h"

namespace rt {
class Event;
class Image;
class Quad;
class Touch;
class TouchEvent;
}  // namespace rt

namespace bm {

// One level being played. It stays invisible until the level is ready, spends one energy through its
// record and loads the level file ("level-" + L) unless it is loaded already, builds the board, reveals it
// once both backgrounds are in, pans over the level's focus points and ends the level through the director.
class GamePlayScene : public BaseScene {
    struct CreateKey {
        explicit CreateKey() = default;
    };

  public:
    static constexpr double revealDelaySeconds = 0.25;
    static constexpr double revealSeconds = 1;
    static constexpr double panSeconds = 2.5;
    static constexpr double focusMoveSeconds = 1.5;
    static constexpr double endFadeSeconds = 0.5;
    static constexpr double bannerSlideSeconds = 0.25;
    static constexpr double bannerHoldMs = 2500;
    static constexpr double dialogCoverAlpha = 0.82;
    static constexpr double dialogCoverFadeSeconds = 0.25;

    // Starts the level; the load needs the scene's own shared pointer, so scenes are made only here.
    static std::shared_ptr<GamePlayScene> create(GameRecord record);
    GamePlayScene(CreateKey, GameRecord record);
    ~GamePlayScene() override;

    // The start permission's answer: 0 loads the level, above 0 returns to the map.
    void startLoader(int code);
    // The level file's load progress; builds at 1 when no board exists yet.
    void onLoaderComplete(double progress);
    // Reveals the level once the board and both backgrounds exist.
    void checkDoneLoading();
    // One step of the intro pan over the focus points.
    void checkTween();
    void updateFrame(double seconds) override;
    void updateSize() override;

    // Fades the level out, then runs the continuation; the first ending wins.
    void endGame(std::function<void()> continuation);
    void loseTheGame();
    void endGameWithVictoryTween();

    // Drops the level's two background pictures.
    void unloadBg();
    // The option panel's exit: the HUD hides, the level is recorded as lost, the quit banner shows, the
    // level is lost.
    void exitGame();
    // Fades the level's own dialog cover out in 0.25 s and removes it; nothing when there is none.
    void fadeOutDialogCover();

    // Banners, the dialog cover and the tutorial dialog.
    void showObjectiveDialog();
    // The hold timers' target; also the touch end's skip (no timer). Nothing unless the banner holds.
    void hideObjectiveDialog(const DataTimer* event = nullptr);
    void hideEndGameDialog(const DataTimer* event = nullptr);
    // Fades the cover in, creating it when there is none; a fade-out that runs is cancelled.
    void showDialogCover();
    void showTutorialDialog();
    void closeTutorialDialog();
    void removeTutorialDialog();
    const std::shared_ptr<ObjectiveDialog>& objectiveDialog() const { return _objectiveDialog; }
    const std::shared_ptr<EndGameDialog>& endGameDialog() const { return _endGameDialog; }
    const std::shared_ptr<DataTimer>& freezingObjectiveDialogTimer() const {
        return _freezingObjectiveDialogTimer;
    }
    const std::shared_ptr<DataTimer>& freezingEndGameDialogTimer() const {
        return _freezingEndGameDialogTimer;
    }
    const std::shared_ptr<TutorialDialog>& tutorialDialog() const { return _tutorialDialog; }
    void gotGold();
    void updateHudStates();

    // Touches on the board: selection and swap requests.
    void onTouch(rt::Event& event);
    void onTouchDown(const rt::Touch& touch);
    void onTouchMove(const rt::Touch& touch);
    void onTouchUp(const rt::Touch& touch);
    void onTouchHover(const rt::Touch& touch);
    // The selectable cell under the touch, or none.
    std::shared_ptr<Tile> getSelectTile(const rt::Touch& touch) const;
    // Any cell under the touch, or none.
    std::shared_ptr<Tile> getVictimTile(const rt::Touch& touch) const;
    const std::shared_ptr<Tile>& selectedTile() const { return _selectedTile; }
    const std::shared_ptr<rt::Image>& selectedHighlight() const { return _selectedHighlight; }
    rt::Point previousMousePosition() const { return _previousMousePosition; }
    bool ignoreTouchEvents() const { return _ignoreTouchEvents; }
    void setIgnoreTouchEvents(bool value) { _ignoreTouchEvents = value; }
    bool hammer() const { return _hammer; }
    void setHammer(bool armed) { _hammer = armed; }

    int level() const { return _record.getLevel(); }
    GameRecord& record() { return _record; }
    bool levelReady() const { return _levelReady; }
    bool exited() const { return _exited; }
    const std::shared_ptr<rt::DisplayObject>& dialogCover() const { return _dialogCover; }
    void setDialogCover(std::shared_ptr<rt::DisplayObject> cover);

    const std::shared_ptr<Table>& table() const { return _table; }
    const std::shared_ptr<IngameUI>& ingameUI() const { return _ingameUI; }
    const std::shared_ptr<rt::Sprite>& hudLayer() const { return _hudLayer; }
    const std::shared_ptr<rt::Sprite>& dialogLayer() const { return _dialogLayer; }
    int levelType() const { return _levelType; }
    int subLevelType() const { return _subLevelType; }
    int limitMoves() const { return _limitMoves; }
    int usedMoves() const { return _usedMoves; }
    int score() const { return _score; }
    const std::vector<Table::FocusPoint>& focuses() const { return _focuses; }
    int currentFocusIndex() const { return _currentFocusIndex; }
    int destinationFocusIndex() const { return _destinationFocusIndex; }
    bool revealed() const { return _revealed; }
    bool ending() const { return _ending; }
    bool swappable() const { return _swappable; }
    bool animatingFalling() const { return _animatingFalling; }
    bool startedTheGame() const { return _startedTheGame; }
    // Times the reveal ran and the intro pan moved the board.
    int revealCount() const { return _revealCount; }
    int panCount() const { return _panCount; }

    // Swap dispatch, the cascade loop and the score.
    static constexpr double swapSeconds = 0.3;
    static constexpr double hintCountdownMs = 3000;
    static constexpr int bonusJewelPoints = 3000;
    static constexpr int cashInPointsPerBombType = 10000;
    // Starts the player's swap of two neighbouring cells: the two pieces slide, then the swap is decided.
    void swapBetweenTiles(const std::shared_ptr<Tile>& from, const std::shared_ptr<Tile>& to);
    // The board's score report and the scene's own awards: points times the combo counter (at most 5).
    void increaseScore(int points);
    // An award that always counts single: the counter is 1 before and after it.
    void increaseScoreSingle(int points);
    void playMatchSFX(int size);
    const std::array<std::shared_ptr<Tile>, 2>& swappedTiles() const { return _swappedTiles; }
    const std::array<std::shared_ptr<TileObject>, 2>& swappedTileObjects() const {
        return _swappedTileObjects;
    }
    int swapStepCount() const { return _swapStepCount; }
    bool gonnaSpreadFire() const { return _gonnaSpreadFire; }
    int gonnaSpreadLightning() const { return _gonnaSpreadLightning; }
    int scoreCombo() const { return _scoreCombo; }
    double oreDropSFXCountdown() const { return _oreDropSFXCountdown; }
    int gotObjectiveAnimationCount() const { return _gotObjectiveAnimationCount; }
    bool geningBomb() const { return _geningBomb; }
    double smallHintCountdown() const { return _smallHintCountdown; }

  private:
    void checkTheSwap();
    void startCombo(const std::shared_ptr<Tile>& t1, const std::shared_ptr<Tile>& t2);
    void spreadAuraForBigBomb(const std::shared_ptr<Tile>& t1, const std::shared_ptr<Tile>& t2);
    void plainSwap(const std::shared_ptr<Tile>& from, const std::shared_ptr<Tile>& to);
    void swappedButNotMatch();
    void checkFailSwap();
    void softClearHint();
    // Slides a piece onto a cell's centre along x when `alongX`, else along y.
    std::shared_ptr<rt::Tween> slideTo(const std::shared_ptr<TileObject>& piece, const Tile& cell,
                                       bool alongX, void (GamePlayScene::*onEnd)());
    void cascadeStep(double ms);
    void paceOreDropSFX(double ms);
    bool isBoardBusy(double ms);
    void settle();
    // Seams of the win step, the out-of-moves offer and the possible-move check.
    void wonStep();
    void showOutOfMovesOffer();
    void checkForPossibleMoves();

    std::array<std::shared_ptr<Tile>, 2> _swappedTiles;
    std::array<std::shared_ptr<TileObject>, 2> _swappedTileObjects;
    int _swapStepCount = 0;
    std::shared_ptr<rt::Tween> _swapFromTileObjectTween, _swapToTileObjectTween;
    bool _gonnaSpreadFire = false;
    int _gonnaSpreadLightning = 0;
    std::optional<Table::PossibleMove> _biggestMove;
    double _smallHintCountdown = -1;
    int _scoreCombo = 1;
    double _oreDropSFXCountdown = -1;
    int _gotObjectiveAnimationCount = 0;
    bool _geningBomb = false;

    // Objectives of the level types: the board's reports, the win test and the flights to the HUD.
  public:
    static constexpr double flightSeconds = 1.5;
    // Whether the level's objective is met: the board's own counts, or the scene's totals on the jewel and
    // medal hunts. Type 0 is never won.
    bool didWin() const;
    void gotWaterAtTile(const std::shared_ptr<Ore>& ore);
    void gotTileTreasureBox(const std::shared_ptr<TileTreasureBox>& box);
    void gotBubbleTotem(const std::shared_ptr<Totem>& totem);
    void destroyedFire(const std::shared_ptr<Tile>& tile);
    void gotMagitekTotem(const std::shared_ptr<MagitekTotem>& totem);
    void gotAura(const std::shared_ptr<Tile>& tile);
    void destroyedLightning(const std::shared_ptr<Tile>& tile);
    void gotJewelColour(int colour, double x, double y);
    void gotMedal(const std::shared_ptr<Medal>& medal);
    // Where a point of the board, and the HUD's objective symbol, stand on screen.
    rt::Point boardPointOnScreen(double x, double y) const;
    rt::Point objectiveSymbolOnScreen() const;
    int earnedJewelsAmount() const { return _earnedJewelsAmount; }
    int neededJewelsAmount() const { return _neededJewelsAmount; }
    int numOfEarnedMedal() const { return _numOfEarnedMedal; }
    int numOfNeededMedal() const { return _numOfNeededMedal; }
    int numOfNeededAura() const { return _numOfNeededAura; }
    int totemMagitekSfxCount() const { return _totemMagitekSfxCount; }
    const std::shared_ptr<rt::Sprite>& aboveHudLayer() const { return _aboveHudLayer; }

  private:
    void registerObjectiveCallbacks(LevelFile::Callbacks& callbacks);
    // Puts the copy above the HUD at the board point's place on screen; the flight counts from here.
    void launchFlight(const std::shared_ptr<rt::DisplayObject>& copy, double boardX, double boardY);
    // The move to the symbol (eased in and out), with an optional full turn; lands at its end.
    std::shared_ptr<rt::Tween> flyToSymbol(const std::shared_ptr<rt::DisplayObject>& copy, double seconds,
                                           rt::Point target, std::optional<double> rotation, bool sound);
    std::shared_ptr<rt::Tween> scaleStage(const std::shared_ptr<rt::DisplayObject>& copy, double seconds,
                                          double scale, rt::Transition transition);
    // Grows, then shrinks, each in half the flight; the grown stage may run a step at its end.
    void growThenShrink(const std::shared_ptr<rt::DisplayObject>& copy, double grown, double shrunk,
                        std::function<void()> onGrown = {});
    void landFlight(const std::shared_ptr<rt::DisplayObject>& copy, bool sound);
    double boardScale() const;

    int _earnedJewelsAmount = 0;
    int _numOfEarnedMedal = 0;
    int _totemMagitekSfxCount = 0;
    // The move check, the shuffle, the idle hint and the spreading of fire and lightning.
  public:
    static constexpr double shuffleLabelWidthShare = 0.9;
    static constexpr double shuffleLabelHeightShare = 0.2;
    static constexpr double shuffleLabelInSeconds = 0.4;
    static constexpr double shuffleLabelTurnSeconds = 0.2;
    static constexpr double shuffleLabelOutSeconds = 0.6;
    static constexpr double shuffleLabelTurnDegrees = 15;
    // The board's end of a shuffle: with a move the check runs again; without one the level is lost.
    void doneShuffling(bool hasMove);
    // Where the two pieces of a swap nudge in the hint: on one row the higher column goes left, on one
    // column the higher row goes down; the other piece the opposite way.
    static std::array<TileObject::Heading, 2> hintHeadings(const Tile& first, const Tile& second);
    const std::optional<Table::PossibleMove>& biggestMove() const { return _biggestMove; }
    bool shuffling() const { return _shuffling; }
    // The running "SHUFFLE!" label, or null.
    const std::shared_ptr<UIText>& shuffleLabel() const { return _shuffleLabel; }
    int shuffleCount() const { return _shuffleCount; }

  private:
    void spreadFire();
    void spreadLightning();
    void startShuffle();
    void showShuffleLabel();
    void turnShuffleLabel(std::size_t step);
    void runHintCountdown(double ms);
    void startHint();

    bool _shuffling = false;
    int _shuffleCount = 0;
    std::shared_ptr<UIText> _shuffleLabel;

    // The win with its end-of-level bonus, the out-of-moves offer with its extra moves, and the loss.
  public:
    static constexpr double wonBannerHoldMs = 3000;
    static constexpr double bonusStartMs = 1000;
    static constexpr double firstBonusDelayMs = 500;
    static constexpr double minBonusDelayMs = 50;
    static constexpr double bonusDelayFactor = 0.9;
    static constexpr double victoryAfterCashInMs = 1250;
    static constexpr double titleRiseSeconds = 0.4;
    static constexpr double titleHoldSeconds = 0.8;
    static constexpr double titleLeaveSeconds = 0.6;
    static constexpr double titleCoverOutSeconds = 0.42;
    // The wait before the bonus step after the n-th (from 0): 500 x 0.9^n ms, never below 50.
    static double bonusDelay(int n);
    void showBuyMoveDialog();
    // The answer of the move purchase: the moves granted (5 or 0) and the result.
    void buyMovesSuccess(int moves, ResultCode code);
    void closeBuyMoveDialog();
    int wonGameState() const { return _wonGameState; }
    int usedMovesSnapshot() const { return _usedMovesSnapshot; }
    double genBombDelay() const { return _genBombDelay; }
    int winTriggerBombCount() const { return _winTriggerBombCount; }
    const std::shared_ptr<rt::DisplayObject>& greatMoveCover() const { return _greatMoveCover; }
    const std::shared_ptr<WonObjectiveDialog>& wonObjectiveDialog() const { return _wonObjectiveDialog; }
    const std::shared_ptr<DataTimer>& freezingWonObjectiveDialogTimer() const {
        return _freezingWonObjectiveDialogTimer;
    }
    const std::shared_ptr<BuyMoveDialog>& buyMoveDialog() const { return _buyMoveDialog; }
    int numOfBuyMoveTimes() const { return _numOfBuyMoveTimes; }
    bool buyingMove() const { return _buyingMove; }

  private:
    void showWonObjectiveDialog();
    void hideWonObjectiveDialog();
    void endWonObjectiveDialog();
    void playTitleFloat();
    void startBonusLoop();
    void genBomb();
    void genScoreFromBomb();
    // Sets off the focus window's bombs and lets them cascade; false when there is none.
    bool setOffAllBombs();
    void scheduleBonus(void (GamePlayScene::*step)());
    // The purchase itself, from a tap on Buy or the one resume after gold was bought from the offer.
    void buyExtraMoves();
    void removeBuyMoveDialog(std::shared_ptr<BuyMoveDialog> dialog, bool lost);

    int _wonGameState = 0;
    std::shared_ptr<WonObjectiveDialog> _wonObjectiveDialog;
    int _usedMovesSnapshot = -1;
    double _genBombDelay = firstBonusDelayMs;
    int _winTriggerBombCount = 0;
    std::shared_ptr<rt::DisplayObject> _greatMoveCover;
    std::shared_ptr<DataTimer> _freezingWonObjectiveDialogTimer;
    std::shared_ptr<BuyMoveDialog> _buyMoveDialog;
    int _numOfBuyMoveTimes = 0;
    bool _buyingMove = false;

    // Camera focus and layout: the board window and its mask, the focus moves, the resize layout.
  public:
    static constexpr double tableMaskSeconds = 1;
    // Whatever the screen, the board keeps at least this scale: at zero it would vanish and stop taking
    // touches, and a negative one would mirror it.
    static constexpr double minimumTableMaskScale = 0.05;
    // The camera position of a focus point: cell (row, column) at the window's bottom-left corner.
    double tableXAtColumn(double column) const;
    double tableYAtRow(double row) const;
    // At a settle with moves left and after bought moves: the focus follows the level, then the next move.
    void tryToUpdateTableFocus();
    const std::shared_ptr<rt::Quad>& tableMask() const { return _tableMask; }
    double constantTableMaskX() const { return _constantTableMaskX; }
    double constantTableMaskY() const { return _constantTableMaskY; }
    double constantTableMaskWidth() const { return _constantTableMaskWidth; }
    double constantTableMaskHeight() const { return _constantTableMaskHeight; }
    double constantTableMaskScale() const { return _constantTableMaskScale; }
    double tablePadding() const { return _tablePadding; }
    const std::shared_ptr<rt::Sprite>& bgLayer() const { return _bgLayer; }
    const std::shared_ptr<rt::Sprite>& bgStarLayer() const { return _bgStarLayer; }
    const std::shared_ptr<rt::Quad>& darkRect() const { return _darkRect; }
    int focusMoveCount() const { return _focusMoveCount; }

  private:
    void moveFocusInGame();
    void moveFocusInGameCallback();
    void adjustTableMaskScale();
    void adjustTableMaskSize();
    void updateTutorialDialogSize();
    void layOutBackground();
    void layOutIngameUI();
    void placeCamera(Table& table);
    bool standsAtFocus() const;
    // Plays the window's matches if it has any, else only refills; the cascade runs either way.
    void cascadeWindowMatchesOrRefill();
    // Plays the window's matches if it has any; false (nothing started) when there is none.
    bool cascadeWindowMatches();
    void beginCascade();

    std::shared_ptr<rt::Quad> _tableMask;
    double _constantTableMaskX = 0, _constantTableMaskY = 0, _constantTableMaskWidth = 0,
           _constantTableMaskHeight = 0, _constantTableMaskScale = 1;
    double _tablePadding = 0;
    std::shared_ptr<rt::Tween> _tableMaskTween;
    // The image size the stars were last scattered over; none before the first scatter.
    std::optional<rt::Point> _starredBgSize;
    int _focusMoveCount = 0;
    // The hammer booster and the combo praise.
  public:
    static constexpr int hammerBlowFrame = 20;
    static constexpr int hammerPoints = 60;
    // The clip stands this far right of and above the struck cell's centre, in cells.
    static constexpr double hammerClipShiftX = 0.22;
    static constexpr double hammerClipShiftY = 0.25;
    static constexpr int greatMoveMinCombo = 8;
    static constexpr int greatMoveFirstBandTop = 20;
    static constexpr int greatMoveSecondBandTop = 30;
    // A tap that ended on the hammer control: arms or disarms it, or offers the hammer pack.
    void touchHammerUI();
    // The profile's answer to a hammer use: the hammers used (1 or 0) and the result.
    void useHammerSuccess(int used, ResultCode code);
    // Where the hammer clip stands for a struck cell, in the booster layer's (screen) coordinates.
    rt::Point hammerClipPosition(const Tile& tile) const;
    // The praise word for a combo counter of 8 or more, never `previous` within a band; draws from
    // rt::Random and updates `previous` (-1 after the strongest word, so any word may follow).
    static int chooseGreatMoveType(int combo, int& previous);
    const std::shared_ptr<HammerUI>& hammerUI() const { return _hammerUI; }
    // The hammer image while hammer mode is on; null otherwise.
    const std::shared_ptr<rt::Image>& hammerImage() const { return _hammerImage; }
    const std::shared_ptr<Tile>& hammerTargetTile() const { return _hammerTargetTile; }
    // The running blow clip, or null.
    std::shared_ptr<AnimationWithSound> hammerAnimation() const { return _hammerAnimation.lock(); }
    int previousGreatMoveType() const { return _previousGreatMoveType; }
    const std::shared_ptr<rt::Sprite>& boosterLayer() const { return _boosterLayer; }
    const std::shared_ptr<rt::Sprite>& greatMoveLayer() const { return _greatMoveLayer; }

  private:
    void createHammerUI();
    void layoutHammerUI();
    void endHammerMode();
    void hammerBlow();
    // The praise test of a settle with moves left.
    void checkGreatMove();

    std::shared_ptr<rt::Sprite> _hammerParent;
    std::shared_ptr<HammerUI> _hammerUI;
    std::shared_ptr<rt::Image> _hammerImage;
    std::shared_ptr<Tile> _hammerTargetTile;
    std::weak_ptr<AnimationWithSound> _hammerAnimation;
    int _previousGreatMoveType = -1;

  protected:
    void onDispose() override;

  private:
    // Touch selection.
    void selectTile(const std::shared_ptr<Tile>& tile);
    void clearSelection();
    void showHighlightOnSelection();
    bool isSelectable(const std::shared_ptr<Tile>& tile) const;
    std::shared_ptr<Tile> tileUnder(const rt::Touch& touch, bool selectableOnly) const;
    // Seams for the banners, the hammer and the swap of the following work; they take nothing yet.
    bool touchHammerButton(const rt::TouchEvent& event);
    bool skipHoldingBanner();
    void useHammer(const rt::Touch& touch);

    void loadLevelFile();
    void buildLevel(const LevelFile& file);
    // Gives the energy back and returns to the map: the player loses nothing to a broken level file.
    void abandonUnreadableLevel();
    int episode() const;
    std::string bgName(int index) const;
    void requestBackgrounds();
    bool pollBackgrounds();
    // Banners, the dialog cover and the tutorial dialog.
    void showEndGameDialog(std::string text);
    void endObjectiveDialog();
    // Where a banner of the given scaled height stands below the screen, in its centre and above it.
    static double belowScreenY(double height);
    static double aboveScreenY(double height);
    void layOutBannersAndCover();
    // Keeps a tween or timer so that the scene's end stops it.
    std::shared_ptr<rt::Tween> keep(std::shared_ptr<rt::Tween> tween);
    std::shared_ptr<rt::Tween> tweenTo(const std::shared_ptr<rt::DisplayObject>& target, double seconds,
                                       rt::Transition transition);
    void keepTimer(std::shared_ptr<DataTimer> timer);
    void stopHandles();
    template <typename F>
    auto guarded(F f);

    GameRecord _record;
    bool _levelReady = false;
    bool _exited = false;
    std::shared_ptr<rt::DisplayObject> _dialogCover;

    int _levelType = 0;
    int _subLevelType = -1;
    int _limitMoves = 1;
    int _usedMoves = 0;
    int _score = 0;
    int _numOfNeededAura = 0;
    int _numOfNeededMedal = 0;
    int _neededJewelsAmount = -1;
    std::vector<Table::FocusPoint> _focuses;
    int _currentFocusIndex = -1;
    int _destinationFocusIndex = -1;

    std::shared_ptr<Table> _table;
    std::shared_ptr<IngameUI> _ingameUI;
    std::shared_ptr<rt::Sprite> _bgLayer, _bgStarLayer, _tableMaskLayer, _tableLayer, _nonMaskLayer,
        _highlightLayer, _overlayGameLayer, _hudLayer, _aboveHudLayer, _boosterLayer, _greatMoveLayer,
        _dialogCoverLayer, _dialogLayer;
    std::shared_ptr<rt::Quad> _darkRect;
    // Landscape, then portrait; empty while missing.
    std::array<std::shared_ptr<rt::Image>, 2> _bgImages;
    bool _bgFailed = false;

    bool _revealed = false;
    int _revealCount = 0;
    int _panCount = 0;
    bool _ending = false;
    bool _endGameRun = false;
    bool _swappable = false;
    bool _animatingFalling = false;
    bool _startedTheGame = false;
    // Touch selection.
    std::shared_ptr<Tile> _selectedTile;
    std::shared_ptr<rt::Image> _selectedHighlight;
    rt::Point _previousMousePosition;
    bool _ignoreTouchEvents = false;
    bool _hammer = false;

    // Banners, the dialog cover and the tutorial dialog.
    std::shared_ptr<ObjectiveDialog> _objectiveDialog;
    std::shared_ptr<EndGameDialog> _endGameDialog;
    std::shared_ptr<DataTimer> _freezingObjectiveDialogTimer, _freezingEndGameDialogTimer;
    std::shared_ptr<TutorialDialog> _tutorialDialog;

    std::vector<std::weak_ptr<rt::Tween>> _tweens;
    std::vector<std::weak_ptr<DataTimer>> _timers;
};

// Wraps a handler so that it does nothing once the scene is gone or disposed.
template <typename F>
auto GamePlayScene::guarded(F f) {
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    return [weak, f = std::move(f)](auto&&... args) {
        auto self = weak.lock();
        if (!self || self->isDisposed()) return;
        f(static_cast<GamePlayScene&>(*self), std::forward<decltype(args)>(args)...);
    };
}

}  // namespace bm
