#pragma once

#include <array>
#include <string>
#include <vector>

namespace bm {

// The scripts of the nine lessons of the tutorial dialog: each lesson's starting board, its swap, what
// blinks, what breaks and moves, and how long its finale runs. Effects of one lesson only (overlays,
// the finale's goal object) are the dialog's own steps.
struct TutorialLesson {
    enum class Piece { Jewel, WaterOre, Fire, Totem, MagitekTotem, Medal, Blank };
    struct Start {
        Piece piece;
        int colour = 0;
    };
    struct Cell {
        int row;
        int column;
        int index() const { return row * 3 + column; }
    };
    struct Move {
        int entry;
        Cell to;
        bool linear = false;  // the totem's own rise; the others bounce
    };

    static constexpr int firstTutorial = 1;
    static constexpr int lastTutorial = 9;

    static constexpr double swapDelaySeconds = 0.1;
    static constexpr double swapSeconds = 0.6;
    static constexpr double blinkPhaseSeconds = 0.3;
    static constexpr double blinkAlpha = 0.5;
    static constexpr double breakSeconds = 0.5;
    static constexpr double totemRiseSeconds = 0.28;
    static constexpr double holdSeconds = 0.5;

    // Entry k starts in cell (k div 3, k mod 3); row 0 is the bottom.
    std::array<Start, 9> pieces;
    Cell swapFrom;
    Cell swapTo;
    std::vector<int> blinkSet{};
    // Entries hidden behind "jewel-break-", and fires put out behind "fire-disappear-1-".
    std::vector<int> broken{};
    std::vector<int> putOut{};
    std::vector<Move> moves{};
    // The entry whose arrival ends the break step; -1 when the lesson's own effect ends it.
    int lastMover = -1;
    std::vector<std::string> breakSounds{};
    double finaleSeconds = 0;

    // The script of tutorial 1 to 9; any other number gets tutorial 1's (logged).
    static const TutorialLesson& of(int tutorial);

    double cycleSeconds() const {
        return swapDelaySeconds + swapSeconds + 4 * blinkPhaseSeconds + breakSeconds + finaleSeconds +
               2 * holdSeconds;
    }
};

}  // namespace bm
