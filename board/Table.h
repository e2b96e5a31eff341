#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "board/BombType.h"

#include "runtime/anim/Tween.h"
#include "runtime/display/Sprite.h"

namespace bm {

class Tile;
class TileObject;
class Ore;
class Totem;
class Medal;
class MagitekTotem;
class TileTreasureBox;
class BombEffect;
class BombOneColour;
class BombOneRecolour;

// The play field of one level: owns the cells in the level file's order (the board order, the tie-break of
// every scan), the row-and-column lookup, the focus window, the drawing layers and the callbacks through
// which the board reports to the level. Always made with std::make_shared.
class Table : public rt::Sprite {
  public:
    // Bounds on what level data may ask for; beyond them a cell is refused (logged).
    static constexpr int maxRows = 64;
    static constexpr int maxColumns = 64;

    struct FocusPoint {
        int r = 0;
        int c = 0;
    };

    using ScoreFunction = std::function<void(int points)>;
    using JewelColourFunction = std::function<void(int colour, double x, double y)>;
    using MatchSFXFunction = std::function<void(int largestMatchSize)>;
    using OreCallback = std::function<void(const std::shared_ptr<Ore>&)>;
    using TreasureBoxCallback = std::function<void(const std::shared_ptr<TileTreasureBox>&)>;
    using TotemCallback = std::function<void(const std::shared_ptr<Totem>&)>;
    using MedalCallback = std::function<void(const std::shared_ptr<Medal>&)>;
    using MagitekTotemCallback = std::function<void(const std::shared_ptr<MagitekTotem>&)>;
    using TileCallback = std::function<void(const std::shared_ptr<Tile>&)>;

    // Match shapes. A record holds, for one anchor, the same-coloured cells around it in 28 slots (arms
    // left, right, up, down of four cells each, then four diagonal groups of three), the anchor in slot 28,
    // and the mask of the filled slots 0 to 27.
    static constexpr int matchTypeCount = 10;
    static constexpr int anchorSlot = 28;
    struct ConsideredTiles {
        std::array<std::shared_ptr<Tile>, anchorSlot + 1> tiles;
        std::uint32_t mask = 0;
    };
    // A shape: its mask (the bits of its slots) and its slots in member order.
    struct MatchFormula {
        std::uint32_t mask = 0;
        std::vector<int> slots;
    };
    struct PendingMatch {
        std::shared_ptr<Tile> tile;
        std::vector<std::shared_ptr<Tile>> tiles;
        int matchType = 0;
    };
    // Seconds a used-up piece's copy takes to fly onto the new bomb.
    static constexpr double combineFlySeconds = 0.25;

    // `nonMaskLayer`: the level's unmasked layer, which receives the bomb-effect and blocker-effect layers.
    // `highlightLayer`: the level's highlight layer, shown between the ward and shuffle layers.
    Table(std::shared_ptr<rt::DisplayObjectContainer> nonMaskLayer,
          std::shared_ptr<rt::DisplayObjectContainer> highlightLayer);

    // Building.
    void addTile(const std::shared_ptr<Tile>& tile, int row, int column);
    void buildMaskOfTile(const Tile& tile);
    void buildFastAccessTiles();

    // Cell access; out-of-range places and indices answer null.
    int getNumberOfTiles() const { return static_cast<int>(_tiles.size()); }
    std::shared_ptr<Tile> getTileAtIndex(int index) const;
    std::shared_ptr<Tile> getTileAtRowColumn(int row, int column) const;
    int getNumberOfRows() const { return _numberOfRows; }
    int getNumberOfColumns() const { return _numberOfColumns; }
    const std::vector<std::shared_ptr<Tile>>& tiles() const { return _tiles; }

    // Focus window: rows focusingRow .. focusingRow + focusingSize, columns likewise.
    bool isTileInFocus(const Tile& tile) const;
    double getFocusingRow() const { return _focusingRow; }
    double getFocusingColumn() const { return _focusingColumn; }
    double getFocusingSize() const { return _focusingSize; }
    void setFocusingRow(int row) { _focusingRow = row; }
    void setFocusingColumn(int column) { _focusingColumn = column; }

