/*
 * Runs one cell of the board: its links to other cells, the piece in its slot, the blockers and
 * crystals on it, and the pictures it puts into the board's layers. Hits work through the blockers
 * from the back of the list, which is the top, and reach the piece and crystals only if nothing
 * stops them. Generators put new pieces beyond the cell, drops hand them on along the ordered
 * links, and arrivals take goal pieces off. The slot may hold a piece hidden under magitek, so
 * code here often reads the raw slot instead of the getter. Calls into the table can change this
 * cell, so values are copied and the cell is held first.
 */
#include "board/Tile.h"

#include <algorithm>
#include <cstdlib>
#include <numbers>

#include "board/Table.h"
#include "board/TileObject.h"
// Cell layers
#include "board/Aura.h"
#include "board/BoardArt.h"
#include "board/BombObstruction.h"
#include "board/Coal.h"
#include "board/Fire.h"
#include "board/Lightning.h"
#include "board/MagitekTotem.h"
#include "board/Medal.h"
#include "board/Ore.h"
#include "board/TileCrystal.h"
#include "board/TileLock.h"
#include "board/TileMagitek.h"
#include "board/TileShell.h"
#include "board/TimeBomb.h"
#include "board/Totem.h"
#include "board/Ward.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/Helper.h"
#include "shell/SH.h"
#include "shell/SoundManager.h"

namespace bm {

// These are references, not copies: a change of the global cell size is seen by every cell at
// once, though pictures already placed keep their old size and position.
double& Tile::tileWidth = GlobalState::tileWidth;
double& Tile::tileHeight = GlobalState::tileHeight;
double& Tile::borderWidth = GlobalState::borderWidth;

namespace {

// Codes outside 0..7 are left out and the rest keep their order, which matters because drops try
// directions in list order. For example {4, 9, 3} becomes the directions 4 and 3.
std::vector<Direction> directionsFrom(const std::vector<int>& codes, const char* listName, const Tile& tile) {
    std::vector<Direction> result;
    result.reserve(codes.size());
    for (int code : codes) {
        if (auto direction = directionFromCode(code)) {
            result.push_back(*direction);
        } else {
            rt::log().warn("cell ({}, {}): direction {} in {} is not 0..7, left out", tile.getRow(),
                           tile.getColumn(), code, listName);
        }
    }
    return result;
}

// Gives an empty result for a bad code, and the callers then leave the cell as it was.
std::optional<Direction> checkedDirection(int code, const char* operation, const Tile& tile) {
    auto direction = directionFromCode(code);
    if (!direction)
        rt::log().warn("cell ({}, {}): {} with direction {}, not 0..7, ignored", tile.getRow(),
                       tile.getColumn(), operation, code);
    return direction;
}

}  // namespace

Tile::Tile() = default;

// A null cell clears the link. A cell of another board clears it too, rather than leaving the
// former link in place.
void Tile::setAdjacentTile(const std::shared_ptr<Tile>& tile, Direction direction) {
    if (tile && tile->getTable() != getTable()) {
        rt::log().error("cell ({}, {}): link {} to a cell of another board, dropped", _row, _column,
                        codeOf(direction));
        _adjacentTiles[codeOf(direction)].reset();
        return;
    }
    _adjacentTiles[codeOf(direction)] = tile;
}

void Tile::setAdjacentTile(const std::shared_ptr<Tile>& tile, int directionCode) {
    if (auto direction = checkedDirection(directionCode, "link", *this)) setAdjacentTile(tile, *direction);
}

// Looks the target up by position, so the cell must already belong to a table. When nothing is
// found, the null goes on to setAdjacentTile and clears whatever link was there.
void Tile::setAdjacentTileAt(int directionCode, int row, int column) {
    auto direction = checkedDirection(directionCode, "link", *this);
    if (!direction) return;
    auto table = getTable();
    auto tile = table ? table->getTileAtRowColumn(row, column) : nullptr;
    if (!tile)
        rt::log().warn("cell ({}, {}): link {} to ({}, {}), a hole or off the board, is no link", _row,
                       _column, directionCode, row, column);
    setAdjacentTile(tile, *direction);
}

// Links are weak, so neighbours do not keep each other alive; a link to a destroyed cell reads as
// null.
std::shared_ptr<Tile> Tile::getAdjacentTileAtDirection(Direction direction) const {
    return _adjacentTiles[codeOf(direction)].lock();
}

std::shared_ptr<Tile> Tile::getAdjacentTileAtDirection(int directionCode) const {
    auto direction = checkedDirection(directionCode, "link lookup", *this);
    return direction ? getAdjacentTileAtDirection(*direction) : nullptr;
}

// A link need not join cells that touch, so the positions decide. From (3, 4), a link to (3, 5)
// has distance 1 and passes; one to (4, 5) has distance 2 and fails.
bool Tile::passesPhysicalTest(Direction direction) const {
    auto tile = getAdjacentTileAtDirection(direction);
    if (!tile || tile->isWarpNode()) return false;
    return std::abs(tile->_row - _row) + std::abs(tile->_column - _column) == 1;
}

std::vector<std::shared_ptr<Tile>> Tile::getPhysicalAdjacentTiles() const {
    // The move search asks this hundreds of times a settle: one lock per link and one allocation.
    std::vector<std::shared_ptr<Tile>> result;
    result.reserve(4);
    // Applies the same test as passesPhysicalTest, written out to lock each link once; a change to
    // one must be made to the other. A cell linked in two directions would be listed twice.
    for (const auto& link : _adjacentTiles) {
        auto tile = link.lock();
        if (!tile || tile->isWarpNode()) continue;
        if (std::abs(tile->_row - _row) + std::abs(tile->_column - _column) == 1)
            result.push_back(std::move(tile));
    }
    return result;
}

// If two directions lead to the same cell, the lower code wins, so the direction reported for a
// neighbour does not depend on the order in which links were set.
std::optional<Direction> Tile::lowestDirectionTo(const Tile& tile) const {
    for (int code = 0; code < kDirectionCount; ++code) {
        if (_adjacentTiles[code].lock().get() == &tile) return static_cast<Direction>(code);
    }
    return std::nullopt;
}

bool Tile::isPhysicalAdjacentTile(const Tile& tile) const {
    auto direction = lowestDirectionTo(tile);
    return direction && passesPhysicalTest(*direction);
}

// The answer -1 covers both a cell that is not linked and one that is linked but does not touch
// this one or is a warp node.
int Tile::getPhysicalAdjacentTileDirection(const Tile& tile) const {
    auto direction = lowestDirectionTo(tile);
    return direction && passesPhysicalTest(*direction) ? codeOf(*direction) : -1;
}

void Tile::setInorder(const std::vector<int>& codes) {
    _inorder = directionsFrom(codes, "io", *this);
}
void Tile::setInorderWater(const std::vector<int>& codes) {
    _inorderWater = directionsFrom(codes, "iow", *this);
}
void Tile::setOutorder(const std::vector<int>& codes) {
    _outorder = directionsFrom(codes, "oo", *this);
}
void Tile::setOutorderWater(const std::vector<int>& codes) {
    _outorderWater = directionsFrom(codes, "oow", *this);
}

// Returns a reference to the member list, so the order lists must not be set again while a caller
// is looping over it.
const std::vector<Direction>& Tile::currentInorder() const {
    return _watering > 0 ? _inorderWater : _inorder;
}
const std::vector<Direction>& Tile::currentOutorder() const {
    return _watering > 0 ? _outorderWater : _outorder;
}

// Looks through the current in-order, not all links: a neighbour that is linked but not listed as
// a source gives -1.
int Tile::getAdjacentInDirection(const Tile& tile) const {
    for (Direction direction : currentInorder()) {
        if (getAdjacentTileAtDirection(direction).get() == &tile) return codeOf(direction);
    }
    return -1;
}

// updateTileCore returns early on a warp node, so a background removed here is not built again by
// it.
void Tile::beWarpNode() {
    _warp = true;
    // Hiding the cell hides its aura, its only child.
    setVisible(false);
    removeBackground();
}

void Tile::removeBackground() {
    if (_tileBgQuad) _tileBgQuad->removeFromParent(true);
    _tileBgQuad.reset();
    if (_tileBg) _tileBg->removeFromParent(true);
    _tileBg.reset();
}

bool Tile::canBeSelected() const {
    return !_warp && _blockers.empty();
}

// Reports a piece under magitek as absent, so matching and targeting pass it by. Whether the cell
// is really free must be read from _tileObject, as canReceiveFrom does.
std::shared_ptr<TileObject> Tile::getTileObject() const {
    return _magiteked ? nullptr : _tileObject;
}

// Reads the raw slot, since getTileObject gives null in just the case asked about here.
bool Tile::isTargetForMagitek() const {
    if (!_magiteked || !_tileObject) return false;
    if (std::dynamic_pointer_cast<MagitekTotem>(_tileObject)) return true;
    auto ore = std::dynamic_pointer_cast<Ore>(_tileObject);
    return ore && ore->isWaterOre();
}

// The former piece is neither detached nor told that it lost its cell. Where one may be present,
// it has to be moved out or cleared first, or its picture stays on the board.
void Tile::setTileObject(const std::shared_ptr<TileObject>& object) {
    _tileObject = object;
    if (object) object->setOwnerTile(std::static_pointer_cast<Tile>(weak_from_this().lock()));
}

void Tile::placeObjectInCell(const std::shared_ptr<TileObject>& object) {
    setTileObject(object);
    if (!object) return;
    object->setX(x());
    object->setY(y());
    // A piece that is already displayed keeps its parent and so its place in the drawing order.
    if (!object->hasParent()) {
        if (auto layer = getOreLayer()) layer->addChild(object);
    }
    // The next generated piece lines up beyond this one, as setGeneratedStartPosition starts from
    // the latest piece.
    if (canGenerateTileObject()) _latestGeneratedTileObject = object;
}

void Tile::setTileObjectInstantly(const std::shared_ptr<TileObject>& object) {
    placeObjectInCell(object);
}

void Tile::initTileObject(const std::shared_ptr<TileObject>& object) {
    placeObjectInCell(object);
}

bool Tile::isTileObjectReady() const {
    return _tileObject && !_tileObject->isTravelling();
}

void Tile::setGenDirection(int directionCode) {
    if (auto direction = checkedDirection(directionCode, "generator side", *this))
        _tileObjectGeneratorDirection = *direction;
}

// The generator side must also be in the current in-order. As that list depends on watering, a
// cell may be able to generate in one state and not in the other.
bool Tile::canGenerateTileObject() const {
    if (!isTileObjectGenerator() || !canBeSelected()) return false;
    for (Direction direction : currentInorder()) {
        if (direction == _tileObjectGeneratorDirection) return true;
    }
    return false;
}

// The plain quad is built once and kept, while the picture on top is made anew on each call. The
// layers and the row and column must be set before this runs.
void Tile::updateTileCore() {
    if (_warp) return;
    if (!_tileBgQuad) {
        if (auto layer = _tileBgLayerBottom.lock()) {
            _tileBgQuad = std::make_shared<rt::Quad>(tileWidth + 2 * borderWidth,
                                                     tileHeight + 2 * borderWidth, GameConfig::tableBgColour);
            // The quad is placed by its corner. With a cell 40 wide and a border of 2, it is 44
            // wide and starts 22 left of the centre, so borders of neighbouring cells overlap.
            _tileBgQuad->setX(x() - tileWidth / 2 - borderWidth);
            _tileBgQuad->setY(y() - tileHeight / 2 - borderWidth);
            layer->addChild(_tileBgQuad);
        }
    }
    if (_tileBg) _tileBg->removeFromParent(true);
    _tileBg.reset();
    // Gives a chequered pattern: cell (1, 3) has (1 + 3) % 2 = 0 and gets the picture, while (2,
    // 3) gives 1 and keeps the plain quad.
    if ((_row % 2 + _column) % 2 != 0) return;
    auto layer = _tileBgLayerTop.lock();
    if (!layer) return;
    _tileBg = GameAssets::shared().newImageFromTextureAtlas("tiles", "tile-bg");
    if (!_tileBg) {
        rt::log().warn("cell ({}, {}): no picture \"tile-bg\" in atlas \"tiles\"", _row, _column);
        return;
    }
    _tileBg->alignPivot();
    _tileBg->setX(x());
    _tileBg->setY(y());
    layer->addChild(_tileBg);
}

// Backgrounds, blockers, crystals and lines sit in layers of the board, not under this sprite, so
// they have to be removed by hand before the base class finishes.
void Tile::onDispose() {
    removeBackground();
    disposeLayers();
    if (_tileObject) _tileObject->dispose();
    rt::Sprite::onDispose();
}

void Tile::playGenBombAnimation() {
    auto layer = _blockerEffectLayer.lock();
    if (!layer || isDisposed()) return;
    auto effect = SH::newAnimation(GameAssets::shared().getTextureAtlas("ingame"), "gen-bomb-");
    // Each axis mirrored at random, the horizontal one drawn first.
    const double scaleX = rt::Random::shared().next() > 0.5 ? -genBombEffectScale : genBombEffectScale;
    const double scaleY = rt::Random::shared().next() > 0.5 ? -genBombEffectScale : genBombEffectScale;
    effect->setScaleX(scaleX);
    effect->setScaleY(scaleY);
    effect->setX(x());
    effect->setY(y());
    layer->addChild(effect);
    SH::startAnimation(effect, true);
}

}  // namespace bm

