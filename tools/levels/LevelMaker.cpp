/*
 * Builds one level as JSON by drawing on a board with random numbers seeded from the level number,
 * so the same row gives the same level each time. makeLevel drives it: a Board is cut from a named
 * picture, placeItems marks pieces on its cells, colourBoard colours the jewels and cellEntry
 * writes out each cell. The stages share the Board's cells and its single stream of draws, so
 * adding or reordering a draw changes what is drawn after it. Pieces come before colours, because
 * colouring must know which cells are jewels and which are locked.
 */
#include "tools/levels/LevelMaker.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>

namespace levels {

using nlohmann::json;

namespace {

// Within a picture each line must have the same length, since Board takes its width from the first
// line and indexes the others by it.
const std::map<std::string, std::vector<std::string>>& shapes() {
    static const std::map<std::string, std::vector<std::string>> table = {
        {"sq7", {"#######", "#######", "#######", "#######", "#######", "#######", "#######"}},
        {"sq8",
         {"########", "########", "########", "########", "########", "########", "########", "########"}},
        {"r8x9",
         {"#########", "#########", "#########", "#########", "#########", "#########", "#########",
          "#########"}},
        {"sq9",
         {"#########", "#########", "#########", "#########", "#########", "#########", "#########",
          "#########", "#########"}},
        {"corners",
         {".#######.", "#########", "#########", "#########", "#########", "#########", "#########",
          "#########", ".#######."}},
        {"diamond",
         {"..#####..", ".#######.", "#########", "#########", "#########", "#########", "#########",
          ".#######.", "..#####.."}},
        {"cross",
         {"..#####..", "..#####..", "#########", "#########", "#########", "#########", "#########",
          "..#####..", "..#####.."}},
        {"ring",
         {"#########", "#########", "#########", "###...###", "###...###", "###...###", "#########",
          "#########", "#########"}},
        {"hourglass",
         {"#########", ".#######.", ".#######.", "..#####..", "..#####..", "..#####..", ".#######.",
          ".#######.", "#########"}},
        {"twin",
         {"####.####", "####.####", "####.####", "####.####", "####.####", "####.####", "#########",
          "#########", "#########"}},
        {"steps",
         {"....##...", "...####..", "..######.", ".########", "#########", "#########", "#########",
          "#########", "#########"}},
        {"arch",
         {"#########", "#########", "#########", "#########", "#########", "#########", "#########",
          "###...###", "###...###"}},
    };
    return table;
}

// Row and column steps for directions 0 to 7, clockwise from straight up: 0 is up, 2 right, 4
// down, 6 left. The index is written out as "d" in cellEntry, so the order is part of the level
// format.
constexpr int dr[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int dc[8] = {0, 1, 1, 1, 0, -1, -1, -1};

struct Cell {
    bool exists = false;
    // Only "ore" cells are jewels that take a colour; a cell given another value, or an empty one,
    // drops out of colouring and matching.
    std::string tob = "ore";
    // 0 means not coloured yet; palette colours start at 1.
    int colour = 0;
    bool lock = false;
    int crystal = 0;
    int shell = 0;
    int magitek = 0;
    int fire = 0;
    int lightning = 0;
    bool aura = false;
    bool flooded = false;
    bool waterOre = false;
    bool finishLine = false;
    bool taken = false;  // holds an objective item or blocker already
    bool goal = false;   // an item a match beside it must reach
};

// The board being drawn: cells by row (0 the bottom) and column, and the design's fixed-seed draws.
class Board {
  public:
    Board(const DesignRow& row) : _rng(static_cast<std::uint32_t>(20261u + 7919u * row.level)) {
        const auto& picture = shapePicture(row.shape);
        _rows = static_cast<int>(picture.size());
        _columns = static_cast<int>(picture.front().size());
        _cells.assign(static_cast<std::size_t>(_rows * _columns), {});
        for (int i = 0; i < _rows; ++i)
            for (int c = 0; c < _columns; ++c)
                at(_rows - 1 - i, c).exists =
                    picture[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] == '#';
    }

    int rows() const { return _rows; }
    int columns() const { return _columns; }
    // Accepts coordinates off the board, which lets callers probe neighbours freely; at() checks
    // no bounds, so has() must come first.
    bool has(int r, int c) const { return r >= 0 && r < _rows && c >= 0 && c < _columns && at(r, c).exists; }
    Cell& at(int r, int c) { return _cells[static_cast<std::size_t>(r * _columns + c)]; }
    const Cell& at(int r, int c) const { return _cells[static_cast<std::size_t>(r * _columns + c)]; }
    // True for a cell with no cell directly above, not only in the top row: in "ring" the cell at
    // row 2, column 3 lies under the hole and counts too.
    bool generator(int r, int c) const { return has(r, c) && !has(r + 1, c); }
    // Whether an orthogonal neighbour passes `test`.
    template <typename Test>
    bool besides(int r, int c, Test test) const {
        for (auto [nr, nc] :
             {std::pair{r + 1, c}, std::pair{r - 1, c}, std::pair{r, c + 1}, std::pair{r, c - 1}})
            if (has(nr, nc) && test(at(nr, nc))) return true;
        return false;
    }

    // A draw in [0, n), the same on every platform (std's distributions are not).
    int draw(int n) { return static_cast<int>(_rng() % static_cast<std::uint32_t>(n)); }

    // Up to `count` distinct free cells that pass `fits`, drawn in a fixed order.
    template <typename Fits>
    std::vector<std::pair<int, int>> pick(int count, Fits fits) {
        // Candidates are gathered before any is chosen, so `fits` sees pieces from earlier calls
        // but not those of this call. With a count of 0 nothing is drawn and the random stream
        // stays where it was.
        std::vector<std::pair<int, int>> free;
        for (int r = 0; r < _rows; ++r)
            for (int c = 0; c < _columns; ++c)
                if (has(r, c) && !at(r, c).taken && fits(r, c)) free.emplace_back(r, c);
        std::vector<std::pair<int, int>> chosen;
        // Stops early when the free cells run out, so fewer than `count` may come back.
        while (static_cast<int>(chosen.size()) < count && !free.empty()) {
            const auto index = static_cast<std::size_t>(draw(static_cast<int>(free.size())));
            chosen.push_back(free[index]);
            // Removing the chosen cell keeps the picks distinct.
            free.erase(free.begin() + static_cast<std::ptrdiff_t>(index));
        }
        // Marking the cells taken keeps later pick calls and placeBoxes off them.
        for (auto [r, c] : chosen)
            at(r, c).taken = true;
        return chosen;
    }

  private:
    int _rows = 0;
    int _columns = 0;
    std::vector<Cell> _cells;
    std::mt19937 _rng;
};

bool isJewel(const Board& board, int r, int c) {
    return board.has(r, c) && board.at(r, c).tob == "ore";
}

// Gives 0 for holes, positions off the board, blockers and uncoloured jewels alike, so callers
// need no checks of their own.
int colourAt(const Board& board, int r, int c) {
    return isJewel(board, r, c) ? board.at(r, c).colour : 0;
}

// A line of three through (r, c) or a 2 x 2 square holding it, of its colour.
bool makesShape(const Board& board, int r, int c) {
    const int colour = colourAt(board, r, c);
    // Without this, neighbouring cells that all read 0 would count as a match.
    if (colour == 0) return false;
    auto same = [&](int rr, int cc) { return colourAt(board, rr, cc) == colour; };
    // Slides a window of three over the cell: k = -2 tests columns c-2 to c, k = -1 tests c-1 to
    // c+1, k = 0 tests c to c+2, and likewise for rows.
    for (int k = -2; k <= 0; ++k) {
        if (same(r, c + k) && same(r, c + k + 1) && same(r, c + k + 2)) return true;
        if (same(r + k, c) && same(r + k + 1, c) && same(r + k + 2, c)) return true;
    }
    // The cell can be any corner of a 2 x 2 square, so the square's lower left corner is tried at
    // all four offsets.
    for (int a = -1; a <= 0; ++a)
        for (int b = -1; b <= 0; ++b)
            if (same(r + a, c + b) && same(r + a + 1, c + b) && same(r + a, c + b + 1) &&
                same(r + a + 1, c + b + 1))
                return true;
    return false;
}

// A locked jewel cannot be moved, yet its colour still counts in makesShape, so it can be part of
// a match.
bool swappable(const Board& board, int r, int c) {
    return isJewel(board, r, c) && !board.at(r, c).lock;
}

// Expects a board without finished shapes, as colourBoard leaves it; otherwise a shape already
// there could pass for the result of a swap.
bool hasMove(Board& board) {
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.columns(); ++c) {
            // Looking only up and right tests each neighbouring pair once.
            for (auto [nr, nc] : {std::pair{r + 1, c}, std::pair{r, c + 1}}) {
                if (!swappable(board, r, c) || !swappable(board, nr, nc)) continue;
                std::swap(board.at(r, c).colour, board.at(nr, nc).colour);
                const bool matches = makesShape(board, r, c) || makesShape(board, nr, nc);
                // The trial swap is undone before returning, so the board keeps its colours
                // whatever the result.
                std::swap(board.at(r, c).colour, board.at(nr, nc).colour);
                if (matches) return true;
            }
        }
    }
    return false;
}

// Colours bottom row first; a cell takes a drawn colour that closes no shape with those already coloured.
bool colourBoard(Board& board, const std::vector<int>& palette) {
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.columns(); ++c) {
            if (!isJewel(board, r, c)) continue;
            Cell& cell = board.at(r, c);
            // One draw per jewel picks where to start in the palette, and the rest follow in a
            // cycle: with colours 1 to 4 and start 2, the order tried is 3, 4, 1, 2.
            const int start = board.draw(static_cast<int>(palette.size()));
            cell.colour = 0;
            // A shape closed here must include the cell to the left or the one below, since the
            // cells above and to the right are still uncoloured. At most two colours are therefore
            // ruled out, and a palette of three or more leaves one that fits.
            for (std::size_t k = 0; k < palette.size(); ++k) {
                cell.colour = palette[(static_cast<std::size_t>(start) + k) % palette.size()];
                if (!makesShape(board, r, c)) break;
                cell.colour = 0;
            }
            if (cell.colour == 0) return false;
        }
    }
    // A board free of shapes can still offer no swap; returning false makes makeLevel start again.
    return hasMove(board);
}

