#pragma once

#include <string>

namespace bm {

// Run-time state that every part of the game reads; static fields only.
class GlobalState {
  public:
    GlobalState() = delete;

    // Design units; 0 until start-up step two sets the design size, then every resize.
    static double screenWidth;
    static double screenHeight;
    // Device pixels, set on every resize.
    static double realScreenWidth;
    static double realScreenHeight;
    static bool isVertical;  // portrait layout: stage height / width above 1.3
    // Asset scale of the chosen resolution (1, 0.5 or 0.25), set by the first loading pass.
    static double resolutionRatio;
    static int level;           // level being played or last chosen; -1 for none
    static bool gotNewLevel;    // the last win raised the reached level
    static std::string locale;  // locale code reported by the platform layer
    // Board cells and the board's frame in pixels at the loaded art's scale, one value for every board: the
    // level scene sets them before it builds a board or a tutorial dialog (whose demonstration boards have
    // no table of their own). Tile::tileWidth, tileHeight and borderWidth name these.
    static double tileWidth;
    static double tileHeight;
    static double borderWidth;

    static constexpr double secondPerFrame = 1.0 / 30;

    // Test-only: every field back to its start-up value, so one test's level or screen never leaks into the
    // next.
    static void resetForTests();

    // This is the mobile Android build, with no other variant.
    static constexpr bool mobileMode = true;
    static constexpr bool androidMode = true;
    static constexpr bool offlineMode = false;
    static constexpr bool iosMode = false;
    static constexpr bool simulatorMode = false;
};

}  // namespace bm
