#include "support/game/BoardPicture.h"

#include <stdexcept>

#include "board/Direction.h"

namespace bm::test {

BoardPicture::BoardPicture(const std::vector<std::string>& rows) : BoardPicture(rows, Options{}) {}

BoardPicture::BoardPicture(const std::vector<std::string>& rows, Options options)
    : _nonMaskLayer(std::make_shared<rt::Sprite>()),
      _highlightLayer(std::make_shared<rt::Sprite>()),
      _table(std::make_shared<Table>(_nonMaskLayer, _highlightLayer)) {
    const int rowCount = static_cast<int>(rows.size());
    for (int row = 0; row < rowCount; ++row) {
        const std::string& line = rows[static_cast<std::size_t>(rowCount - 1 - row)];
        for (int column = 0; column < static_cast<int>(line.size()); ++column) {
            const char mark = line[static_cast<std::size_t>(column)];
            if (mark == '#') continue;
            if (mark != '.' && mark != 'W')
                throw std::invalid_argument(std::string("board picture: unknown mark '") + mark + "'");
            auto tile = std::make_shared<Tile>();
            _table->addTile(tile, row, column);
            if (mark == 'W')
                tile->beWarpNode();
            else
                _table->buildMaskOfTile(*tile);
        }
    }
    _table->buildFastAccessTiles();
    if (!options.linkGridNeighbours) return;
    for (const auto& tile : _table->tiles()) {
        for (int code = 0; code < kDirectionCount; ++code) {
            const GridStep step = gridStepOf(static_cast<Direction>(code));
            tile->setAdjacentTile(at(tile->getRow() + step.rows, tile->getColumn() + step.columns), code);
        }
    }
}

std::shared_ptr<Tile> BoardPicture::at(int row, int column) const {
    return _table->getTileAtRowColumn(row, column);
}

}  // namespace bm::test
