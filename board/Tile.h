#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BombType.h"
#include "board/Direction.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"

namespace bm {

class Table;
class TileObject;
class AnimationWithSound;
class Blocker;
class Fire;
class Lightning;
class TileCrystal;
class Aura;
class Ward;
class Ore;

// One cell of the board. A display container in the board's cell layer; what it draws goes into the
// board's shared layers (held weakly: the board owns them and the cell), placed at the cell's centre.
// Rows count from the bottom; columns from the left.
class Tile : public rt::Sprite {
  public:
    // Cell size and board frame in pixels: GlobalState's, under the names the board uses.
    static double& tileWidth;
    static double& tileHeight;
    static double& borderWidth;
    static constexpr double genBombEffectScale = 2;
    static constexpr std::uint32_t waterColour = 0x5055b8;

    using GotAuraCallback = std::function<void(const std::shared_ptr<Tile>&)>;

    Tile();

    // Position and board.
    void setRow(int row) { _row = row; }
    void setColumn(int column) { _column = column; }
    int getRow() const { return _row; }
    int getColumn() const { return _column; }
    void setTable(const std::shared_ptr<Table>& table) { _table = table; }
    std::shared_ptr<Table> getTable() const { return _table.lock(); }

    // Links. The integer forms take level data: a code outside 0..7 is logged and changes nothing; a
    // link to a cell of another board is logged and dropped.
    void setAdjacentTile(const std::shared_ptr<Tile>& tile, Direction direction);
    void setAdjacentTile(const std::shared_ptr<Tile>& tile, int directionCode);
    // A link entry of the level file: the cell at (row, column) of this cell's board. A hole or a place
    // off the board leaves the link null, logged.
    void setAdjacentTileAt(int directionCode, int row, int column);
    std::shared_ptr<Tile> getAdjacentTileAtDirection(Direction direction) const;
    std::shared_ptr<Tile> getAdjacentTileAtDirection(int directionCode) const;
    // Links one grid step away that are no warp nodes, in direction order.
    std::vector<std::shared_ptr<Tile>> getPhysicalAdjacentTiles() const;
    // Judged by the lowest direction that links to `tile`.
    bool isPhysicalAdjacentTile(const Tile& tile) const;
    int getPhysicalAdjacentTileDirection(const Tile& tile) const;  // -1 for none

    // Direction lists, from level data: bad codes are logged and left out.
    void setInorder(const std::vector<int>& codes);
    void setInorderWater(const std::vector<int>& codes);
    void setOutorder(const std::vector<int>& codes);
    void setOutorderWater(const std::vector<int>& codes);
    const std::vector<Direction>& inorder() const { return _inorder; }
    const std::vector<Direction>& inorderWater() const { return _inorderWater; }
    const std::vector<Direction>& outorder() const { return _outorder; }
    const std::vector<Direction>& outorderWater() const { return _outorderWater; }
    // The flooded lists while watering > 0, else the dry ones.
    const std::vector<Direction>& currentInorder() const;
    const std::vector<Direction>& currentOutorder() const;
    int watering() const { return _watering; }
    void setWatering(int value) { _watering = value; }
    // The first direction of the current in-order whose link is `tile`, else -1.
    int getAdjacentInDirection(const Tile& tile) const;

    // Warp nodes.
    bool isWarpNode() const { return _warp; }
    void beWarpNode();

    bool canBeSelected() const;

    // Object slot. Readers outside the cell see no object while a magitek covers it.
    std::shared_ptr<TileObject> getTileObject() const;
    void setTileObject(const std::shared_ptr<TileObject>& object);
    void setTileObjectInstantly(const std::shared_ptr<TileObject>& object);
    void initTileObject(const std::shared_ptr<TileObject>& object);
    bool isTileObjectReady() const;
    bool isMagiteked() const { return _magiteked; }

