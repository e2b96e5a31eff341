/*
 * Builds the nine demonstration scripts as plain data and looks them up by tutorial number.
 * Lessons that differ only in pieces, sounds and finale length share one builder, while the others
 * spell out their own swap, breaks and moves. Entry numbers name a piece by its starting cell and
 * keep naming it after it has moved, whereas a move's target is a cell.
 */
#include "level/TutorialLessons.h"

#include "board/Ore.h"
#include "runtime/core/Log.h"

namespace bm {

namespace {

using Piece = TutorialLesson::Piece;
using Start = TutorialLesson::Start;
using Move = TutorialLesson::Move;

constexpr Start jewel(int colour) {
    return {Piece::Jewel, colour};
}
constexpr Start B = jewel(Ore::BLUE);
constexpr Start G = jewel(Ore::GREEN);
constexpr Start O = jewel(Ore::ORANGE);
constexpr Start P = jewel(Ore::PINK);
constexpr Start R = jewel(Ore::RED);
constexpr Start Y = jewel(Ore::YELLOW);
constexpr Start blank{Piece::Blank};

// The middle row matches after (1,0) and (2,0) swap; the top row then drops into it.
TutorialLesson middleRow(std::array<Start, 9> pieces, std::vector<std::string> sounds, double finale = 0) {
    // Entry 6 starts in (2,0) and the swap brings it to (1,0), beside entries 4 and 5, so these
    // three match. Entry 3 has gone up to (2,0) in exchange, which is why it drops back to (1,0)
    // along with 7 and 8.
    return {.pieces = pieces,
            .swapFrom = {1, 0},
            .swapTo = {2, 0},
            .blinkSet = {4, 5, 6},
            .broken = {4, 5, 6},
            .putOut = {},
            .moves = {{3, {1, 0}}, {7, {1, 1}}, {8, {1, 2}}},
            .lastMover = 8,
            .breakSounds = std::move(sounds),
            .finaleSeconds = finale};
}

// Position decides the tutorial number, so inserting or reordering entries renumbers the lessons.
// In the last one, entry 2 moves to (0,1) and completes a square with 0, 3 and 4; its lastMover
// stays -1 because no piece travels in the break step.
std::array<TutorialLesson, 9> makeLessons() {
    return {
        middleRow({R, O, R, B, G, G, G, B, O}, {"match-3"}),
        TutorialLesson{.pieces = {Start{Piece::Fire}, Start{Piece::Fire}, O, G, B, B, B, G, O},
                       .swapFrom = {1, 0},
                       .swapTo = {2, 0},
                       .blinkSet = {0, 1, 4, 5, 6},
                       .broken = {4, 5, 6},
                       .putOut = {0, 1},
                       .moves = {{3, {0, 0}}, {7, {0, 1}}, {8, {1, 2}}},
                       .lastMover = 8,
                       .breakSounds = {"fire-disappear", "match-3"}},
        middleRow({R, O, R, P, G, G, G, P, O}, {"match-3"}),
        middleRow({G, O, G, B, R, R, Start{Piece::WaterOre, Ore::RED}, B, O}, {"match-3", "water-increase"}),
        TutorialLesson{.pieces = {R, Start{Piece::Totem}, R, B, G, G, G, B, O},
                       .swapFrom = {1, 0},
                       .swapTo = {2, 0},
                       .blinkSet = {4, 5, 6},
                       .broken = {4, 5, 6},
                       .moves = {{0, {1, 0}}, {2, {1, 2}}, {1, {1, 1}, true}},
                       .lastMover = 2,
                       .breakSounds = {"match-3"},
                       .finaleSeconds = 1},
        middleRow({R, O, R, B, G, G, G, B, O}, {"match-3", "break-crystal"}, 0.5),
        middleRow({Y, Start{Piece::MagitekTotem}, R, B, G, G, G, B, O}, {"match-3", "break-magitek"}, 1),
        TutorialLesson{
            .pieces = {B, R, R, R, Start{Piece::Medal}, G, G, B, O},
            .swapFrom = {1, 0},
            .swapTo = {0, 0},
            .blinkSet = {1, 2, 3},
            .broken = {1, 2, 3},
            .moves = {{0, {0, 0}}, {4, {0, 1}}, {5, {0, 2}}, {6, {1, 0}}, {7, {1, 1}}, {8, {1, 2}}},
            .lastMover = 8,
            .breakSounds = {"match-3"},
            .finaleSeconds = 0.5},
        TutorialLesson{.pieces = {G, B, G, G, G, blank, blank, blank, blank},
                       .swapFrom = {0, 1},
                       .swapTo = {0, 2},
                       .blinkSet = {0, 2, 3, 4},
                       .breakSounds = {"match-4"}},
    };
}

}  // namespace

const TutorialLesson& TutorialLesson::of(int tutorial) {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::array<TutorialLesson, 9> lessons = makeLessons();
    if (tutorial < firstTutorial || tutorial > lastTutorial) {
        rt::log().error("tutorial {} does not exist; showing tutorial 1", tutorial);
        tutorial = firstTutorial;
    }
    // Numbers start at 1 and the array at 0: tutorial 9 reads index 8.
    return lessons[static_cast<std::size_t>(tutorial - firstTutorial)];
}

}  // namespace bm