    // Board-wide flags.
    void setAuraMode(bool flag) { _auraMode = flag; }
    bool auraMode() const { return _auraMode; }
    void allowBlueFire() { _canHaveBlueFire = true; }
    bool canHaveBlueFire() const { return _canHaveBlueFire; }
    void setNeededOreColour(int colour) { _neededOreColour = colour; }
    int neededOreColour() const { return _neededOreColour; }
    void setFocusOrder(std::vector<FocusPoint> order) { _focusOrder = std::move(order); }
    const std::vector<FocusPoint>& focusOrder() const { return _focusOrder; }
    int currentFocusOrderIndex() const { return _currentFocusOrderIndex; }
    bool lockedByBombTwoColour() const { return _lockedByBombTwoColour; }
    // Held by the full-board bomb while it runs: finished effects then leave the refill to it.
    void setLockedByBombTwoColour(bool flag) { _lockedByBombTwoColour = flag; }

    // Treasure boxes not yet freed. The list stays empty until the boxes are placed.
    const std::vector<std::shared_ptr<TileTreasureBox>>& tboxes() const { return _tboxes; }
    bool areThereAnyTboxesAtTile(const Tile& tile) const;

    // Magitek totems not yet freed, in the order registered.
    void addMagitekTotem(const std::shared_ptr<MagitekTotem>& totem);
    // Takes the freed totem off the list, then reports it.
    void popMagitekTotem(const std::shared_ptr<MagitekTotem>& totem);
    int getNumberOfMagitekTotems() const { return static_cast<int>(_magitekTotems.size()); }
    // Frees the boxes none of whose cells keeps a crystal, last placed first.
    void checkTBoxes();

    // ---- Board goals and the moving focus window (TableGoals.cpp, TableFocus.cpp) ----
    // A box of `size` anchored at (row, column): s columns by 2s rows running right and down, or, with
    // `turned` 1, s rows by 2s columns running down and left. Sizes other than 2 and 3 take size 1's shape.
    void addTBox(int size, int row, int column, int turned);
    // Single crystals redraw for the boxes now placed; double crystals stay.
    void updateCrystalTiles();
    int getNumberOfRemainingTBoxes() const { return static_cast<int>(_tboxes.size()); }
    int getNumberOfMagitekTotemsInFocus() const;
    // At a rest on magitek levels: with no magitek totem left in the window, its bare magitek goes.
    bool clearEmptyMagitekToMoveOn();
    // Every magitek cover in the window breaks, whatever its level; true when there was one.
    bool destroyEveryFocusedMagitek();
    int getNumberOfAuraInFocus() const;
    const std::vector<std::shared_ptr<Totem>>& totems() const { return _totems; }
    const std::vector<std::shared_ptr<MagitekTotem>>& magitekTotems() const { return _magitekTotems; }
    // Moves the window along the focus order, or after the first totem still on the board.
    void updateFocus();
    // Cells in the window go on the display with what they hold, the others come off (not disposed).
    void updateTilesVisibility();
    void showEveryTile();
    // ---- end of board goals and focus ----

    // Match finding. Every collection leaves its marks set; the caller clears them at once.
    const std::array<std::vector<MatchFormula>, matchTypeCount>& matchFormulaseses() const {
        return _matchFormulaseses;
    }
    std::optional<ConsideredTiles> createConsideredTiles(const std::shared_ptr<Tile>& anchor) const;
    // The members of the first formula of `matchType` that fits and whose cells are unmarked, else empty.
    std::optional<std::vector<std::shared_ptr<Tile>>> hasMatchTypeAtConsideredTiles(
        const ConsideredTiles& record, int matchType) const;
    static void markMatchedTiles(Tile& anchor, const std::vector<std::shared_ptr<Tile>>& members);
    void retrieveAndMarkAnyMatchAtTile(const std::shared_ptr<Tile>& tile);
    void retrieveAndMarkAllMatches();
    void clearAllMatchedMark();
    bool hasAnyPendingMatches() const { return !_pendingMatches.empty(); }
    void clearAllPendingMatches() { _pendingMatches.clear(); }
    const std::vector<PendingMatch>& pendingMatches() const { return _pendingMatches; }

