#include "board/Tile.h"

#include <cstdlib>

#include "board/Table.h"
#include "board/TileObject.h"
#include "runtime/app/Random.h"
#include "runtime/core/Log.h"
#include "shell/GameAssets.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/SH.h"

namespace bm {

double& Tile::tileWidth = GlobalState::tileWidth;
double& Tile::tileHeight = GlobalState::tileHeight;
double& Tile::borderWidth = GlobalState::borderWidth;

namespace {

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

std::optional<Direction> checkedDirection(int code, const char* operation, const Tile& tile) {
    auto direction = directionFromCode(code);
    if (!direction)
        rt::log().warn("cell ({}, {}): {} with direction {}, not 0..7, ignored", tile.getRow(),
                       tile.getColumn(), operation, code);
    return direction;
}

}  // namespace

Tile::Tile() = default;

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

std::shared_ptr<Tile> Tile::getAdjacentTileAtDirection(Direction direction) const {
    return _adjacentTiles[codeOf(direction)].lock();
}

std::shared_ptr<Tile> Tile::getAdjacentTileAtDirection(int directionCode) const {
    auto direction = checkedDirection(directionCode, "link lookup", *this);
    return direction ? getAdjacentTileAtDirection(*direction) : nullptr;
}

bool Tile::passesPhysicalTest(Direction direction) const {
    auto tile = getAdjacentTileAtDirection(direction);
    if (!tile || tile->isWarpNode()) return false;
    return std::abs(tile->_row - _row) + std::abs(tile->_column - _column) == 1;
}

std::vector<std::shared_ptr<Tile>> Tile::getPhysicalAdjacentTiles() const {
    std::vector<std::shared_ptr<Tile>> result;
    for (int code = 0; code < kDirectionCount; ++code) {
        auto direction = static_cast<Direction>(code);
        if (passesPhysicalTest(direction)) result.push_back(getAdjacentTileAtDirection(direction));
    }
    return result;
}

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

const std::vector<Direction>& Tile::currentInorder() const {
    return _watering > 0 ? _inorderWater : _inorder;
}
const std::vector<Direction>& Tile::currentOutorder() const {
    return _watering > 0 ? _outorderWater : _outorder;
}

int Tile::getAdjacentInDirection(const Tile& tile) const {
    for (Direction direction : currentInorder()) {
        if (getAdjacentTileAtDirection(direction).get() == &tile) return codeOf(direction);
    }
    return -1;
}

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
    // The blocker stack comes with the cell layers; until then only warp nodes refuse.
    return !_warp;
}

std::shared_ptr<TileObject> Tile::getTileObject() const {
    return _magiteked ? nullptr : _tileObject;
}

void Tile::setTileObject(const std::shared_ptr<TileObject>& object) {
    _tileObject = object;
    if (object) object->setOwnerTile(std::static_pointer_cast<Tile>(weak_from_this().lock()));
}

void Tile::placeObjectInCell(const std::shared_ptr<TileObject>& object) {
    setTileObject(object);
    if (!object) return;
    object->setX(x());
    object->setY(y());
    if (!object->hasParent()) {
        if (auto layer = getOreLayer()) layer->addChild(object);
    }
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

bool Tile::canGenerateTileObject() const {
    if (!isTileObjectGenerator() || !canBeSelected()) return false;
    for (Direction direction : currentInorder()) {
        if (direction == _tileObjectGeneratorDirection) return true;
    }
    return false;
}

void Tile::updateTileCore() {
    if (_warp) return;
    if (!_tileBgQuad) {
        if (auto layer = _tileBgLayerBottom.lock()) {
            _tileBgQuad = std::make_shared<rt::Quad>(tileWidth + 2 * borderWidth,
                                                     tileHeight + 2 * borderWidth, GameConfig::tableBgColour);
            _tileBgQuad->setX(x() - tileWidth / 2 - borderWidth);
            _tileBgQuad->setY(y() - tileHeight / 2 - borderWidth);
            layer->addChild(_tileBgQuad);
        }
    }
    if (_tileBg) _tileBg->removeFromParent(true);
    _tileBg.reset();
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

void Tile::onDispose() {
    removeBackground();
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
