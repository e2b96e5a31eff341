/*
 * Turns a text picture into a live Table and turns a Table back into the same kind of text. The
 * constructors chain: the cells come first, then masks, the lookup and the neighbour links, and
 * only then does the second picture put pieces and blockers into cells through place(). Both
 * pictures list the highest row first while the table counts rows from the bottom, so reading and
 * writing both flip the row index. token() reverses place() by testing the runtime types of what a
 * cell holds, so the letters of the two must be kept in step.
 */
#include "support/game/BoardPicture.h"

#include <sstream>
#include <stdexcept>

#include "board/Blocker.h"
#include "board/Coal.h"
#include "board/Direction.h"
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
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"

namespace bm::test {

// The sizes are statics on Tile, so they hold for every board in the process until set again. The
// resolution ratio is read at the time of the call, so a later change to it needs another call.
void useArtCellSize() {
    Tile::tileWidth = 115 * GlobalState::resolutionRatio;
    Tile::tileHeight = 115 * GlobalState::resolutionRatio;
    Tile::borderWidth = GameConfig::borderWidth * GlobalState::resolutionRatio;
}

BoardPicture::BoardPicture(const std::vector<std::string>& rows) : BoardPicture(rows, Options{}) {}

// The two layers must exist before the table, which takes them in its constructor. Members are
// initialised in the order the class declares them, so _table has to stay declared after both
// sprites.
BoardPicture::BoardPicture(const std::vector<std::string>& rows, Options options)
    : _nonMaskLayer(std::make_shared<rt::Sprite>()),
      _highlightLayer(std::make_shared<rt::Sprite>()),
      _table(std::make_shared<Table>(_nonMaskLayer, _highlightLayer)) {
    const int rowCount = static_cast<int>(rows.size());
    for (int n = 0; n < rowCount; ++n) {
        // Here n counts steps and row is the table's row. With three lines, BottomRowFirst visits
        // rows 0, 1, 2 and TopRowFirst 2, 1, 0, but row 0 reads rows[2] either way, so the option
        // changes only the order in which cells are added and not the board's shape.
        const int row = options.order == Order::TopRowFirst ? rowCount - 1 - n : n;
        const std::string& line = rows[static_cast<std::size_t>(rowCount - 1 - row)];
        for (int column = 0; column < static_cast<int>(line.size()); ++column) {
            const char mark = line[static_cast<std::size_t>(column)];
            if (mark == '#') continue;
            if (mark != '.' && mark != 'W')
                throw std::invalid_argument(std::string("board picture: unknown mark '") + mark + "'");
            auto tile = std::make_shared<Tile>();
            _table->addTile(tile, row, column);
            // A warp node is a real cell with links like the others, but no mask is built for it.
            if (mark == 'W')
                tile->beWarpNode();
            else
                _table->buildMaskOfTile(*tile);
        }
    }
    // The link step below looks neighbours up by row and column through at(), so the lookup is
    // built first, once all cells are in.
    _table->buildFastAccessTiles();
    if (!options.linkGridNeighbours) return;
    for (const auto& tile : _table->tiles()) {
        for (int code = 0; code < kDirectionCount; ++code) {
            const GridStep step = gridStepOf(static_cast<Direction>(code));
            tile->setAdjacentTile(at(tile->getRow() + step.rows, tile->getColumn() + step.columns), code);
        }
    }
}

namespace {

// Used both ways: find() gives the code for a letter and indexing gives the letter for a code. 'r'
// is at index 1 and 'x' at 6; the '-' only holds place 0, for no bomb. Reordering the letters
// would change the meaning of every picture.
constexpr std::string_view kBombMarks = "-rcfnox";  // by bomb code 0 to 6

std::invalid_argument broken(const std::string& what, const std::string& token) {
    return std::invalid_argument("board picture: " + what + " in token \"" + token + "\"");
}

// The run of `mark` starting at `i`: its length, and `i` moved past it.
int runOf(const std::string& token, std::size_t& i, char mark) {
    int count = 0;
    while (i < token.size() && token[i] == mark) {
        ++count;
        ++i;
    }
    return count;
}

// The piece in the cell's slot. A magitek cover hides it from the board, so it is found as the piece of
// the object layer that the cell holds.
std::shared_ptr<TileObject> slotOf(const Tile& tile) {
    // With no magitek the cell answers directly. Otherwise the ore layer is searched for a piece
    // whose owner is this very cell, compared by address; null means that the cell holds none or
    // has no layer.
    if (!tile.isMagiteked()) return tile.getTileObject();
    auto layer = tile.getOreLayer();
    if (!layer) return nullptr;
    for (int i = 0; i < layer->numChildren(); ++i) {
        auto piece = std::dynamic_pointer_cast<TileObject>(layer->getChildAt(i));
        if (piece && piece->getOwnerTile().get() == &tile) return piece;
    }
    return nullptr;
}

}  // namespace

BoardPicture::BoardPicture(const std::vector<std::string>& rows, const std::vector<std::string>& pieces)
    : BoardPicture(rows, pieces, Options{}) {}

BoardPicture::BoardPicture(const std::vector<std::string>& rows, const std::vector<std::string>& pieces,
                           Options options)
    : BoardPicture(rows, options) {
    // Checked before the loop because both pictures are indexed with the same row number below.
    if (pieces.size() != rows.size())
        throw std::invalid_argument("board picture: the two pictures differ in rows");
    const int rowCount = static_cast<int>(rows.size());
    for (int row = 0; row < rowCount; ++row) {
        std::istringstream line(pieces[static_cast<std::size_t>(rowCount - 1 - row)]);
        std::string token;
        int column = 0;
        for (; line >> token; ++column) {
            // A null cell accepts only '#'. The reverse mistake, '#' over a real cell, goes on to
            // place(), which throws because it knows no such piece.
            auto tile = at(row, column);
            if (!tile) {
                if (token != "#") throw broken("a piece over a hole", token);
                continue;
            }
            place(*tile, token);
        }
        // Catches missing and surplus tokens, including extra '#' marks past the end of a row,
        // which the loop lets through. A line "..#" needs exactly three tokens, such as "1 2 #".
        if (column != static_cast<int>(rows[static_cast<std::size_t>(rowCount - 1 - row)].size()))
            throw std::invalid_argument("board picture: row " + std::to_string(row) + " has " +
                                        std::to_string(column) + " tokens for its places");
    }
}

// Reads one piece character with its suffix, then runs of layer letters. The token must not be
// empty; the stream extraction that feeds it yields none. For "3rSSK" the piece is an ore of
// colour 3 with bomb code 1, then a shell of level 2, then one lock on top.
void BoardPicture::place(Tile& tile, const std::string& token) {
    std::size_t i = 0;
    const char piece = token[i++];
    if (piece >= '1' && piece <= '8') {
        auto ore = std::make_shared<Ore>();
        ore->setOreColour(piece - '0');
        if (i < token.size() && token[i] == 'w') {
            ore->beWaterOre();
            ++i;
        } else if (i < token.size()) {
            // A letter that is no bomb mark is left unread for the layer loop, so "3K" is a plain
            // jewel under a lock. The test for bomb > 0 keeps '-' from counting as a bomb.
            if (auto bomb = kBombMarks.find(token[i]); bomb != std::string_view::npos && bomb > 0) {
                ore->setBombType(static_cast<BombType>(bomb));
                ore->clearNewBombFlag();
                ++i;
            }
        }
        tile.initTileObject(ore);
    } else if (piece == 'C') {
        tile.initTileObject(std::make_shared<Coal>());
    } else if (piece == 'M') {
        auto totem = std::make_shared<MagitekTotem>();
        tile.initTileObject(totem);
        _table->addMagitekTotem(totem);
    } else if (piece == 'D') {
        tile.initTileObject(std::make_shared<Medal>());
    } else if (piece == 'B') {
        auto totem = std::make_shared<Totem>();
        tile.initTileObject(totem);
        _table->addTotem(totem);
    } else if (piece == 'T') {
        if (i >= token.size() || token[i] < '1' || token[i] > '8')
            throw broken("a time bomb without a colour", token);
        auto timeBomb = std::make_shared<TimeBomb>(token[i++] - '0');
        if (i < token.size() && token[i] == '^') {
            timeBomb->increaseRadius();
            ++i;
        }
        tile.initTileObject(timeBomb);
    } else if (piece != '-') {
        throw broken("an unknown piece", token);
    }
    while (i < token.size()) {
        const char mark = token[i];
        // runOf moves i past the whole run, at least one character, so the loop ends. Only
        // adjacent equal letters join: "-SS" is one shell of level 2, while "-SKS" adds two shells
        // with a lock between them.
        const int level = runOf(token, i, mark);
        switch (mark) {
            case 'K':
                // addTileLock takes no level, so the run length becomes repeated calls.
                for (int n = 0; n < level; ++n)
                    tile.addTileLock();
                break;
            case 'S':
                tile.addShell(level);
                break;
            case 'F':
                tile.addFireWithType(level, false);
                break;
            case 'Z':
                tile.addLightning(level, false);
                break;
            case 'G':
                tile.addTileMagitek(level);
                break;
            case 'Y':
                tile.addCrystalTile(level == 1 ? 1 : 2);
                break;
            default:
                throw broken(std::string("an unknown layer '") + mark + "'", token);
        }
    }
}

// Writes the piece first, then the blockers in the order the cell keeps them, then the crystals,
// which sit in a list of their own.
std::string BoardPicture::token(const Tile& tile) {
    std::string text;
    auto object = slotOf(tile);
    if (!object) {
        text = "-";
    } else if (auto* ore = dynamic_cast<const Ore*>(object.get())) {
        text = std::to_string(ore->oreColour());
        if (ore->isWaterOre()) text += 'w';
        if (ore->isBomb()) text += kBombMarks[static_cast<std::size_t>(bombTypeCode(ore->getBombType()))];
    } else if (dynamic_cast<const Coal*>(object.get())) {
        text = "C";
    } else if (dynamic_cast<const MagitekTotem*>(object.get())) {
        text = "M";
    } else if (dynamic_cast<const Medal*>(object.get())) {
        text = "D";
    } else if (dynamic_cast<const Totem*>(object.get())) {
        text = "B";
    } else if (auto* timeBomb = dynamic_cast<const TimeBomb*>(object.get())) {
        text = "T" + std::to_string(timeBomb->getOreColour()) + (timeBomb->getRadius() > 2 ? "^" : "");
    } else {
        // An unexpected piece shows up as '?' in a comparison instead of stopping the test.
        // place() rejects that mark, so such a picture cannot be read back in.
        text = "?";
    }
    for (const auto& blocker : tile.blockers()) {
        const Blocker& b = *blocker;
        char mark = '?';
        // A blocker whose level is 0 or less still writes one letter, so it cannot vanish from the
        // text. A lock always counts as one letter, matching the one call per letter in place().
        int level = std::max(1, b.getLevel());
        if (dynamic_cast<const TileLock*>(&b)) {
            mark = 'K';
            level = 1;
        } else if (dynamic_cast<const TileShell*>(&b)) {
            mark = 'S';
        } else if (dynamic_cast<const Fire*>(&b)) {
            mark = 'F';
        } else if (dynamic_cast<const Lightning*>(&b)) {
            mark = 'Z';
        } else if (dynamic_cast<const TileMagitek*>(&b)) {
            mark = 'G';
        }
        text.append(static_cast<std::size_t>(level), mark);
    }
    for (const auto& crystal : tile.crystalBlockers())
        text += crystal->getCrystalType() >= 3 ? "YY" : "Y";
    return text;
}

std::vector<std::string> BoardPicture::pieces() const {
    std::vector<std::string> picture;
    for (int row = _table->getNumberOfRows() - 1; row >= 0; --row) {
        std::string line;
        // Runs to the table's full width, so a row whose picture line was shorter comes back
        // padded with '#'.
        for (int column = 0; column < _table->getNumberOfColumns(); ++column) {
            if (!line.empty()) line += ' ';
            auto tile = at(row, column);
            line += tile ? token(*tile) : "#";
        }
        picture.push_back(line);
    }
    return picture;
}

std::shared_ptr<Tile> BoardPicture::at(int row, int column) const {
    return _table->getTileAtRowColumn(row, column);
}

}  // namespace bm::test