    // Generator. A queue entry: tob "ore" (with optional oc colour, wo 1 for water, bt bomb), "c" a coal,
    // "md" a medal; anything else blocks the queue at its head.
    struct GeneratorEntry {
        std::optional<std::string> tob = std::nullopt;
        std::optional<int> oc = std::nullopt;
        std::optional<int> wo = std::nullopt;
        std::optional<int> bt = std::nullopt;
    };
    void setGenType(int type) { _tileObjectGeneratorType = type; }
    void setGenDirection(int directionCode);
    // The cell keeps its own copy: the level data stays cached for a replay.
    void setGeneratorValueList(const std::vector<GeneratorEntry>& list) {
        _generatorValueList.assign(list.begin(), list.end());
    }
    const std::deque<GeneratorEntry>& generatorValueList() const { return _generatorValueList; }
    // Ratios are percent chances.
    void setGenWaterRatio(double ratio) { _genWaterRatio = ratio; }
    void setGenCoalRatio(double ratio) { _genCoalRatio = ratio; }
    void setGenMedalRatio(double ratio) { _genMedalRatio = ratio; }
    void setGenBombRatio(double ratio) { _genBombRatio = ratio; }
    void setGenBombType(BombType type) { _genBombType = type; }
    // An empty colour list counts as none.
    void setIncludeOreColourList(std::optional<std::vector<int>> list);
    void setGenOreColourList(std::optional<std::vector<int>> list);
    bool isTileObjectGenerator() const { return _tileObjectGeneratorType > 0; }
    bool canGenerateTileObject() const;
    // Makes one piece entering from the generator's side; only type 1 makes anything.
    void generateTileObject();
    const std::shared_ptr<TileObject>& latestGeneratedTileObject() const {
        return _latestGeneratedTileObject;
    }

    // Drops. Only the sender's out-order decides the direction; straight ones carry on through warp nodes.
    bool canReceiveTileObjectFromTile(const Tile& sender) const;
    bool canDropDirectly() const;
    bool canDropIndirectly() const;
    bool dropTileObjectDirectly();
    bool dropTileObjectIndirectly();
    // Advances the slot's piece; true while it still moves or settles.
    bool animateTileObjectFalling(double ms);
    // After a swap: a totem on a finish line (or a medal on a falling line) is collected at once.
    bool checkTotemArrival();
    bool checkMedalArrival();

    // Marks.
    void setMatched(bool value) { _matched = value; }
    bool wasMatched() const { return _matched; }
    void setMarkedByOneObstructionBomb(bool value) { _markedByOneObstructionBomb = value; }
    bool wasMarkedByOneObstructionBomb() const { return _markedByOneObstructionBomb; }
    // Covered by magitek over a magitek totem or a water ore: a flying bomb's first choices.
    bool isTargetForMagitek() const;

    void setGotAuraCallback(GotAuraCallback callback) { _gotAuraCallback = std::move(callback); }

    // The board's shared layers.
    using Layer = std::shared_ptr<rt::DisplayObjectContainer>;
    void setTileBgLayerBottom(const Layer& layer) { _tileBgLayerBottom = layer; }
    void setTileBgLayerTop(const Layer& layer) { _tileBgLayerTop = layer; }
    void setOreLayer(const Layer& layer) { _oreLayer = layer; }
    void setBlockerLayer(const Layer& layer) { _blockerLayer = layer; }
    void setBlockerEffectLayer(const Layer& layer) { _blockerEffectLayer = layer; }
    void setFinishLineLayer(const Layer& layer) { _finishLineLayer = layer; }
    void setFallingLineLayer(const Layer& layer) { _fallingLineLayer = layer; }
    void setTileWaterLayer(const Layer& layer) { _tileWaterLayer = layer; }
    void setTileBubbleLayer(const Layer& layer) { _tileBubbleLayer = layer; }
    void setCrystalLayer(const Layer& layer) { _crystalLayer = layer; }
    void setWardLayer(const Layer& layer) { _wardLayer = layer; }
    Layer getOreLayer() const { return _oreLayer.lock(); }

    // Background: the cell's frame quad and, on every other cell, the checkerboard picture.
    void updateTileCore();
    const std::shared_ptr<rt::Quad>& tileBgQuad() const { return _tileBgQuad; }
    const std::shared_ptr<rt::Image>& tileBg() const { return _tileBg; }

    // The sparkle of a jewel turning into a bomb, over the cell in the blocker-effect layer.
    void playGenBombAnimation();

    // ---- Cell layers: blockers, crystals, water, aura, lines, ward ----

    // Blockers: centred on the cell in the blocker layer; the stack is bottom first. Lock, shell, magitek
    // and fire go on top of both; a lightning under everything, at the bottom of the board's layer too.
    void addTileLock();
    void addShell(int level);
    void addTileMagitek(int level);
    void addFireWithType(int level, bool animate);
    // Caught from a neighbour: the slot's object goes without any report.
    void beOnFire();
    void beOnBlueFire();
    // Random draws, in order: the turn, the mirror, then (with strike) the strike's scale and tilt.
    void addLightning(int level, bool strike);
    void playLightningStrikeEffect(const std::shared_ptr<Lightning>& lightning);
    void increaseLightningLevel();
    const std::vector<std::shared_ptr<Blocker>>& blockers() const { return _blockers; }