// Columns whose cells run unbroken from the top cell down to row 0: a totem dropped there reaches the line.
std::vector<int> openColumns(const Board& board) {
    std::vector<int> result;
    for (int c = 0; c < board.columns(); ++c) {
        // Counts the unbroken cells up from row 0, and at least three are needed. In "arch"
        // columns 3 to 5 have no cell in row 0, so r stays 0 and they are left out.
        int r = 0;
        while (board.has(r, c))
            ++r;
        if (r >= 3 && !board.has(r + 1, c) && !board.has(r + 2, c)) result.push_back(c);
    }
    return result;
}

// Needs a cell at row 0 and climbs from there to the end of the unbroken run; a full column of
// nine gives 8.
int topOf(const Board& board, int c) {
    int r = 0;
    while (board.has(r + 1, c))
        ++r;
    return r;
}

// Runs before anything else is placed, so it need not check for taken cells. It places fewer than
// `count` when the open columns run out.
void placeTotems(Board& board, int count, json& top) {
    auto columns = openColumns(board);
    json totems = json::array();
    for (int k = 0; k < count && !columns.empty(); ++k) {
        const auto index = static_cast<std::size_t>(board.draw(static_cast<int>(columns.size())));
        const int c = columns[index];
        // Each column holds at most one totem.
        columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(index));
        // One row below the top of the run, so the topmost cell stays free: row 7 in a column of
        // nine.
        const int r = topOf(board, c) - 1;
        // An empty value takes the cell out of colouring, and cellEntry then writes no "tob" for
        // it.
        board.at(r, c).tob = "";
        board.at(r, c).taken = true;
        totems.push_back({{"r", r}, {"c", c}});
    }
    // A crown may slide into any column on its way down, so the lowest cell of every column collects it.
    for (int c = 0; c < board.columns(); ++c) {
        // The lowest cell need not be in row 0: in "arch" it is row 2 for columns 3 to 5.
        for (int r = 0; r < board.rows(); ++r) {
            if (!board.has(r, c)) continue;
            board.at(r, c).finishLine = true;
            break;
        }
    }
    top["totems"] = totems;
}

