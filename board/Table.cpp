#include "board/Table.h"

#include <algorithm>

#include "board/Aura.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "board/TileTreasureBox.h"
#include "runtime/core/Log.h"
#include "runtime/display/Quad.h"

namespace bm {

namespace {

// A board of at most nine cells on a side is centred in the nine-wide window.
constexpr int kFocusSpan = 9;

}  // namespace

Table::Table(std::shared_ptr<rt::DisplayObjectContainer> nonMaskLayer,
             std::shared_ptr<rt::DisplayObjectContainer> highlightLayer)
    : _nonMaskLayer(std::move(nonMaskLayer)), _highlightLayer(std::move(highlightLayer)) {
    // An aura animation cut off by the last level must not silence this one's auras.
    Aura::releaseSfxCount();
    if (!_highlightLayer) {
        rt::log().error("board made without a highlight layer; it uses an empty one");
        _highlightLayer = std::make_shared<rt::Sprite>();
    }
    auto make = [] { return std::make_shared<rt::Sprite>(); };
    _tileBgLayerBottom = make();
    _tileBgLayerTop = make();
    _tileLayer = make();
    _treasureBoxLayer = make();
    _crystalLayer = make();
    _tileWaterLayer = make();
    _tileBubbleLayer = make();
    _fallingLineLayer = make();
    _behindOreLayer = make();
    _oreLayer = make();
    _tileObjectMaskLayer = make();
    _blockerLayer = make();
    _finishLineLayer = make();
    _wardLayer = make();
    _shuffleLayer = make();
    _bombEffectLayer = make();
    _blockerEffectLayer = make();

    for (const auto& layer :
         {_tileBgLayerBottom, _tileBgLayerTop, _tileLayer, _treasureBoxLayer, _crystalLayer, _tileWaterLayer,
          _tileBubbleLayer, _fallingLineLayer, _behindOreLayer, _oreLayer, _tileObjectMaskLayer,
          _blockerLayer, _finishLineLayer, _wardLayer})
        addChild(layer);
    addChild(_highlightLayer);
    addChild(_shuffleLayer);

    if (_nonMaskLayer) {
        _nonMaskLayer->addChild(_bombEffectLayer);
        _nonMaskLayer->addChild(_blockerEffectLayer);
    } else {
        rt::log().error("board made without an unmasked layer; its effects are not shown");
    }
    _oreLayer->setMask(_tileObjectMaskLayer);
}

void Table::addTile(const std::shared_ptr<Tile>& tile, int row, int column) {
    if (!tile) {
        rt::log().error("addTile without a cell at ({}, {}), ignored", row, column);
        return;
    }
    if (row < 0 || row >= maxRows || column < 0 || column >= maxColumns) {
        rt::log().warn("cell at ({}, {}) lies outside 0..{} x 0..{}, ignored", row, column, maxRows - 1,
                       maxColumns - 1);
        return;
    }
    if (tile->getTable()) {
        rt::log().error("cell at ({}, {}) already belongs to a board, ignored", row, column);
        return;
    }
    _tiles.push_back(tile);
    tile->setX(column * Tile::tileWidth + Tile::tileWidth / 2 + Tile::borderWidth);
    tile->setY(-row * Tile::tileHeight - Tile::tileHeight / 2 - Tile::borderWidth);
    tile->setColumn(column);
    tile->setRow(row);
    tile->setTileBgLayerBottom(_tileBgLayerBottom);
    tile->setTileBgLayerTop(_tileBgLayerTop);
    tile->updateTileCore();
    tile->setTable(std::static_pointer_cast<Table>(weak_from_this().lock()));
    tile->setOreLayer(_oreLayer);
    tile->setBlockerLayer(_blockerLayer);
    tile->setBlockerEffectLayer(_blockerEffectLayer);
    tile->setFinishLineLayer(_finishLineLayer);
    tile->setFallingLineLayer(_fallingLineLayer);
    tile->setTileWaterLayer(_tileWaterLayer);
    tile->setTileBubbleLayer(_tileBubbleLayer);
    tile->setCrystalLayer(_crystalLayer);
    tile->setWardLayer(_wardLayer);
    _tileLayer->addChild(tile);

    _numberOfRows = std::max(_numberOfRows, row + 1);
    _numberOfColumns = std::max(_numberOfColumns, column + 1);
    if (_numberOfRows <= kFocusSpan) _focusingRow = (_numberOfRows - kFocusSpan) * 0.5;
    if (_numberOfColumns <= kFocusSpan) _focusingColumn = (_numberOfColumns - kFocusSpan) * 0.5;
}

void Table::buildMaskOfTile(const Tile& tile) {
    auto rectangle = std::make_shared<rt::Quad>(Tile::tileWidth, Tile::tileHeight, 0x000000);
    rectangle->setX(tile.x() - Tile::tileWidth / 2);
    rectangle->setY(tile.y() - Tile::tileHeight / 2);
    _tileObjectMaskLayer->addChild(rectangle);
}

void Table::buildFastAccessTiles() {
    _fastAccessTiles.assign(static_cast<std::size_t>(_numberOfRows) * _numberOfColumns, nullptr);
    for (const auto& tile : _tiles)
        _fastAccessTiles[static_cast<std::size_t>(tile->getRow()) * _numberOfColumns + tile->getColumn()] =
            tile;
}

std::shared_ptr<Tile> Table::getTileAtIndex(int index) const {
    if (index < 0 || index >= getNumberOfTiles()) return nullptr;
    return _tiles[static_cast<std::size_t>(index)];
}

std::shared_ptr<Tile> Table::getTileAtRowColumn(int row, int column) const {
    if (row < 0 || row >= _numberOfRows || column < 0 || column >= _numberOfColumns) return nullptr;
    auto index = static_cast<std::size_t>(row) * _numberOfColumns + column;
    if (index >= _fastAccessTiles.size()) return nullptr;
    return _fastAccessTiles[index];
}

bool Table::isTileInFocus(const Tile& tile) const {
    return _focusingRow <= tile.getRow() && tile.getRow() <= _focusingRow + _focusingSize &&
           _focusingColumn <= tile.getColumn() && tile.getColumn() <= _focusingColumn + _focusingSize;
}

void Table::swapZOrderBetweenTileObjects(const TileObject& first, const TileObject& second) {
    int firstIndex = _oreLayer->getChildIndex(first);
    if (firstIndex < 0 || _oreLayer->getChildIndex(second) < 0 || &first == &second) {
        rt::log().error("swapZOrderBetweenTileObjects: both pieces must be distinct pieces of the board");
        return;
    }
    if (firstIndex == _oreLayer->numChildren() - 1) {
        _oreLayer->setChildIndex(first, firstIndex - 1);
        firstIndex -= 1;
    }
    // The place is counted before the second piece is lifted out.
    _oreLayer->setChildIndex(second, firstIndex + 1);
}

template <typename Function, typename... Args>
void Table::report(const Function& function, Args&&... args) {
    if (!function) return;
    auto copy = function;
    copy(std::forward<Args>(args)...);
}

void Table::increaseScore(int points) const {
    report(_increaseScoreFunction, points);
}
void Table::gotJewelColour(int colour, double x, double y) const {
    report(_gotJewelColourCallback, colour, x, y);
}
void Table::playMatchSFX(int largestMatchSize) const {
    report(_playMatchSFX, largestMatchSize);
}
void Table::gotWaterAtTile(const std::shared_ptr<Ore>& ore) const {
    report(_gotWaterAtTileCallback, ore);
}
void Table::gotTileTreasureBox(const std::shared_ptr<TileTreasureBox>& box) const {
    report(_gotTileTreasureBoxCallback, box);
}
void Table::gotBubbleTotem(const std::shared_ptr<Totem>& totem) const {
    report(_gotBubbleTotemCallback, totem);
}
void Table::gotMedal(const std::shared_ptr<Medal>& medal) const {
    report(_gotMedalCallback, medal);
}
void Table::gotMagitekTotem(const std::shared_ptr<MagitekTotem>& totem) const {
    report(_gotMagitekTotemCallback, totem);
}
void Table::destroyedFireAt(const std::shared_ptr<Tile>& tile) const {
    report(_destroyedFireCallback, tile);
}
void Table::destroyedLightningAt(const std::shared_ptr<Tile>& tile) const {
    report(_destroyedLightningCallback, tile);
}

bool Table::areThereAnyTboxesAtTile(const Tile& tile) const {
    const rt::Point place{static_cast<double>(tile.getColumn()), static_cast<double>(tile.getRow())};
    return std::any_of(_tboxes.begin(), _tboxes.end(), [&](const std::shared_ptr<TileTreasureBox>& box) {
        const auto& cells = box->getOccupiedIndices();
        return std::any_of(cells.begin(), cells.end(),
                           [&](const rt::Point& cell) { return cell.x == place.x && cell.y == place.y; });
    });
}

void Table::onDispose() {
    // The highlight layer belongs to the level: it is only taken off.
    _highlightLayer->removeFromParent(false);
    _bombEffectLayer->removeFromParent(true);
    _blockerEffectLayer->removeFromParent(true);
    for (const auto& tile : _tiles)
        tile->dispose();
    rt::Sprite::onDispose();
}

}  // namespace bm