    // Performing matches.
    bool performAllPendingMatches();
    bool performMatchingTiles(const std::shared_ptr<Tile>& anchor,
                              const std::vector<std::shared_ptr<Tile>>& members, int matchType);
    static BombType bombTypeOfMatchType(int matchType);
    void matchDirectlyAtTile(Tile& tile, BombType bombType);
    void matchDirectlyAtTileNeedBreakAnimation(Tile& tile, BombType bombType, bool withBreakAnimation);
    void removeCombineTileObject(const rt::Tween& tween);

    // The bomb queue. A bomb set off gets its effect at once, on the bomb-effect layer, and waits in the
    // queue; the effects start last queued first. Types outside 1 to 9 create nothing.
    std::shared_ptr<BombEffect> triggerBomb(BombType type, const std::shared_ptr<Tile>& tile, int colour);
    // Starts one queued effect and scores it.
    void performBomb(const std::shared_ptr<BombEffect>& effect);
    // Starts every queued effect, then opens a new batch of start sounds; true when one started.
    bool performAllBombs();
    // The end report of a running effect: the bombs it set off start, then the board refills unless the
    // full-board bomb holds it.
    void doneBomb(BombEffect& effect);
    bool isProcessingBomb() const { return !_processingBombs.empty(); }
    const std::vector<std::shared_ptr<BombEffect>>& triggeredBombs() const { return _triggeredBombs; }
    const std::vector<std::shared_ptr<BombEffect>>& processingBombs() const { return _processingBombs; }

    // Flying-bomb targets. Neither marks the cell it returns; the bomb marks its target when it takes it.
    // The preferred cell by the level's goal (water ores, magitek and lightning, blockers, crystals, coal,
    // then aura, finish-line, needed-colour and bomb cells), else a random pick; null when none qualifies.
    std::shared_ptr<Tile> getUnmarkedObstructionTileExcludeTile(const std::shared_ptr<Tile>& startTile) const;
    // A random cell with something to hit, bounded by 1000 draws per cell of the board list.
    std::shared_ptr<Tile> getRandomlyUnmarkedTileExcludeTile(const std::shared_ptr<Tile>& startTile) const;
    static constexpr int randomTargetDrawsPerTile = 1000;

    // The refill: pieces drop along the out-orders and generators fill, straight drops before diagonal
    // ones, one diagonal drop at a time. Only the model changes; true when any step was counted.
    bool startResolvingNullTileObjects();
    // A refill stops after this many passes; only out-orders forming a cycle reach it.
    int maxRefillPasses() const;
    // The landing check over the whole focus window; true when it performed and started nothing.
    bool doneFallingAtTile(const std::shared_ptr<Tile>& tile);
    void waitForOreDropSFX() { _needOreDropSFX = true; }
    bool isWatingForOreDropSFX() const { return _needOreDropSFX; }

    // Totems still to bring to a finish line, in the order registered.
    void addTotem(const std::shared_ptr<Totem>& totem) { _totems.push_back(totem); }
    int getNumberOfTotems() const { return static_cast<int>(_totems.size()); }
    // The cell has taken the piece off the board already.
    void popTotem(const std::shared_ptr<Totem>& totem);
    void popMedal(const std::shared_ptr<Medal>& medal) const { gotMedal(medal); }

    // The water rise of one destroyed water ore.
    void increaseWaterLevelByTile(const std::shared_ptr<Ore>& ore);

    // Draws `second` just above `first` in the piece layer.
    void swapZOrderBetweenTileObjects(const TileObject& first, const TileObject& second);