// A box is `size` cells wide and twice as high, anchored at its top left cell and reaching down
// from there.
void placeBoxes(Board& board, int count, int size, json& top) {
    json boxes = json::array();
    for (int k = 0; k < count; ++k) {
        // Rebuilt for each box, because the box placed before has taken cells.
        std::vector<std::pair<int, int>> anchors;
        // The lower bound leaves room for the full height and the upper one keeps boxes out of the
        // top row. For size 2 on nine rows, r runs from 3 to 7.
        for (int r = 2 * size - 1; r < board.rows() - 1; ++r)
            for (int c = 0; c + size <= board.columns(); ++c) {
                bool fits = true;
                for (int i = 0; i < 2 * size; ++i)
                    for (int j = 0; j < size; ++j)
                        fits = fits && board.has(r - i, c + j) && !board.at(r - i, c + j).taken;
                if (fits) anchors.emplace_back(r, c);
            }
        // With no room left the remaining boxes are dropped without an error.
        if (anchors.empty()) break;
        auto [r, c] = anchors[static_cast<std::size_t>(board.draw(static_cast<int>(anchors.size())))];
        for (int i = 0; i < 2 * size; ++i)
            for (int j = 0; j < size; ++j) {
                board.at(r - i, c + j).taken = true;
                // The covered cells stay "ore", so they are still coloured under the crystal.
                board.at(r - i, c + j).crystal = 1;
            }
        boxes.push_back({{"sz", size}, {"r", r}, {"c", c}});
    }
    top["tboxes"] = boxes;
}

