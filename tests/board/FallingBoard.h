#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "board/Table.h"
#include "board/Tile.h"
#include "board/TileObject.h"
#include "runtime/display/Sprite.h"

namespace bm::test {

// One frame of the falling motion at 30 frames per second, in milliseconds.
inline constexpr double kFrameMs = 1000.0 / 30;

// A report a falling piece made to a cell, with the frame it came in.
struct PieceReport {
    enum class Kind { Arrived, Passed };
    Kind kind;
    int row;
    int column;
    int frame;
    friend bool operator==(const PieceReport&, const PieceReport&) = default;
    friend std::ostream& operator<<(std::ostream& out, const PieceReport& report) {
        return out << (report.kind == Kind::Arrived ? "arrived" : "passed") << " (" << report.row << ", "
                   << report.column << ") @" << report.frame;
    }
};

// A cell that records the piece's reports and can run a step of the test inside them.
class ReportingTile : public Tile {
  public:
    void tileObjectArrivedCallback() override {
        record(PieceReport::Kind::Arrived);
        if (onArrived) onArrived();
    }
    void tileObjectPassedCallback(const std::shared_ptr<TileObject>& object) override {
        record(PieceReport::Kind::Passed);
        if (onPassed) onPassed(object);
    }

    std::vector<PieceReport>* reports = nullptr;
    const int* frame = nullptr;
    std::function<void()> onArrived;
    std::function<void(const std::shared_ptr<TileObject>&)> onPassed;

  private:
    void record(PieceReport::Kind kind) {
        if (reports) reports->push_back({kind, getRow(), getColumn(), frame ? *frame : 0});
    }
};

// A rectangular board of reporting cells with their backgrounds, built as the level builds one.
class FallingBoard {
  public:
    FallingBoard(int rows, int columns) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                auto cell = std::make_shared<ReportingTile>();
                cell->reports = &reports;
                cell->frame = &frame;
                table->addTile(cell, row, column);
                _cells.push_back(cell);
            }
        }
        table->buildFastAccessTiles();
        for (const auto& cell : _cells)
            cell->updateTileCore();
    }
    ~FallingBoard() { table->dispose(); }

    std::shared_ptr<ReportingTile> at(int row, int column) const {
        return std::static_pointer_cast<ReportingTile>(table->getTileAtRowColumn(row, column));
    }

    // A piece resting in the cell, shown in the piece layer.
    template <typename Piece = TileObject, typename... Args>
    std::shared_ptr<Piece> put(int row, int column, Args&&... args) {
        auto piece = std::make_shared<Piece>(std::forward<Args>(args)...);
        at(row, column)->initTileObject(piece);
        return piece;
    }

    // What a drop does: the cell owns the piece at once, and the piece is sent there.
    void send(const std::shared_ptr<TileObject>& piece, int row, int column) {
        at(row, column)->setTileObject(piece);
        piece->addDestinationTile(at(row, column));
    }

    bool step(const std::shared_ptr<TileObject>& piece) {
        ++frame;
        return piece->animateFalling(kFrameMs);
    }

    // Steps until a frame answers false (that frame's number), or 0 after `limit` frames.
    int runToRest(const std::shared_ptr<TileObject>& piece, int limit = 300) {
        for (int i = 0; i < limit; ++i)
            if (!step(piece)) return frame;
        return 0;
    }

    std::shared_ptr<rt::Sprite> nonMaskLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> highlightLayer = std::make_shared<rt::Sprite>();
    std::shared_ptr<Table> table = std::make_shared<Table>(nonMaskLayer, highlightLayer);
    std::vector<PieceReport> reports;
    int frame = 0;

  private:
    std::vector<std::shared_ptr<ReportingTile>> _cells;
};

}  // namespace bm::test