    // Callback registry: each setter replaces the function set before; an unset one is skipped.
    void setIncreaseScoreFunction(ScoreFunction function) { _increaseScoreFunction = std::move(function); }
    void setGotJewelColourFunction(JewelColourFunction function) {
        _gotJewelColourCallback = std::move(function);
    }
    void setPlayMatchSFXFunction(MatchSFXFunction function) { _playMatchSFX = std::move(function); }
    void setGotWaterAtTileCallback(OreCallback callback) { _gotWaterAtTileCallback = std::move(callback); }
    void setGotTileTreasureBoxCallback(TreasureBoxCallback callback) {
        _gotTileTreasureBoxCallback = std::move(callback);
    }
    void setGotBubbleTotemCallback(TotemCallback callback) { _gotBubbleTotemCallback = std::move(callback); }
    void setGotMedalCallback(MedalCallback callback) { _gotMedalCallback = std::move(callback); }
    void setGotMagitekTotemCallback(MagitekTotemCallback callback) {
        _gotMagitekTotemCallback = std::move(callback);
    }
    void setDestroyedFireCallback(TileCallback callback) { _destroyedFireCallback = std::move(callback); }
    void setDestroyedLightningCallback(TileCallback callback) {
        _destroyedLightningCallback = std::move(callback);
    }

    // Reporting, for the board's own rules. Each calls a copy of the function, so a callback may replace
    // itself (or tear the level down) while it runs.
    void increaseScore(int points) const;
    void gotJewelColour(int colour, double x, double y) const;
    void playMatchSFX(int largestMatchSize) const;
    void gotWaterAtTile(const std::shared_ptr<Ore>& ore) const;
    void gotTileTreasureBox(const std::shared_ptr<TileTreasureBox>& box) const;
    void gotBubbleTotem(const std::shared_ptr<Totem>& totem) const;
    void gotMedal(const std::shared_ptr<Medal>& medal) const;
    void gotMagitekTotem(const std::shared_ptr<MagitekTotem>& totem) const;
    void destroyedFireAt(const std::shared_ptr<Tile>& tile) const;
    void destroyedLightningAt(const std::shared_ptr<Tile>& tile) const;

    // ---- Time bombs, end-of-level bombs, water rising, fire and lightning spread ----
    // Sets off every time bomb in the window in board order and starts the queue; true when one went off.
    bool performAllTimeBombs();
    // Sets off every bomb jewel in the window; the queue is left for the caller to start.
    bool triggerAllBombs();
    // Over the whole board, not only the window.
    void clearNewBombFlags();
    // The jewels of the window in board order, bombs or not (water ores are jewels, time bombs are not).
    std::vector<std::shared_ptr<Ore>> getAllBombs() const;
    std::vector<std::shared_ptr<Ore>> getAllNonBombs() const;
    bool hasAnyBombs() const;

    // Water: steps per destroyed water ore (level key "wi").
    void setWaterIncrement(int steps) { _waterIncrement = steps; }
    int waterIncrement() const { return _waterIncrement; }
    // 1 + the highest flooded row of the whole board, 0 when nothing is flooded.
    int getWaterLevel() const;
    // One water step; true when it listed any cell.
    bool incraseWaterLevelLoop();
    // One fill-down pass along the downward links; true when it flooded nothing.
    bool verifyWaterLevelLoop();
    // Full where the cell above is missing or flooded, the surface otherwise.
    void updateWaterTiles();
    // The rise animation of the top water row in the window.
    void animateWaterUp();
    // Once per frame: now and then one flooded cell of the window bubbles.
    void randomBubble();
    // The collection walk from `tile` over the flooded body it belongs to, listing the dry cells above it.
    using TileList = std::vector<std::shared_ptr<Tile>>;
    using TileSet = std::unordered_set<const Tile*>;
    void retrieveGonnaBeWaterTiles(const std::shared_ptr<Tile>& tile, TileList& list, TileSet& visited) const;
    // The row run of a listed cell, both ways until a hole, a warp node, a listed cell or the edge.
    void retrieveGonnaBeWaterInSameRow(const std::shared_ptr<Tile>& tile, TileList& list) const;