// Every kind of piece a row names, placed on free cells by its rule.
void placeItems(Board& board, const DesignRow& row, json& level, json& top) {
    // Totems and boxes go first because they need whole columns or blocks of free cells. Goal
    // pieces follow, and blockers come after them because their rule reads the goal flags.
    if (row.item("totem")) placeTotems(board, row.item("totem"), top);
    if (row.item("box")) placeBoxes(board, row.item("box"), std::max(1, row.item("boxsize")), top);
    // Rounds down: nine rows give 4, so magitek goes in rows 0 to 3 and water ore in rows 4 and
    // up.
    const int lowerHalf = board.rows() / 2;
    auto open = [&](int r, int c) {
        return board.besides(r, c, [](const Cell& cell) { return !cell.taken; });
    };
    for (auto [r, c] :
         board.pick(row.item("magitek"), [&](int r, int c) { return r < lowerHalf && open(r, c); })) {
        board.at(r, c).goal = true;
        // No longer "ore", so the cell gets no colour and cannot be swapped.
        board.at(r, c).tob = "mtt";
        // An absent setting reads as 0, which cellEntry would leave out, so at least 1 is stored.
        board.at(r, c).magitek = std::max(1, row.item("mhits"));
    }
    for (auto [r, c] : board.pick(row.item("fire"), [](int, int) { return true; })) {
        board.at(r, c).fire = 1;
        board.at(r, c).goal = true;
    }
    for (auto [r, c] : board.pick(row.item("lightning"), [](int, int) { return true; })) {
        board.at(r, c).lightning = std::max(1, row.item("lnlevel"));
        board.at(r, c).goal = true;
    }
    // Aura takes its cell but is not a goal, so blockers may stand next to it.
    for (auto [r, c] : board.pick(row.item("aura"), [](int, int) { return true; }))
        board.at(r, c).aura = true;
    // Blockers keep off the generators, so new pieces always enter, and off the cells beside a goal, so
    // a match can always reach it.
    auto inside = [&](int r, int c) {
        return !board.generator(r, c) && !board.besides(r, c, [](const Cell& cell) { return cell.goal; });
    };
    for (auto [r, c] : board.pick(row.item("coal"), inside))
        board.at(r, c).tob = "c";
    for (auto [r, c] : board.pick(row.item("shell"), inside)) {
        board.at(r, c).tob = "";
        board.at(r, c).shell = std::max(1, row.item("shellhits"));
    }
    // A locked cell keeps its jewel and is coloured like the rest, but hasMove will not swap it.
    for (auto [r, c] : board.pick(row.item("lock"), inside))
        board.at(r, c).lock = true;
    for (auto [r, c] : board.pick(row.item("crystal"), inside))
        board.at(r, c).crystal = 1;
    if (row.type == 1) {
        // Floods from the bottom up: a value of 2 covers rows 0 and 1. Rows beyond the board are
        // skipped by has().
        for (int r = 0; r < row.item("water"); ++r)
            for (int c = 0; c < board.columns(); ++c)
                if (board.has(r, c)) board.at(r, c).flooded = true;
        // Free cells are still "ore" at this point, since each step that changes `tob` also takes
        // the cell.
        for (auto [r, c] : board.pick(3, [&](int r, int) { return r >= lowerHalf; }))
            board.at(r, c).waterOre = true;
    }
    if (row.type == 8) {
        // These are written even when the row leaves them out, as 0.
        level["njc"] = row.item("njc");
        level["nja"] = row.item("nja");
    }
    if (row.type == 6) level["nra"] = row.item("nra");
    if (row.item("bluefire")) top["bf"] = 1;
}