    bool hasAnyBlocker() const { return !_blockers.empty(); }
    bool isOnFire() const;
    bool isOnBlueFire() const;
    int getLightningLevel() const;
    bool isOnLightning() const { return getLightningLevel() > 0; }
    // The highest level since the cell last lost its lightning.
    int getHighestLightningLevel() const { return _highestLightningLevel; }
    bool containCoal() const;
    bool hasAnyCrystalBlockers() const { return !_crystalBlockers.empty(); }
    bool isFinishLine() const { return _finishLine != nullptr; }
    bool isFallingLine() const { return _fallingLine != nullptr; }
    bool hasAura() const { return _aura != nullptr; }
    bool isFlooded() const { return _watering > 0; }

    // Crystals: code 1 a single crystal, any other a double one.
    void addCrystalTile(int code);
    void updateCrystalTile();
    const std::vector<std::shared_ptr<TileCrystal>>& crystalBlockers() const { return _crystalBlockers; }

    // Water. setWater changes no picture; the three pictures replace one another, nothing on a warp node.
    void setWater(int value) { _watering = value; }
    void beFullFlooded();
    void beHalfFlooded();
    void animateWaterUp();
    void playBubble();
    const std::shared_ptr<rt::DisplayObject>& waterTile() const { return _waterTile; }

    // Lit once for the level. Animated lighting is refused on warp nodes and blocked cells and reports
    // the cell through the got-aura callback; the still form lights any cell silently.
    void litAuraNeedAnimation(bool animate);
    const std::shared_ptr<Aura>& aura() const { return _aura; }

    // Lines. A side of 2 or 6 stands the line along the left or right edge; any other side leaves it.
    void beFinishLine();
    void beFallingLine();
    void setFinishLineDirection(int side);
    void setFallingLineDirection(int side);
    const std::shared_ptr<rt::Image>& finishLine() const { return _finishLine; }
    const std::shared_ptr<rt::Image>& fallingLine() const { return _fallingLine; }

    // The generator's marker, beside the cell on `side` (0, 2, 4 or 6).
    void addWard(int type, int side);
    const std::shared_ptr<Ward>& ward() const { return _ward; }

    // ---- Damage rules ----
    // Hits outside the focus window do nothing: the direct, the indirect and the bomb hit.

    // The direct hit: bomb type None destroys, another turns the cell's jewel into that bomb. Without the
    // break animation a destroyed jewel goes silently (the match reports its colour itself).
    void matchDirectly(BombType bombType) { matchDirectlyNeedBreakAnimation(bombType, true); }
    void matchDirectlyNeedBreakAnimation(BombType bombType, bool withBreakAnimation);
    // A direct hit on a grid neighbour.
    void matchIndirectly();
    // An explosion over the cell; with aura the cell's aura is lit when the hit gets through.
    void damagedByBombWithAura(bool withAura);
    // Sets off the bomb jewel in the slot: its effect is asked of the board, its colour reported.
    void triggerBomb();
    void recolourToBombType(BombType bombType);
    // Clears a spent colour or recolour bomb's own cell.
    void removeBombOneColourDone();
    // Takes the object out for a combination of two swapped bombs.
    void removeTileObjectForBombCombo();
    void addThreeRadiusTimeBomb(int colour, double x, double y);
    // One hit on a blocker of the stack, found at `index` (or, if the stack changed, wherever it lies).
    void damageFire(const std::shared_ptr<Fire>& fire, std::size_t index);
    // The lightning's remaining level, 0 when it is gone.
    int damageLightning(const std::shared_ptr<Lightning>& lightning, std::size_t index);
    // The topmost magitek goes, whatever its level; a magitek totem under it stays.
    void destroyMagitek();
    void freeMagitekTotemIfAny();
    // ---- end of damage rules ----

    // The focus window moved: shown puts back what is off the display, hidden takes it off (not disposed).
    void updateVisibility(bool shown);

    // ---- end of cell layers ----

    // A falling piece's arrival at its last destination (and again when its landing ends), and its pass
    // through a destination on the way: the landing check, and the collection of totems and medals.
    virtual void tileObjectArrivedCallback();
    virtual void tileObjectPassedCallback(const std::shared_ptr<TileObject>& object);

  protected:
    void onDispose() override;

  private:
    // The link in that direction passes when it is no warp node and lies one grid step away.
    bool passesPhysicalTest(Direction direction) const;
    std::optional<Direction> lowestDirectionTo(const Tile& tile) const;
    void placeObjectInCell(const std::shared_ptr<TileObject>& object);

    // ---- Generators and drops ----
    using WarpPath = std::vector<const Tile*>;
    std::shared_ptr<TileObject> makeGeneratedObject();
    std::shared_ptr<Ore> makeRandomOre();
    void placeGeneratedObject(const std::shared_ptr<TileObject>& object);
    void setGeneratedStartPosition(TileObject& object) const;
    // Warp nodes already met on this walk are refused, so a cycle of warp nodes ends.
    bool canReceiveFrom(const Tile& sender, WarpPath& met) const;
    bool canDrop(bool straight) const;
    bool drop(bool straight, WarpPath& met);
    // Takes a collected piece off the cell and the display (not disposed).
    std::shared_ptr<TileObject> takeOutForGoal();
    void removeBackground();