    // Fire and lightning spread, after a move that left them alone. Draws come from rt::Random::shared().
    bool increaseFire();
    // `tiles`: burning cells; one of them turns blue.
    void growBlueFireTile(const TileList& tiles);
    bool increaseLightning();
    // Whole-board queries.
    bool anyFireLeft() const;
    bool anyLightningLeft() const;
    int getNumberOfFires() const;
    int getNumberOfLightnings() const;
    // ---- end of time bombs, water, spread ----
    // ---- Pre-match clean-up, possible-move search, shuffle ----
    // Recolours plain jewels until no line of three and no 2x2 square of one colour is left on the board.
    // Bounded: a board whose allowed colours cannot break every shape keeps what it has (logged).
    void eliminateAllPreMatches();
    static constexpr int maxPreMatchDrawsPerCell = 32;
    static constexpr int maxPreMatchSweeps = 64;
    // The clean-up's own detectors. Type 1 asks for a line of three, types 2 and 3 for a square.
    std::optional<std::vector<std::shared_ptr<Tile>>> hasMatchTypeAtTile(const std::shared_ptr<Tile>& anchor,
                                                                         int matchType) const;
    std::optional<std::vector<std::shared_ptr<Tile>>> hasThreeMatchAtTile(
        const std::shared_ptr<Tile>& anchor) const;
    std::optional<std::vector<std::shared_ptr<Tile>>> has2x2MatchAtTile(
        const std::shared_ptr<Tile>& anchor) const;
    // The cells of the rectangle, row by row, that lie in the window, exist, are not `exclude` and are
    // unmarked.
    std::vector<std::shared_ptr<Tile>> getUnmatchTileFromRowToRowFromColumnToColumnExclude(
        int firstRow, int lastRow, int firstColumn, int lastColumn,
        const std::shared_ptr<Tile>& exclude) const;
    static bool doesMatchWithTiles(const Tile& anchor, const std::vector<std::shared_ptr<Tile>>& tiles);

    // The best swap in the window: the pair, and the cells the hint rocks (the pair first, then the
    // members of the matches the swap makes). The board model is left exactly as found.
    struct PossibleMove {
        std::vector<std::shared_ptr<Tile>> move;
        std::vector<std::shared_ptr<Tile>> highlight;
    };
    std::optional<PossibleMove> getBiggestMoves();
    bool areThereAnyPossibleMoves();

    // The plain jewels of the window fly together, are dealt out again until the window has no ready
    // match and a move, and fly back. The callback comes once, after the last landing (on the next frame
    // when nothing takes part), with true when the board then has a move; at the dealing's bounds the
    // pieces go back to their own cells and colours and it gets false.
    using DoneShufflingCallback = std::function<void(bool foundMove)>;
    static constexpr int maxFailedDeals = 10000;
    static constexpr int maxReadyMatchDeals = 100000;
    static constexpr int dealsPerRecolour = 100;
    void gatherTileObjectsForShufflingWithCallback(DoneShufflingCallback callback);
    void doneTweenShuffle();
    void shuffle();
    void doneTweenAfterShuffle(const std::shared_ptr<TileObject>& piece);
    rt::Point shufflingPoint() const;
    const std::vector<std::shared_ptr<Tile>>& shufflingTiles() const { return _shufflingTiles; }
    const std::vector<std::shared_ptr<TileObject>>& shufflingTileObjects() const {
        return _shufflingTileObjects;
    }
    int shufflingTweenCount() const { return _shufflingTweenCount; }