// ---- Cell layers: blockers, crystals, water, aura, lines, ward ----

namespace bm {

namespace {

constexpr double quarterTurn = std::numbers::pi / 2;
constexpr int strikeSoundFrame = 2;
constexpr int strikeAppearFrame = 5;
constexpr double bubbleDelayMs = 500;
constexpr double bubbleSpread = 0.4;
constexpr double wardGap = 0.12;
constexpr double wardScale = 0.74;

double degrees(double value) {
    return value * std::numbers::pi / 180;
}

// The test is a plain function pointer, so a lambda passed here cannot capture, and callers have
// to name Kind because it cannot be deduced from a lambda.
template <typename Kind>
bool holds(const std::vector<std::shared_ptr<Blocker>>& blockers, bool (*test)(const Kind&)) {
    return std::any_of(blockers.begin(), blockers.end(), [&](const std::shared_ptr<Blocker>& blocker) {
        auto* kind = dynamic_cast<const Kind*>(blocker.get());
        return kind && test(*kind);
    });
}

// A line's picture, or an empty stand-in without art: its presence is what makes the line.
std::shared_ptr<rt::Image> linePicture(const std::string& name) {
    auto image = BoardArt::centredImage("tiles", name);
    return image ? image : std::make_shared<rt::Image>(nullptr);
}

}  // namespace

void Tile::placeAtCentre(rt::DisplayObject& object) const {
    object.setX(x());
    object.setY(y());
}

// The back of _blockers is the top of the stack, the first to take a hit. The picture is added
// last to the layer in the same way, so what is seen on top is also hit first.
void Tile::pushBlocker(const std::shared_ptr<Blocker>& blocker) {
    placeAtCentre(*blocker);
    if (auto layer = _blockerLayer.lock()) layer->addChild(blocker);
    _blockers.push_back(blocker);
}

void Tile::addTileLock() {
    pushBlocker(std::make_shared<TileLock>());
}

void Tile::addShell(int level) {
    pushBlocker(std::make_shared<TileShell>(level));
}

void Tile::addTileMagitek(int level) {
    pushBlocker(std::make_shared<TileMagitek>(level));
    // From here on getTileObject reports null, though the piece stays in the slot until the
    // magitek is gone.
    _magiteked = true;
}

void Tile::addFireWithType(int level, bool animate) {
    auto fire = std::make_shared<Fire>(level);
    pushBlocker(fire);
    if (animate) fire->playAppearAnimation();
}

// The piece is lost without a score, colour report or break effect, and a level 1 fire takes the
// cell.
void Tile::beOnFire() {
    if (auto object = std::move(_tileObject)) {
        _tileObject.reset();
        // A burnt totem stays on the board's list; without an owner it is known to be gone.
        object->setOwnerTile(nullptr);
        object->removeFromParent(true);
    }
    addFireWithType(1, true);
}

// Raises fires that are already there and does nothing on a cell without one. A level 1 fire
// becomes level 2, which is what isOnBlueFire looks for.
void Tile::beOnBlueFire() {
    for (const auto& blocker : _blockers) {
        if (auto fire = std::dynamic_pointer_cast<Fire>(blocker)) {
            fire->increaseLevel();
            fire->playAppearAnimation();
        }
    }
}

// Lightning goes to the bottom, unlike the other blockers: first in the layer and first in the
// list. Hits walk from the back, so they meet everything else on the cell before it.
void Tile::addLightning(int level, bool strike) {
    auto lightning = std::make_shared<Lightning>(level);
    placeAtCentre(*lightning);
    auto& random = rt::Random::shared();
    lightning->setRotation(random.next() * 2 * std::numbers::pi);
    if (random.next() >= 0.5) lightning->setScaleX(-1);
    if (auto layer = _blockerLayer.lock()) layer->addChildAt(lightning, 0);
    _blockers.insert(_blockers.begin(), lightning);
    // Uses the raw slot, so a jewel hidden under magitek is shocked as well.
    if (auto ore = std::dynamic_pointer_cast<Ore>(_tileObject)) ore->beShocked();
    // Remembers the peak level, not the present one; hits that lower the lightning leave it, and
    // damageLightning sets it back to 0 when the lightning is gone.
    _highestLightningLevel = std::max(_highestLightningLevel, level);
    if (strike) playLightningStrikeEffect(lightning);
}

// The lightning already counts as a blocker while its body is hidden; only its look waits for the
// bolt to reach the appear frame.
void Tile::playLightningStrikeEffect(const std::shared_ptr<Lightning>& lightning) {
    if (!lightning) return;
    lightning->hideBody();
    auto bolt = SH::newAnimation(BoardArt::atlas("lightnings"), "lightning-strike-");
    // With the pivot at the foot, stretching and turning the bolt leave its lower end on the
    // centre of the cell.
    if (bolt->texture()) bolt->alignPivot(rt::HAlign::Center, rt::VAlign::Bottom);
    placeAtCentre(*bolt);
    std::weak_ptr<Lightning> weak = lightning;
    bolt->addFrameAction(strikeAppearFrame, [weak] {
        // A hit may have taken the lightning away while the bolt fell.
        auto target = weak.lock();
        if (target && !target->isDisposed()) target->playAppearAnimation();
    });
    auto& random = rt::Random::shared();
    // The stretch lies between 2 and 4: a draw of 0.5 gives (2 - 0.5) * 2 = 3.
    bolt->setScaleY((2 - random.next()) * 2);
    // Leans up to 45 degrees either way; a draw of 0.5 stands upright and 0.75 gives -22.5
    // degrees.
    bolt->setRotation(degrees(45 - random.next() * 90));
    bolt->setSoundAtFrame("lightning-strike", strikeSoundFrame);
    if (auto layer = _finishLineLayer.lock()) layer->addChild(bolt);
    SH::startAnimation(bolt, true);
}

void Tile::increaseLightningLevel() {
    for (const auto& blocker : _blockers) {
        if (auto lightning = std::dynamic_pointer_cast<Lightning>(blocker)) {
            // The peak is computed from the level before the raise, hence the + 1.
            _highestLightningLevel = std::max(_highestLightningLevel, lightning->getLevel() + 1);
            lightning->increaseLevel();
            lightning->playAppearAnimation();
        }
    }
}

bool Tile::isOnFire() const {
    return holds<Fire>(_blockers, [](const Fire&) { return true; });
}

bool Tile::isOnBlueFire() const {
    return holds<Fire>(_blockers, [](const Fire& fire) { return fire.getLevel() > 1; });
}

// Searches from the top and returns the first lightning found; 0 means there is none.
int Tile::getLightningLevel() const {
    for (auto it = _blockers.rbegin(); it != _blockers.rend(); ++it) {
        if (auto* lightning = dynamic_cast<const Lightning*>(it->get())) return lightning->getLevel();
    }
    return 0;
}

bool Tile::containCoal() const {
    return dynamic_cast<const Coal*>(_tileObject.get()) != nullptr;
}

// Code 1 makes a crystal of type 1; every other code makes type 3, which takes one hit more.
void Tile::addCrystalTile(int code) {
    auto crystal = std::make_shared<TileCrystal>(code == 1 ? 1 : 3);
    placeAtCentre(*crystal);
    if (auto layer = _crystalLayer.lock()) layer->addChild(crystal);
    _crystalBlockers.push_back(crystal);
}

// Types 1 and 2 differ by whether a box lies under the cell and are set again here. Type 3 is left
// alone until a hit in hitCrystals turns it into one of them.
void Tile::updateCrystalTile() {
    auto table = getTable();
    const bool boxUnder = table && table->areThereAnyTboxesAtTile(*this);
    for (const auto& crystal : _crystalBlockers) {
        if (crystal->getCrystalType() < 3) crystal->setCrystalType(boxUnder ? 2 : 1);
    }
}

// A running clip is taken off the clock before it is removed, so that it is not advanced after
// leaving the board. The member is emptied before the removal, so anything that runs during it
// finds no water picture.
void Tile::clearWaterTile() {
    if (!_waterTile) return;
    if (auto clip = std::dynamic_pointer_cast<AnimationWithSound>(_waterTile))
        SH::stopAndRemoveFromClock(clip);
    auto old = std::move(_waterTile);
    _waterTile.reset();
    old->removeFromParent(true);
}

// The quad is one unit larger than the cell each way, so the surfaces of neighbouring flooded
// cells overlap instead of meeting edge to edge.
void Tile::beFullFlooded() {
    if (_warp) return;
    clearWaterTile();
    auto quad = std::make_shared<rt::Quad>(tileWidth + 1, tileHeight + 1, waterColour);
    quad->alignPivot();
    placeAtCentre(*quad);
    if (auto layer = _tileWaterLayer.lock()) layer->addChild(quad);
    _waterTile = quad;
}

// Replaces any water picture and returns the clip unstarted. Callers attach their listeners first
// and then start it.
std::shared_ptr<AnimationWithSound> Tile::newWaterAnimation(const std::string& prefix, bool loop) {
    clearWaterTile();
    auto clip = SH::newAnimation(BoardArt::atlas("waters"), prefix, loop);
    if (clip->texture()) {
        clip->setWidth(tileWidth + 1);
        clip->setHeight(tileHeight + 1);
    }
    // Every other cell mirrors the surface, which also puts it back to its frames' own width.
    if ((_row % 2 + _column) % 2 == 1) clip->setScaleX(-1);
    placeAtCentre(*clip);
    if (auto layer = _tileWaterLayer.lock()) layer->addChild(clip);
    _waterTile = clip;
    return clip;
}

void Tile::beHalfFlooded() {
    if (_warp) return;
    SH::startAnimation(newWaterAnimation("water-loop-", true), false);
}

// Plays the rise once, then changes to the looping half-flooded surface and, independently,
// releases a bubble after a random delay.
void Tile::animateWaterUp() {
    if (_warp) return;
    auto clip = newWaterAnimation("water-up-", false);
    // The listener and the timer may outlive the cell, so they hold it weakly. The clip is weak
    // too, because a listener owning its own clip would keep that clip alive.
    std::weak_ptr<Tile> weak = std::static_pointer_cast<Tile>(weak_from_this().lock());
    std::weak_ptr<AnimationWithSound> weakClip = clip;
    clip->addEventListener(rt::MovieClip::COMPLETE, [weak, weakClip](rt::Event&) {
        auto self = weak.lock();
        auto rising = weakClip.lock();
        // Only while the rise is still the cell's picture: another may have replaced it.
        if (self && !self->isDisposed() && rising && self->_waterTile == rising) self->beHalfFlooded();
    });
    SH::startAnimation(clip, true);
    // The delay is below half a second: a draw of 0.4 waits 200 ms.
    Helper::delayThenCallback(rt::Random::shared().next() * bubbleDelayMs, [weak](DataTimer&) {
        auto self = weak.lock();
        if (self && !self->isDisposed()) self->playBubble();
    });
}

void Tile::playBubble() {
    if (!_waterTile || _warp || isDisposed()) return;
    auto& random = rt::Random::shared();
    // Picks one of three pictures: a draw of 0.7 gives 2.1, cut to 2.
    const int kind = static_cast<int>(random.next() * 3);
    // Shifts the bubble by up to 0.4 of the cell width to either side; a draw of 0.25 gives 0.5 *
    // 0.4 = 0.2 of the width to the right.
    const double offset = (1 - 2 * random.next()) * tileWidth * bubbleSpread;
    // The sign goes into the horizontal scale alone, so it mirrors the bubble without turning it
    // upside down.
    const double sign = random.next() > 0.5 ? -1 : 1;
    const double size = 0.75 + 0.25 * random.next();
    auto bubble = SH::newAnimation(BoardArt::atlas("waters"), "water-bubble-" + std::to_string(kind) + "-");
    bubble->setX(x() + offset);
    bubble->setY(y());
    bubble->setScaleX(sign * size);
    bubble->setScaleY(size);
    if (auto layer = _tileBubbleLayer.lock()) layer->addChild(bubble);
    SH::startAnimation(bubble, true);
}

// An animated aura is refused on warp nodes and blocked cells. Without animation it is set
// regardless of both, and the callback is not called. A cell that already has an aura is left
// alone, so the callback cannot report the same aura twice.
void Tile::litAuraNeedAnimation(bool animate) {
    if (animate && (_warp || hasAnyBlocker())) return;
    if (_aura) return;
    // The two kinds alternate like a chequerboard: (1, 2) gives 3 % 2 = 1 and so kind 2, while (1,
    // 3) gives kind 1.
    const int parity = (_row % 2 + _column) % 2 == 0 ? 1 : 2;
    _aura = std::make_shared<Aura>(parity, animate);
    addChild(_aura);
    if (!animate || !_gotAuraCallback) return;
    // A copy: the callback may replace itself.
    auto callback = _gotAuraCallback;
    callback(std::static_pointer_cast<Tile>(weak_from_this().lock()));
}

void Tile::beFinishLine() {
    if (_finishLine) _finishLine->removeFromParent(true);
    // Four pictures repeat along the row: column 6 uses number 2.
    _finishLine = linePicture("finish-line-" + std::to_string(_column % 4));
    if (_finishLine->texture()) _finishLine->setWidth(tileWidth);
    _finishLine->setX(x());
    // The centre of the line is half its own height above the lower edge, so it lies inside the
    // cell. The falling line is centred on the edge itself.
    _finishLine->setY(y() + tileHeight / 2 - _finishLine->height() / 2);
    if (auto layer = _finishLineLayer.lock()) layer->addChild(_finishLine);
}

void Tile::beFallingLine() {
    if (_fallingLine) _fallingLine->removeFromParent(true);
    _fallingLine = linePicture("falling-line");
    _fallingLine->setX(x());
    _fallingLine->setY(y() + tileHeight / 2);
    if (auto layer = _fallingLineLayer.lock()) layer->addChild(_fallingLine);
}

// The line starts at the bottom edge. Side 2 moves it to the left edge and side 6 to the right;
// any other side leaves it at the bottom. The shift is relative, so turning a line twice moves it
// twice; making the line anew puts it back at the bottom.
void Tile::turnLine(rt::DisplayObject& line, int side) const {
    if (side == 2) {
        line.setRotation(quarterTurn);
        line.setX(line.x() - tileWidth / 2);
        line.setY(line.y() - tileHeight / 2);
    } else if (side == 6) {
        line.setRotation(3 * quarterTurn);
        line.setX(line.x() + tileWidth / 2);
        line.setY(line.y() - tileHeight / 2);
    }
}

void Tile::setFinishLineDirection(int side) {
    if (_finishLine) turnLine(*_finishLine, side);
}

void Tile::setFallingLineDirection(int side) {
    if (_fallingLine) turnLine(*_fallingLine, side);
}

void Tile::addWard(int type, int side) {
    if (_ward) _ward->removeFromParent(true);
    _ward = std::make_shared<Ward>(type);
    // Measured before wardScale is applied below, so the distance is based on the full-size
    // picture.
    const double half = _ward->height() / 2;
    struct Placement {
        double dx, dy, turns;
    };
    // By side 0, 2, 4, 6: offsets in cells and half heights, then the quarter turns.
    const std::array<Placement, 4> placements{{{0, -1, 0}, {1, 0, 1}, {0, 1, 2}, {-1, 0, 3}}};
    if (side >= 0 && side <= 6 && side % 2 == 0) {
        const Placement& place = placements[static_cast<std::size_t>(side / 2)];
        // For side 2 the ward goes to the right with a quarter turn: with a cell 50 wide and a
        // half height of 20, it stands 0.12 * 50 + 20 = 26 from the centre.
        _ward->setX(x() + place.dx * (wardGap * tileWidth + half));
        _ward->setY(y() + place.dy * (wardGap * tileHeight + half));
        _ward->setRotation(place.turns * quarterTurn);
    } else {
        rt::log().warn("cell ({}, {}): ward side {} is not 0, 2, 4 or 6; left unplaced", _row, _column, side);
    }
    _ward->setScaleX(wardScale);
    _ward->setScaleY(wardScale);
    if (auto layer = _wardLayer.lock()) layer->addChild(_ward);
}

// Takes the pieces and layers of a cell off the display and puts them back without changing any
// game state. Each one is detached without being disposed, so the same object can return.
// Repeating a call does no harm: what is already in the wanted state is skipped.
void Tile::updateVisibility(bool shown) {
    if (_warp) return;
    auto putBack = [](const std::shared_ptr<rt::DisplayObject>& object,
                      const std::weak_ptr<rt::DisplayObjectContainer>& layer) {
        if (!object || object->hasParent()) return;
        if (auto target = layer.lock()) target->addChild(object);
    };
    auto takeOff = [](const std::shared_ptr<rt::DisplayObject>& object) {
        if (object && object->hasParent()) object->removeFromParent(false);
    };
    if (!shown) {
        takeOff(_tileObject);
        takeOff(_finishLine);
        takeOff(_fallingLine);
        for (const auto& crystal : _crystalBlockers)
            takeOff(crystal);
        for (const auto& blocker : _blockers)
            takeOff(blocker);
        return;
    }
    // Uses the raw slot, so a piece hidden under magitek returns with the rest.
    putBack(_tileObject, _oreLayer);
    if (_tileObject) _tileObject->setVisible(true);
    putBack(_finishLine, _finishLineLayer);
    putBack(_fallingLine, _fallingLineLayer);
    for (const auto& crystal : _crystalBlockers)
        putBack(crystal, _crystalLayer);
    auto blockerLayer = _blockerLayer.lock();
    for (const auto& blocker : _blockers) {
        if (blocker->hasParent() || !blockerLayer) continue;
        // A lightning lies under every blocker of the board, as when it was added.
        if (std::dynamic_pointer_cast<Lightning>(blocker))
            blockerLayer->addChildAt(blocker, 0);
        else
            blockerLayer->addChild(blocker);
    }
}

// The aura is not handled here because it is a child of the cell. The lists keep their entries, so
// this belongs at the end of the cell's life.
void Tile::disposeLayers() {
    for (const auto& blocker : _blockers)
        blocker->removeFromParent(true);
    for (const auto& crystal : _crystalBlockers)
        crystal->removeFromParent(true);
    clearWaterTile();
    for (const auto& line : {_finishLine, _fallingLine})
        if (line) line->removeFromParent(true);
    if (_ward) _ward->removeFromParent(true);
}

}  // namespace bm