// Must run after colourBoard has succeeded, or jewels would be written with colour 0. Most
// optional keys appear only when their value is set.
json cellEntry(const Board& board, const DesignRow& row, int r, int c) {
    const Cell& cell = board.at(r, c);
    // Links only to cells that exist: the bottom left corner of a full square gets directions 0, 1
    // and 2.
    json links = json::array();
    for (int d = 0; d < 8; ++d)
        if (board.has(r + dr[d], c + dc[d])) links.push_back({{"r", r + dr[d]}, {"c", c + dc[d]}, {"d", d}});
    json entry = {{"r", r},          {"c", c},           {"io", {0, 1, 7}}, {"iow", {0, 1, 7}},
                  {"oo", {4, 3, 5}}, {"oow", {4, 3, 5}}, {"ajc", links}};
    if (board.generator(r, c)) {
        entry["gt"] = 1;
        entry["gd"] = 0;
        if (row.item("gw")) entry["gw"] = row.item("gw");
    }
    if (cell.fire) entry["ft"] = cell.fire;
    if (cell.finishLine) entry["fl"] = 1;
    if (!cell.tob.empty()) entry["tob"] = cell.tob;
    if (cell.tob == "ore") entry["oc"] = cell.colour;
    if (cell.waterOre && cell.tob == "ore") entry["wo"] = 1;
    if (cell.lock) entry["tl"] = 1;
    if (cell.crystal) entry["cl"] = cell.crystal;
    if (cell.shell) entry["sl"] = cell.shell;
    if (cell.magitek) entry["mt"] = cell.magitek;
    if (cell.flooded) entry["wl"] = 1;
    if (cell.aura) entry["ar"] = 1;
    if (cell.lightning) entry["ln"] = cell.lightning;
    return entry;
}

}  // namespace

// The reference points into a table that lasts for the whole run, so callers may keep it.
const std::vector<std::string>& shapePicture(const std::string& name) {
    auto found = shapes().find(name);
    if (found == shapes().end()) throw std::invalid_argument("unknown board shape \"" + name + "\"");
    return found->second;
}

// Names come out in alphabetical order, because the table is a sorted map.
std::vector<std::string> shapeNames() {
    std::vector<std::string> names;
    for (const auto& [name, picture] : shapes())
        names.push_back(name);
    return names;
}

json makeLevel(const DesignRow& row) {
    // The upper limit matches the loop below, which shares out colours 1 to 8.
    if (row.colours < 4 || row.colours > 8)
        throw std::invalid_argument("level " + std::to_string(row.level) + ": colours must be 4 to 8");
    std::vector<int> palette;
    json excluded = json::array();
    // With 6 colours the palette is 1 to 6 and the excluded list is 7 and 8.
    for (int colour = 1; colour <= 8; ++colour) {
        if (colour <= row.colours)
            palette.push_back(colour);
        else
            excluded.push_back(colour);
    }
    // A fresh draw of the whole board until the colours leave a move; the seed keeps it reproducible.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Board, level and top are built anew each time, so nothing from a failed attempt carries
        // over.
        Board board(row);
        // The seed is the same on each attempt, so without skipping draws every attempt would
        // repeat the first. Attempt 0 skips none and attempt 3 starts three draws later; the
        // argument 2 does not matter, as the results are dropped.
        for (int skip = 0; skip < attempt; ++skip)
            board.draw(2);
        json level = {{"lt", row.type}, {"lm", row.moves}};
        json top = {{"eoc", excluded}, {"focuses", json::array({{{"r", 0}, {"c", 0}}})}};
        placeItems(board, row, level, top);
        if (!colourBoard(board, palette)) continue;
        json tiles = json::array();
        for (int r = 0; r < board.rows(); ++r)
            for (int c = 0; c < board.columns(); ++c)
                if (board.has(r, c)) tiles.push_back(cellEntry(board, row, r, c));
        top["tiles"] = tiles;
        level["tables"] = json::array({top});
        return level;
    }
    // Reached only after 100 failed attempts; the exception keeps a level without a move from
    // being written.
    throw std::runtime_error("level " + std::to_string(row.level) + ": no colouring leaves a move");
}

// Dumps the object with a marker in place of the tiles, then puts the tiles, one per line, where
// the marker stood. Only the first table is laid out this way.
std::string levelText(const json& level) {
    json shell = level;
    // Copied out before the next line overwrites them in `shell`.
    const json tiles = shell["tables"][0]["tiles"];
    shell["tables"][0]["tiles"] = "@tiles@";
    std::string text = shell.dump();
    std::string cells = "[\n";
    // The last entry gets no comma, which keeps the array valid JSON.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        cells += tiles[i].dump() + (i + 1 < tiles.size() ? ",\n" : "\n");
    cells += "]";
    // The quotes belong to the marker, so the whole string value is replaced by the array rather
    // than leaving the array inside quotes.
    const std::string marker = "\"@tiles@\"";
    text.replace(text.find(marker), marker.size(), cells);
    return text + "\n";
}

}  // namespace levels
