#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Table.h"
#include "board/Tile.h"

namespace bm::test {

// Plays a board as the level's loop does, without the level: a swap as the level checks it, then every
// frame the animation clock, a chance of a bubble, the falling of every cell in board order and, once nothing
// moves and no bomb effect runs, the time bombs of the window, then a collection of its own, until the board
// is at rest. It registers the board's report functions
// and keeps what they report as text lines, in order: "score 60", "sound 3", "colour 2 (r, c)", "water (r,
// c)", "box", "totem", "medal", "magitek", "fire (r, c)", "lightning (r, c)".
class CascadeDriver {
  public:
    // One frame at 30 frames per second, in milliseconds.
    static constexpr double frameMs = 1000.0 / 30;

    explicit CascadeDriver(std::shared_ptr<Table> table);

    // Exchanges the two cells' pieces. Two bombs, or a colour or recolour bomb with a jewel, make a
    // combination, started at once. Otherwise it asks for matches at both; without one the pieces go back
    // and false is answered. With one the matches are performed, the board refilled and its bombs started.
    bool swap(const std::shared_ptr<Tile>& selected, const std::shared_ptr<Tile>& other);

    // One frame of the loop; true while the move is still being resolved.
    bool frame(double ms = frameMs);
    // Frames until one answers false: the number of frames run, or 0 when `limit` frames were not enough.
    // `onFrame` runs after each frame.
    int runToRest(int limit = 2000, const std::function<void(int frame)>& onFrame = {});

    const std::vector<std::string>& events() const { return _events; }

    // What a move makes due at the next rest, as the level type decides; a hit on a fire or a lightning
    // during the move cancels it. A spread that changed the board is kept as "fire spread" or
    // "lightning spread".
    enum class Spread { None, Fire, Lightning };
    void setSpread(Spread spread) { _spread = spread; }
    // The level's settle: the move search, and a shuffle when it finds none; the move stays resolving until
    // the shuffle's answer. A shuffle that finds no move ends the play: later settles search no more.
    const std::optional<Table::PossibleMove>& lastMove() const { return _lastMove; }
    int shufflesRun() const { return _shufflesRun; }
    bool stuck() const { return _stuck; }
    int framesRun() const { return _framesRun; }

  private:
    static std::string placeOf(const Tile& tile);
    // The combination branch of the swap check, on the cells after the exchange; false for no combination.
    bool startCombination(const std::shared_ptr<Tile>& selected, const std::shared_ptr<Tile>& other);
    // Two swapped bombs of types 1 to 4, or one of them with a colour or recolour bomb.
    void startCombo(const std::shared_ptr<Tile>& first, const std::shared_ptr<Tile>& second);
    void add(std::string line) { _events.push_back(std::move(line)); }

    bool settle();

    std::shared_ptr<Table> _table;
    std::vector<std::string> _events;
    int _framesRun = 0;
    // The level's countdown that arms the ore-drop sound while pieces fall, in milliseconds.
    double _oreDropCountdown = 0;
    // Spread at rest.
    void spreadAtRest();
    Spread _spread = Spread::None;
    bool _spreadDue = false;
    // The settle's move search and shuffle.
    std::optional<Table::PossibleMove> _lastMove;
    int _shufflesRun = 0;
    bool _shuffling = false;
    bool _stuck = false;
};

}  // namespace bm::test