    // ---- Colour and recolour bomb combos, the full-board bomb (TableCombos.cpp) ----
    // Each makes its effect, chooses its victims in the window in board order, starts it at once without
    // the queue and scores it.
    void triggerOneColourBombCombo(const std::shared_ptr<Tile>& bombTile,
                                   const std::shared_ptr<Tile>& otherTile, BombType bombType);
    void triggerOneColourBomb(const std::shared_ptr<Tile>& bombTile, const std::shared_ptr<Tile>& otherTile);
    void triggerTwoColourBomb(const std::shared_ptr<Tile>& firstTile,
                              const std::shared_ptr<Tile>& secondTile);
    void triggerThreeColourBomb(const std::shared_ptr<Tile>& firstTile,
                                const std::shared_ptr<Tile>& secondTile);
    void unlockByBombTwoColour() { _lockedByBombTwoColour = false; }
    // `forcedColour` above 0 replaces the drawn colour when the jewel has the bomb's own colour.
    void triggerOneRecolourBomb(const std::shared_ptr<Tile>& bombTile, const std::shared_ptr<Tile>& otherTile,
                                int forcedColour);
    void triggerTwoRecolourBomb(const std::shared_ptr<Tile>& firstTile,
                                const std::shared_ptr<Tile>& secondTile);
    // A recolour effect the queue made: a victim colour other than its own is drawn, and it starts.
    void chainOneRecolourBomb(const std::shared_ptr<BombOneRecolour>& effect);
    // Its end after recolouring: the matches the new colours made, a refill (whatever the lock), the queue.
    void doneRecolourBomb(BombEffect& effect);
    // Its end after making bombs: the queue only; the new bombs refill when they end.
    void doneRecolourBombBombType(BombEffect& effect);
    static constexpr int oneColourComboScore = 2400;
    static constexpr int twoBombComboScore = 5600;
    static constexpr int threeColourComboScore = 12000;
    // ---- end of colour combos ----

    // Layers.
    using Layer = std::shared_ptr<rt::Sprite>;
    const Layer& tileBgLayerBottom() const { return _tileBgLayerBottom; }
    const Layer& tileBgLayerTop() const { return _tileBgLayerTop; }
    const Layer& tileLayer() const { return _tileLayer; }
    const Layer& treasureBoxLayer() const { return _treasureBoxLayer; }
    const Layer& crystalLayer() const { return _crystalLayer; }
    const Layer& tileWaterLayer() const { return _tileWaterLayer; }
    const Layer& tileBubbleLayer() const { return _tileBubbleLayer; }
    const Layer& fallingLineLayer() const { return _fallingLineLayer; }
    const Layer& behindOreLayer() const { return _behindOreLayer; }
    const Layer& oreLayer() const { return _oreLayer; }
    const Layer& tileObjectMaskLayer() const { return _tileObjectMaskLayer; }
    const Layer& blockerLayer() const { return _blockerLayer; }
    const Layer& finishLineLayer() const { return _finishLineLayer; }
    const Layer& wardLayer() const { return _wardLayer; }
    const std::shared_ptr<rt::DisplayObjectContainer>& highlightLayer() const { return _highlightLayer; }
    const Layer& shuffleLayer() const { return _shuffleLayer; }
    const Layer& bombEffectLayer() const { return _bombEffectLayer; }
    const Layer& blockerEffectLayer() const { return _blockerEffectLayer; }
    const std::shared_ptr<rt::DisplayObjectContainer>& nonMaskLayer() const { return _nonMaskLayer; }

  protected:
    void onDispose() override;

  private:
    void fillMatchFormulas();
    std::shared_ptr<Tile> tileInFocusAt(int row, int column) const;
    struct RefillStep {
        bool acted = false;
        bool dropped = false;
    };
    RefillStep refillStep(Tile& tile, bool straight, int& steps) const;

    // Flying-bomb targets and the colour bomb's victims.
    bool isFlyingBombTarget(const Tile& tile, const Tile* startTile) const;
    void chooseOneColourBombVictims(BombOneColour& effect, const Tile& startTile) const;
    // Combos: the jewels shown in the window outside the given cells, in board order.
    std::vector<std::shared_ptr<Ore>> focusedOresOutside(const Tile* first, const Tile* second) const;
    void startComboEffect(const std::shared_ptr<BombEffect>& effect, int score);
    void triggerFullBoardBomb(const std::shared_ptr<Tile>& firstTile, const std::shared_ptr<Tile>& secondTile,
                              int damage, int score);
    // An allowed colour other than `colour`, drawn again until it differs; none when no other is allowed.
    static std::optional<int> drawOtherAllowedColour(int colour);
    void setUpQueuedRecolourBomb(BombOneRecolour& effect, const Tile& startTile) const;