// ---- Damage rules ----

namespace bm {

namespace {

enum class EffectLayer { BlockerEffect, Crystal, FinishLine };

// playHitEffect uses the effect's number as the index, so a new HitEffect needs its entry at the
// matching position in kHitArt.
struct HitArt {
    const char* prefix;  // fire and lightning add the level before the hit and "-"
    const char* atlas;
    EffectLayer layer;
    double scale;
    const char* sound;  // empty for none
};

// By Tile::HitEffect.
constexpr std::array<HitArt, 8> kHitArt{{
    {"break-tile-lock-", "breaks-1", EffectLayer::BlockerEffect, 2, "break-lock"},
    {"break-rock-", "breaks-1", EffectLayer::BlockerEffect, 2, "break-rock"},
    {"break-magitek-", "breaks-1", EffectLayer::BlockerEffect, 2, "break-magitek"},
    {"break-crystal-", "breaks-1", EffectLayer::Crystal, 2, "break-crystal"},
    {"break-coal-", "breaks-1", EffectLayer::BlockerEffect, 1, "break-coal"},
    {"jewel-break-", "ingame", EffectLayer::BlockerEffect, 1, ""},
    {"fire-disappear-", "fires", EffectLayer::FinishLine, 1, "fire-disappear"},
    {"lightning-disappear-", "lightnings", EffectLayer::BlockerEffect, 1, "lightning-decrease"},
}};
constexpr int hitSoundFrame = 2;

// The four grid neighbours an indirect hit reaches, in order.
constexpr std::array<std::array<int, 2>, 4> kNeighbourSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

// Colours run from 1; a bomb whose match index lies outside the range shows no jewel breaking when
// it goes off.
bool isJewelColour(int matchIndex) {
    return matchIndex >= 1 && matchIndex <= GameConfig::numOfColours;
}

template <typename Kind>
bool is(const std::shared_ptr<Blocker>& blocker) {
    return dynamic_cast<const Kind*>(blocker.get()) != nullptr;
}

}  // namespace

// Gives null if no shared pointer owns the cell. Methods keep the result in a local because the
// table calls they make could otherwise release the cell while it is still working.
std::shared_ptr<Tile> Tile::self() {
    return std::static_pointer_cast<Tile>(weak_from_this().lock());
}

// A cell without a table, or outside the focus of its table, takes no hit.
bool Tile::guardedHit() const {
    auto table = getTable();
    return table && table->isTileInFocus(*this);
}

// The level has to be the one before the hit: a fire struck at level 2 plays "fire-disappear-2-".
// Other effects ignore it. Nothing is played once the target layer is gone.
void Tile::playHitEffect(HitEffect effect, double x, double y, int level) {
    const HitArt& art = kHitArt[static_cast<std::size_t>(effect)];
    const std::weak_ptr<rt::DisplayObjectContainer>& target =
        art.layer == EffectLayer::Crystal      ? _crystalLayer
        : art.layer == EffectLayer::FinishLine ? _finishLineLayer
                                               : _blockerEffectLayer;
    auto layer = target.lock();
    if (!layer) return;
    std::string prefix = art.prefix;
    if (effect == HitEffect::Fire || effect == HitEffect::Lightning) prefix += std::to_string(level) + "-";
    auto animation = SH::newAnimation(BoardArt::atlas(art.atlas), prefix);
    animation->setScaleX(art.scale);
    animation->setScaleY(art.scale);
    animation->setX(x);
    animation->setY(y);
    if (*art.sound) animation->setSoundAtFrame(art.sound, hitSoundFrame);
    layer->addChild(animation);
    SH::startAnimation(animation, true);
}

// Taken by value on purpose: callers pass an element of _blockers, and a reference to it would no
// longer name the blocker after the erase. The index is a shortcut that counts only while that
// place still holds this blocker; otherwise the list is searched.
void Tile::removeBlocker(std::shared_ptr<Blocker> blocker, std::optional<std::size_t> index) {
    if (index && *index < _blockers.size() && _blockers[*index] == blocker)
        _blockers.erase(_blockers.begin() + static_cast<std::ptrdiff_t>(*index));
    else
        std::erase(_blockers, blocker);
    blocker->removeFromParent(true);
}

void Tile::breakLock(std::shared_ptr<Blocker> lock) {
    playHitEffect(HitEffect::Lock, x(), y());
    removeBlocker(lock);
}

std::optional<std::size_t> Tile::topmostLockIndex() const {
    // Testing before the decrement lets an unsigned index run down to 0 and makes an empty list
    // end at once.
    for (std::size_t i = _blockers.size(); i-- > 0;)
        if (is<TileLock>(_blockers[i])) return i;
    return std::nullopt;
}

// Empties the slot before detaching the piece, so code reached from those calls already sees a
// free cell. It reports no colour and plays no effect; callers do that.
void Tile::clearSlot() {
    auto object = std::move(_tileObject);
    _tileObject.reset();
    if (!object) return;
    object->setOwnerTile(nullptr);
    object->removeFromParent(true);
}

// Expects a shell or a magitek. A level 3 blocker drops to 2 and stays; at level 1 it is removed,
// and a magitek then uncovers the piece and lets go of a hidden totem.
void Tile::hitLayeredBlocker(const std::shared_ptr<Blocker>& blocker, std::size_t index) {
    const bool magitek = is<TileMagitek>(blocker);
    playHitEffect(magitek ? HitEffect::Magitek : HitEffect::Rock, x(), y());
    if (blocker->getLevel() > 1) {
        blocker->decreaseLevel();
        return;
    }
    removeBlocker(blocker, index);
    if (!magitek) return;
    _magiteked = false;
    freeMagitekTotemIfAny();
}

// One of three things happens: a jewel that is already a bomb goes off, even if a new type was
// asked for; a plain jewel becomes the requested bomb; or, with no type, it is removed.
void Tile::hitJewel(BombType bombType, bool withBreakAnimation) {
    auto ore = std::dynamic_pointer_cast<Ore>(_tileObject);
    if (!ore) return;
    auto table = getTable();
    // Read now because the jewel may have left the cell by the time its colour and position are
    // reported.
    const int matchIndex = ore->matchIndex();
    const double jewelX = ore->x();
    const double jewelY = ore->y();
    if (ore->isWaterOre() && table) table->increaseWaterLevelByTile(ore);
    if (ore->isBomb()) {
        triggerBomb();
    } else if (bombType != BombType::None) {
        ore->setBombType(bombType);
    } else {
        clearSlot();
        // Without the break animation the colour report is left out as well, not just the picture.
        if (!withBreakAnimation) return;
        if (table) table->gotJewelColour(matchIndex, jewelX, jewelY);
        playHitEffect(HitEffect::Jewel, jewelX, jewelY);
    }
}

// Every crystal on the cell takes one hit. Walking down from the end keeps the remaining indices
// right after an erase.
void Tile::hitCrystals() {
    auto table = getTable();
    for (std::size_t i = _crystalBlockers.size(); i-- > 0;) {
        auto crystal = _crystalBlockers[i];
        playHitEffect(HitEffect::Crystal, x(), y());
        if (crystal->getCrystalType() >= 3) {
            // Type 3 survives its hit as type 2 if a box lies under the cell, otherwise as type 1;
            // the next hit removes it.
            crystal->setCrystalType(table && table->areThereAnyTboxesAtTile(*this) ? 2 : 1);
            continue;
        }
        _crystalBlockers.erase(_crystalBlockers.begin() + static_cast<std::ptrdiff_t>(i));
        crystal->removeFromParent(true);
        // Asked after the erase, so the table sees the cell without this crystal.
        if (table) table->checkTBoxes();
    }
}

// A lock on the cell is broken in the coal's place, and the coal then needs another hit.
void Tile::destroyCoal() {
    if (!containCoal()) return;
    if (auto lock = topmostLockIndex()) {
        breakLock(_blockers[*lock]);
        return;
    }
    // The position is read before clearSlot, which empties the pointer used here.
    const double coalX = _tileObject->x();
    const double coalY = _tileObject->y();
    clearSlot();
    playHitEffect(HitEffect::Coal, coalX, coalY);
}

// The hit of a match on the cell itself. The topmost lock or lightning takes it, and a plain match
// ends there, without touching the jewel, the crystals or the neighbours. Shells, magitek and fire
// are passed over, as they answer to hits from next door.
void Tile::matchDirectlyNeedBreakAnimation(BombType bombType, bool withBreakAnimation) {
    if (!guardedHit()) return;
    auto keep = self();
    for (std::size_t i = _blockers.size(); i-- > 0;) {
        auto blocker = _blockers[i];
        if (is<TileLock>(blocker)) {
            breakLock(blocker);
        } else if (auto lightning = std::dynamic_pointer_cast<Lightning>(blocker)) {
            damageLightning(lightning, i);
        } else {
            continue;
        }
        // Only a hit that makes a bomb goes on to the jewel.
        if (bombType == BombType::None) return;
        break;
    }
    hitJewel(bombType, withBreakAnimation);
    hitCrystals();
    auto table = getTable();
    if (!table) return;
    // Neighbours are found by grid position, not by links, so a warp link does not carry the hit
    // elsewhere.
    for (const auto& step : kNeighbourSteps) {
        if (auto neighbour = table->getTileAtRowColumn(_row + step[0], _column + step[1]))
            neighbour->matchIndirectly();
    }
}

// The hit from a match next door. It is spent on the topmost shell, magitek or fire; if there is
// none, it reaches coal. Jewels and crystals are not affected, and lightning does not stop it.
void Tile::matchIndirectly() {
    if (!guardedHit()) return;
    auto keep = self();
    for (std::size_t i = _blockers.size(); i-- > 0;) {
        auto blocker = _blockers[i];
        if (is<TileShell>(blocker) || is<TileMagitek>(blocker)) {
            hitLayeredBlocker(blocker, i);
            return;
        }
        if (auto fire = std::dynamic_pointer_cast<Fire>(blocker)) {
            // A lock anywhere on the cell takes the hit in the fire's place.
            if (auto lock = topmostLockIndex())
                breakLock(_blockers[*lock]);
            else
                damageFire(fire, i);
            return;
        }
    }
    destroyCoal();
}

// A bomb's hit must get past the blockers to light the aura, strike the piece and strike the
// crystals. With a lock under a fire, the fire loses a level, the lock breaks, and the jewel is
// spared.
void Tile::damagedByBombWithAura(bool withAura) {
    if (!guardedHit()) return;
    auto keep = self();
    // A fire lets the hit go on to the blocker below; every other blocker ends it.
    const auto stack = _blockers;
    // Walks the copy, since each hit may shorten the real list. The index can then be out of date,
    // which removeBlocker checks before using it.
    for (std::size_t i = stack.size(); i-- > 0;) {
        const auto& blocker = stack[i];
        if (auto fire = std::dynamic_pointer_cast<Fire>(blocker)) {
            damageFire(fire, i);
            continue;
        }
        if (is<TileLock>(blocker))
            breakLock(blocker);
        else if (auto lightning = std::dynamic_pointer_cast<Lightning>(blocker))
            damageLightning(lightning, i);
        else
            hitLayeredBlocker(blocker, i);
        return;
    }
    // A fire that kept a level is still a blocker, so litAuraNeedAnimation refuses the aura in
    // that case although the hit came through.
    if (withAura) litAuraNeedAnimation(true);
    if (containCoal())
        destroyCoal();
    else
        hitJewel(BombType::None, true);
    hitCrystals();
}

// Starts the effect on the table, then empties the cell; a nine-tile bomb instead leaves a time
// bomb that goes off later in performAllTimeBombs.
void Tile::triggerBomb() {
    auto table = getTable();
    auto ore = std::dynamic_pointer_cast<Ore>(_tileObject);
    if (!table || !ore || !ore->isBomb()) return;
    auto keep = self();
    const int matchIndex = ore->matchIndex();
    const BombType type = ore->getBombType();
    const double jewelX = ore->x();
    const double jewelY = ore->y();
    // Copied before the table is called, because the jewel may still be falling and the time bomb
    // has to continue along the same route. Cells that no longer exist are left out.
    std::vector<std::shared_ptr<Tile>> destinations;
    for (const auto& destination : ore->getDestinationTiles())
        if (auto cell = destination.lock()) destinations.push_back(std::move(cell));
    // Made a plain jewel before the effect starts: if the effect strikes this cell again, the same
    // bomb cannot go off twice.
    ore->setBombType(BombType::None);
    auto effect = table->triggerBomb(type, keep, matchIndex);
    if (auto flying = std::dynamic_pointer_cast<BombObstruction>(effect)) flying->setOreColour(matchIndex);
    table->gotJewelColour(matchIndex, jewelX, jewelY);
    if (type != BombType::BombNineTiles) {
        clearSlot();
        if (isJewelColour(matchIndex)) playHitEffect(HitEffect::Jewel, jewelX, jewelY);
        return;
    }
    // The time bomb takes the jewel's place, also in the drawing order, and falls on where it was going.
    auto timeBomb = std::make_shared<TimeBomb>(matchIndex);
    timeBomb->setX(jewelX);
    timeBomb->setY(jewelY);
    for (const auto& cell : destinations)
        timeBomb->addDestinationTile(cell);
    if (auto* parent = ore->parent()) {
        // The index is taken while the jewel is still in place; the removal frees that position
        // for the time bomb.
        const int index = parent->getChildIndex(*ore);
        ore->setOwnerTile(nullptr);
        ore->removeFromParent(true);
        parent->addChildAt(timeBomb, index);
    } else {
        // Without a parent there is nothing to remove it from, so the jewel is disposed directly.
        ore->setOwnerTile(nullptr);
        ore->dispose();
        if (auto layer = _oreLayer.lock()) layer->addChild(timeBomb);
    }
    setTileObject(timeBomb);
}

// A jewel that is already a bomb goes off instead of changing its type. Water is raised first,
// while the jewel is still in the cell.
void Tile::recolourToBombType(BombType bombType) {
    auto table = getTable();
    auto ore = std::dynamic_pointer_cast<Ore>(_tileObject);
    if (!table || !ore) return;
    auto keep = self();
    if (ore->isWaterOre()) table->increaseWaterLevelByTile(ore);
    if (ore->isBomb())
        triggerBomb();
    else
        ore->setBombType(bombType);
}

// Removes a jewel taken by a colour bomb. The topmost lock breaks and the jewel goes with it, but
// lightning with levels left saves it: from level 2, damageLightning returns 1 and the hit ends,
// while from level 1 it returns 0 and the jewel is removed. Other blockers are passed over.
void Tile::removeBombOneColourDone() {
    auto table = getTable();
    if (!table) return;
    auto keep = self();
    for (std::size_t i = _blockers.size(); i-- > 0;) {
        auto blocker = _blockers[i];
        if (is<TileLock>(blocker)) {
            breakLock(blocker);
            break;
        }
        if (auto lightning = std::dynamic_pointer_cast<Lightning>(blocker)) {
            if (damageLightning(lightning, i) > 0) return;
            break;
        }
    }
    if (auto ore = std::dynamic_pointer_cast<Ore>(_tileObject)) {
        if (ore->isWaterOre()) table->increaseWaterLevelByTile(ore);
        clearSlot();
    }
    hitCrystals();
}

// Takes the piece out without a break effect. A jewel raises the water and reports its colour
// first, while it still has its place; other pieces go without a report.
void Tile::removeTileObjectForBombCombo() {
    if (!_tileObject) return;
    auto keep = self();
    auto table = getTable();
    if (auto ore = std::dynamic_pointer_cast<Ore>(_tileObject); ore && table) {
        if (ore->isWaterOre()) table->increaseWaterLevelByTile(ore);
        table->gotJewelColour(ore->matchIndex(), ore->x(), ore->y());
    }
    clearSlot();
}

// The given position is where the bomb starts, which need not be the centre of the cell. The
// raised radius is what performAllTimeBombs compares when it picks the effect.
void Tile::addThreeRadiusTimeBomb(int colour, double x, double y) {
    if (!getTable()) return;
    auto timeBomb = std::make_shared<TimeBomb>(colour);
    timeBomb->increaseRadius();
    timeBomb->setX(x);
    timeBomb->setY(y);
    if (auto layer = _oreLayer.lock()) layer->addChild(timeBomb);
    // The former piece has to be cleared before the slot is filled, as setTileObject would drop it
    // without detaching it.
    clearSlot();
    setTileObject(timeBomb);
}

// The effect is chosen by the old level, then the fire is lowered or removed, and the table is
// told last, so it finds the new state. It is told on each hit, not just the final one.
void Tile::damageFire(const std::shared_ptr<Fire>& fire, std::size_t index) {
    if (!fire) return;
    auto keep = self();
    playHitEffect(HitEffect::Fire, x(), y(), fire->getLevel());
    if (fire->getLevel() > 1)
        fire->decreaseLevel();
    else
        removeBlocker(fire, index);
    if (auto table = getTable()) table->destroyedFireAt(keep);
}

// Returns the level that is left, 0 once the lightning is gone; removeBombOneColourDone uses this
// to decide whether the jewel survives.
int Tile::damageLightning(const std::shared_ptr<Lightning>& lightning, std::size_t index) {
    if (!lightning) return 0;
    auto keep = self();
    auto table = getTable();
    playHitEffect(HitEffect::Lightning, x(), y(), lightning->getLevel());
    if (lightning->getLevel() > 1) {
        lightning->decreaseLevel();
        if (table) table->destroyedLightningAt(keep);
        return lightning->getLevel();
    }
    removeBlocker(lightning, index);
    _highestLightningLevel = 0;
    if (table) table->destroyedLightningAt(keep);
    return 0;
}

// Removes the topmost magitek whatever its level and uncovers the slot. A totem in it stays there,
// unlike after a hit through hitLayeredBlocker.
void Tile::destroyMagitek() {
    for (std::size_t i = _blockers.size(); i-- > 0;) {
        if (!is<TileMagitek>(_blockers[i])) continue;
        playHitEffect(HitEffect::Magitek, x(), y());
        removeBlocker(_blockers[i], i);
        _magiteked = false;
        return;
    }
}

// The totem is detached without being disposed, because the table receives it next. The slot is
// emptied before that call, so the table finds the cell free.
void Tile::freeMagitekTotemIfAny() {
    auto totem = std::dynamic_pointer_cast<MagitekTotem>(_tileObject);
    if (!totem) return;
    auto keep = self();
    totem->removeFromParent(false);
    totem->setOwnerTile(nullptr);
    _tileObject.reset();
    if (auto table = getTable()) table->popMagitekTotem(totem);
}

// ---- Generators ----

namespace {

// A fresh uniform draw, scaled to percent as the ratios are.
bool drawWithin(double percent) {
    // With 100 every draw passes. A draw of exactly 0 would pass even at 0 percent, which is why
    // callers first check that the ratio is above 0.
    return rt::Random::shared().next() * 100 <= percent;
}

// Turns an empty list into no list, so makeRandomOre can rely on at least one entry when it takes
// size() - 1.
std::optional<std::vector<int>> presentList(std::optional<std::vector<int>> list) {
    if (list && list->empty()) return std::nullopt;
    return list;
}

}  // namespace

void Tile::setIncludeOreColourList(std::optional<std::vector<int>> list) {
    _includeOreColourList = presentList(std::move(list));
}

void Tile::setGenOreColourList(std::optional<std::vector<int>> list) {
    _genOreColourList = presentList(std::move(list));
}

void Tile::generateTileObject() {
    if (_tileObjectGeneratorType != 1) return;
    placeGeneratedObject(makeGeneratedObject());
}

// Tries coal, then medal, then the queue, then a random jewel. The medal draw happens only when
// coal failed: with both ratios at 10, medals come in 9 percent of cases. Coal or a medal made by
// ratio leaves the queue untouched for the next call.
std::shared_ptr<TileObject> Tile::makeGeneratedObject() {
    if (_genCoalRatio > 0 && drawWithin(_genCoalRatio)) return std::make_shared<Coal>();
    if (_genMedalRatio > 0 && drawWithin(_genMedalRatio)) return std::make_shared<Medal>();
    if (!_generatorValueList.empty()) {
        // A copy, because pop_front below destroys the entry while its fields are still needed.
        const GeneratorEntry entry = _generatorValueList.front();
        const std::string tob = entry.tob.value_or("");
        if (tob == "ore") {
            _generatorValueList.pop_front();
            auto ore = std::make_shared<Ore>();
            // An entry without a colour gets a random one.
            ore->setOreColour(entry.oc ? *entry.oc : Ore::getRandomOreColoursWithoutExcludeColours());
            if (entry.wo == 1) ore->beWaterOre();
            if (entry.bt) {
                if (auto type = bombTypeFromCode(*entry.bt)) {
                    // A bomb is never a water ore.
                    ore->quitBeingWaterOre();
                    ore->setBombType(*type);
                } else {
                    rt::log().warn("cell ({}, {}): generator entry with bomb type {}, not a bomb", _row,
                                   _column, *entry.bt);
                }
            }
            return ore;
        }
        if (tob == "c") {
            _generatorValueList.pop_front();
            return std::make_shared<Coal>();
        }
        if (tob == "md") {
            _generatorValueList.pop_front();
            return std::make_shared<Medal>();
        }
        // The head is never used up, so it holds the rest of the queue back for the whole level.
        if (!_loggedStuckQueue) {
            _loggedStuckQueue = true;
            rt::log().error("cell ({}, {}): generator entry \"{}\" is unknown; the queue stops there", _row,
                            _column, tob);
        }
    }
    // Reached with an empty queue and also with an unknown head, so the generator goes on
    // producing either way.
    return makeRandomOre();
}

// The generator's own colour list comes before the include list, and without either the general
// draw is used.
std::shared_ptr<Ore> Tile::makeRandomOre() {
    int colour = 0;
    if (_genOreColourList) {
        const auto& list = *_genOreColourList;
        // With three colours a draw of 0.5 gives 1.5, cut to index 1. A colour listed twice comes
        // up twice as often.
        const auto index =
            static_cast<std::size_t>(static_cast<double>(list.size()) * rt::Random::shared().next());
        colour = list[std::min(index, list.size() - 1)];
    } else if (_includeOreColourList) {
        colour = Ore::getRandomOreColoursWithoutExcludeColoursWithIncludeList(*_includeOreColourList);
    } else {
        colour = Ore::getRandomOreColoursWithoutExcludeColours();
    }
    auto ore = std::make_shared<Ore>();
    ore->setOreColour(colour);
    // With water in play no bomb is drawn, whatever the water draw gave.
    if (_genWaterRatio > 0) {
        if (drawWithin(_genWaterRatio)) ore->beWaterOre();
    } else if (_genBombRatio > 0) {
        if (drawWithin(_genBombRatio)) ore->setBombType(_genBombType);
    }
    return ore;
}

// The piece belongs to this cell at once, although it starts beyond it, hidden, with the cell as
// its destination. The cell therefore counts as filled while the piece is still on its way.
void Tile::placeGeneratedObject(const std::shared_ptr<TileObject>& object) {
    if (auto layer = getOreLayer()) layer->addChild(object);
    object->setVisible(false);
    setGeneratedStartPosition(*object);
    object->addDestinationTile(self());
    setTileObject(object);
    if (_ward) _ward->playWardWorkingAnimation();
    // Set last: setGeneratedStartPosition above still needs the previous piece.
    _latestGeneratedTileObject = object;
}

void Tile::setGeneratedStartPosition(TileObject& object) const {
    // Pieces made in one refill line up beyond the generator: nothing moves while a refill runs.
    const double baseX = _latestGeneratedTileObject ? _latestGeneratedTileObject->x() : x();
    const double baseY = _latestGeneratedTileObject ? _latestGeneratedTileObject->y() : y();
    // With the cell at y 100 and a height of 40, an upward generator starts the first piece at 60
    // and, while that one has not moved, the second at 20. A diagonal side leaves the position as
    // it was.
    switch (_tileObjectGeneratorDirection) {
        case Direction::Up:
            object.setX(x());
            object.setY(baseY - tileHeight);
            break;
        case Direction::Right:
            object.setX(baseX + tileWidth);
            object.setY(y());
            break;
        case Direction::Down:
            object.setX(x());
            object.setY(baseY + tileHeight);
            break;
        case Direction::Left:
            object.setX(baseX - tileWidth);
            object.setY(y());
            break;
        default:
            rt::log().debug("Unknown tileObjectGeneratorDirection!");
            break;
    }
}

// ---- Drops ----

bool Tile::canReceiveTileObjectFromTile(const Tile& sender) const {
    WarpPath met;
    return canReceiveFrom(sender, met);
}

// An ordinary cell answers for itself; a warp node asks the cells behind its straight exits. The
// list of nodes met ends loops between warps, and as entries stay after a failed branch, each node
// is searched once.
bool Tile::canReceiveFrom(const Tile& sender, WarpPath& met) const {
    if (_warp) {
        if (std::find(met.begin(), met.end(), this) != met.end()) return false;
        met.push_back(this);
        for (Direction direction : currentOutorder()) {
            if (!isStraight(direction)) continue;
            auto next = getAdjacentTileAtDirection(direction);
            if (next && next->canReceiveFrom(*this, met)) return true;
        }
        return false;
    }
    // The raw slot: an object hidden under magitek still fills the cell.
    return sender.watering() == _watering && _blockers.empty() && !_tileObject;
}

// Asks without moving anything. Blockers on this cell hold its piece in place.
bool Tile::canDrop(bool straight) const {
    if (!_tileObject || !_tileObject->isMovable() || !_blockers.empty()) return false;
    for (Direction direction : currentOutorder()) {
        if (isStraight(direction) != straight) continue;
        auto next = getAdjacentTileAtDirection(direction);
        if (next && next->canReceiveTileObjectFromTile(*this)) return true;
    }
    return false;
}

bool Tile::canDropDirectly() const {
    return canDrop(true);
}

bool Tile::canDropIndirectly() const {
    return canDrop(false);
}

// Moves the piece to the first direction in the out-order that can take it. Blockers on this cell
// are tested in canDrop, not here.
bool Tile::drop(bool straight, WarpPath& met) {
    if (!_tileObject || !_tileObject->isMovable()) return false;
    if (_warp) met.push_back(this);
    for (Direction direction : currentOutorder()) {
        if (isStraight(direction) != straight) continue;
        auto next = getAdjacentTileAtDirection(direction);
        if (!next || next->getTileObject()) continue;
        if (next->_warp && std::find(met.begin(), met.end(), next.get()) != met.end()) continue;
        // A copy, so that nodes visited while probing are not marked as passed on the real route.
        WarpPath probe = met;
        if (!next->canReceiveFrom(*this, probe)) continue;
        auto object = std::move(_tileObject);
        _tileObject.reset();
        next->setTileObject(object);
        // Every hop adds a destination: a straight drop through two warp nodes to a cell gives the
        // piece three stops to travel in order.
        object->addDestinationTile(next);
        // A straight drop goes on through the warp in the same call, while a diagonal one leaves
        // the piece in the node for a later drop.
        if (straight && next->_warp) next->drop(true, met);
        return true;
    }
    return false;
}

bool Tile::dropTileObjectDirectly() {
    WarpPath met;
    return drop(true, met);
}

bool Tile::dropTileObjectIndirectly() {
    WarpPath met;
    return drop(false, met);
}

bool Tile::animateTileObjectFalling(double ms) {
    // A copy: the piece's reports may empty this very slot.
    auto object = _tileObject;
    return object ? object->animateFalling(ms) : false;
}

// ---- Arrivals and goals ----

std::shared_ptr<TileObject> Tile::takeOutForGoal() {
    auto object = std::move(_tileObject);
    _tileObject.reset();
    if (!object) return object;
    object->removeFromParent(false);
    object->setOwnerTile(nullptr);
    return object;
}

// Called when a piece comes to rest here. A totem on a finish line or a medal on a falling line
// leaves the board; anything else is just reported as landed.
void Tile::tileObjectArrivedCallback() {
    auto keep = self();
    auto table = getTable();
    if (!table) return;
    const bool totem = isFinishLine() && std::dynamic_pointer_cast<Totem>(_tileObject);
    const bool medal = !totem && isFallingLine() && std::dynamic_pointer_cast<Medal>(_tileObject);
    if (!totem && !medal) {
        table->doneFallingAtTile(keep);
        return;
    }
    // Taken out before the table is told, so the cell is already empty when the table decides
    // whether the falling is over and the gaps can be filled.
    auto object = takeOutForGoal();
    if (table->doneFallingAtTile(keep)) table->startResolvingNullTileObjects();
    if (totem) {
        table->popTotem(std::static_pointer_cast<Totem>(object));
    } else {
        table->popMedal(std::static_pointer_cast<Medal>(object));
    }
}

// Handles a goal piece that crosses this cell on its way further down, so it is taken off here
// instead of landing at its last destination.
void Tile::tileObjectPassedCallback(const std::shared_ptr<TileObject>& object) {
    auto keep = self();
    auto table = getTable();
    if (!table || !object) return;
    auto totem = isFinishLine() ? std::dynamic_pointer_cast<Totem>(object) : nullptr;
    auto medal = !totem && isFallingLine() ? std::dynamic_pointer_cast<Medal>(object) : nullptr;
    if (!totem && !medal) return;
    // The piece already belongs to the cell it is falling to.
    auto owner = object->getOwnerTile();
    // Emptied only if the slot still holds this piece, so that another one placed there meanwhile
    // is kept.
    if (owner && owner->_tileObject == object) owner->_tileObject.reset();
    object->setOwnerTile(nullptr);
    object->removeFromParent(false);
    // The cell the piece was heading for is now empty, so filling starts without waiting for a
    // landing there.
    table->startResolvingNullTileObjects();
    if (totem) {
        table->popTotem(totem);
    } else {
        table->popMedal(medal);
    }
}

// For a totem already lying on the line: there is no fall to report, so it goes straight to the
// table. True means the cell was emptied.
bool Tile::checkTotemArrival() {
    if (!isFinishLine() || !std::dynamic_pointer_cast<Totem>(_tileObject)) return false;
    auto keep = self();
    auto totem = std::static_pointer_cast<Totem>(takeOutForGoal());
    if (auto table = getTable()) table->popTotem(totem);
    return true;
}

// Works like checkTotemArrival, but for a medal on a falling line.
bool Tile::checkMedalArrival() {
    if (!isFallingLine() || !std::dynamic_pointer_cast<Medal>(_tileObject)) return false;
    auto keep = self();
    auto medal = std::static_pointer_cast<Medal>(takeOutForGoal());
    if (auto table = getTable()) table->popMedal(medal);
    return true;
}

}  // namespace bm