    // ---- Damage rules ----
    enum class HitEffect { Lock, Rock, Magitek, Crystal, Coal, Jewel, Fire, Lightning };
    void playHitEffect(HitEffect effect, double x, double y, int level = 0);
    bool guardedHit() const;
    std::shared_ptr<Tile> self();
    // By value: callers may pass an element of the stack itself.
    void removeBlocker(std::shared_ptr<Blocker> blocker, std::optional<std::size_t> index = {});
    void breakLock(std::shared_ptr<Blocker> lock);
    // A shell or magitek loses a level or goes.
    void hitLayeredBlocker(const std::shared_ptr<Blocker>& blocker, std::size_t index);
    // The slot's jewel under a direct or bomb hit.
    void hitJewel(BombType bombType, bool withBreakAnimation);
    void hitCrystals();
    void destroyCoal();
    // The topmost TileLock of the stack, or none.
    std::optional<std::size_t> topmostLockIndex() const;
    void clearSlot();

    // ---- Cell layers ----
    void pushBlocker(const std::shared_ptr<Blocker>& blocker);
    void placeAtCentre(rt::DisplayObject& object) const;
    // Takes the water picture off the clock and the display, for good.
    void clearWaterTile();
    std::shared_ptr<AnimationWithSound> newWaterAnimation(const std::string& prefix, bool loop);
    void turnLine(rt::DisplayObject& line, int side) const;
    void disposeLayers();

    std::vector<std::shared_ptr<Blocker>> _blockers;
    int _highestLightningLevel = 0;
    std::vector<std::shared_ptr<TileCrystal>> _crystalBlockers;
    std::shared_ptr<rt::DisplayObject> _waterTile;
    std::shared_ptr<Aura> _aura;
    std::shared_ptr<rt::Image> _finishLine;
    std::shared_ptr<rt::Image> _fallingLine;
    std::shared_ptr<Ward> _ward;
    // ---- end of cell layers ----

    int _row = 0;
    int _column = 0;
    std::weak_ptr<Table> _table;
    // Weak: cells refer to each other in every direction; the board owns them all.
    std::array<std::weak_ptr<Tile>, kDirectionCount> _adjacentTiles;
    std::vector<Direction> _inorder;
    std::vector<Direction> _inorderWater;
    std::vector<Direction> _outorder;
    std::vector<Direction> _outorderWater;
    int _watering = 0;
    bool _warp = false;
    std::shared_ptr<TileObject> _tileObject;
    bool _magiteked = false;
    bool _matched = false;
    bool _markedByOneObstructionBomb = false;
    int _tileObjectGeneratorType = 0;
    Direction _tileObjectGeneratorDirection = Direction::Up;
    std::shared_ptr<TileObject> _latestGeneratedTileObject;
    std::deque<GeneratorEntry> _generatorValueList;
    bool _loggedStuckQueue = false;
    double _genWaterRatio = 0;
    double _genCoalRatio = 0;
    double _genMedalRatio = 0;
    double _genBombRatio = 0;
    BombType _genBombType = BombType::None;
    std::optional<std::vector<int>> _genOreColourList;
    std::optional<std::vector<int>> _includeOreColourList;
    GotAuraCallback _gotAuraCallback;
    std::shared_ptr<rt::Image> _tileBg;
    std::shared_ptr<rt::Quad> _tileBgQuad;

    std::weak_ptr<rt::DisplayObjectContainer> _tileBgLayerBottom;
    std::weak_ptr<rt::DisplayObjectContainer> _tileBgLayerTop;
    std::weak_ptr<rt::DisplayObjectContainer> _oreLayer;
    std::weak_ptr<rt::DisplayObjectContainer> _blockerLayer;
    std::weak_ptr<rt::DisplayObjectContainer> _blockerEffectLayer;
    std::weak_ptr<rt::DisplayObjectContainer> _finishLineLayer;
    std::weak_ptr<rt::DisplayObjectContainer> _fallingLineLayer;
    std::weak_ptr<rt::DisplayObjectContainer> _tileWaterLayer;
    std::weak_ptr<rt::DisplayObjectContainer> _tileBubbleLayer;
    std::weak_ptr<rt::DisplayObjectContainer> _crystalLayer;
    std::weak_ptr<rt::DisplayObjectContainer> _wardLayer;
};

}  // namespace bm