    template <typename Function, typename... Args>
    static void report(const Function& function, Args&&... args);

    // ---- Pre-match clean-up, possible-move search, shuffle ----
    int countPreMatchShapes() const;
    bool recolourPreMatchesOfPass(int matchType);
    struct MoveSearch;
    void fillMoveSearchPlaces(MoveSearch& search) const;
    void searchMoves(MoveSearch& search);
    int classifyMatchesAtTile(const std::shared_ptr<Tile>& tile, const TileObject& moved,
                              std::vector<std::shared_ptr<Tile>>& highlight);
    bool hasReadyMatch();
    void restoreShufflingPieces();
    void startShuffleFlight(const std::shared_ptr<TileObject>& piece, rt::Point to,
                            std::function<void()> done);
    std::vector<std::shared_ptr<Tile>> _shufflingTiles;
    std::vector<std::shared_ptr<TileObject>> _shufflingTileObjects;
    std::vector<int> _shufflingColours;
    int _shufflingTweenCount = 0;
    DoneShufflingCallback _doneShufflingCallback;
    bool _shuffleFoundMove = false;

    std::vector<std::shared_ptr<Tile>> _tiles;
    std::vector<std::shared_ptr<Tile>> _fastAccessTiles;
    int _numberOfRows = 0;
    int _numberOfColumns = 0;
    double _focusingRow = 0;
    double _focusingColumn = 0;
    double _focusingSize = 8;
    int _currentFocusOrderIndex = 0;
    std::vector<FocusPoint> _focusOrder;
    std::vector<std::shared_ptr<TileTreasureBox>> _tboxes;
    std::vector<std::shared_ptr<MagitekTotem>> _magitekTotems;
    std::vector<std::shared_ptr<Totem>> _totems;
    bool _needOreDropSFX = false;
    bool _loggedRefillBound = false;
    std::array<std::vector<MatchFormula>, matchTypeCount> _matchFormulaseses;
    std::vector<PendingMatch> _pendingMatches;
    std::vector<std::shared_ptr<BombEffect>> _triggeredBombs;
    std::vector<std::shared_ptr<BombEffect>> _processingBombs;
    bool _lockedByBombTwoColour = false;
    bool _canHaveBlueFire = false;
    // Water rising.
    int _waterIncrement = 1;
    bool _auraMode = false;
    int _neededOreColour = -1;

    ScoreFunction _increaseScoreFunction;
    JewelColourFunction _gotJewelColourCallback;
    MatchSFXFunction _playMatchSFX;
    OreCallback _gotWaterAtTileCallback;
    TreasureBoxCallback _gotTileTreasureBoxCallback;
    TotemCallback _gotBubbleTotemCallback;
    MedalCallback _gotMedalCallback;
    MagitekTotemCallback _gotMagitekTotemCallback;
    TileCallback _destroyedFireCallback;
    TileCallback _destroyedLightningCallback;

    std::shared_ptr<rt::DisplayObjectContainer> _nonMaskLayer;
    std::shared_ptr<rt::DisplayObjectContainer> _highlightLayer;
    Layer _tileBgLayerBottom;
    Layer _tileBgLayerTop;
    Layer _tileLayer;
    Layer _treasureBoxLayer;
    Layer _crystalLayer;
    Layer _tileWaterLayer;
    Layer _tileBubbleLayer;
    Layer _fallingLineLayer;
    Layer _behindOreLayer;
    Layer _oreLayer;
    Layer _tileObjectMaskLayer;
    Layer _blockerLayer;
    Layer _finishLineLayer;
    Layer _wardLayer;
    Layer _shuffleLayer;
    Layer _bombEffectLayer;
    Layer _blockerEffectLayer;
};

}  // namespace bm
