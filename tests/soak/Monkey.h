#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/display/Point.h"

namespace rt {
class DisplayObject;
class Stage;
}  // namespace rt

namespace rt::test {
class HeadlessApp;
}

namespace bm {
class AppDirector;
}

namespace bm::test {

// A random player for the whole game: taps (mostly on the controls it can see), drags and flicks (in a level
// mostly along a real move), back and menu keys, turns between landscape and portrait, and trips to the
// background. Every choice comes from its own seeded generator, so a seed replays the same run.
class Monkey {
  public:
    // The window's landscape size; portrait swaps the two.
    static constexpr int landscapeWidth = 1280;
    static constexpr int landscapeHeight = 720;

    Monkey(rt::test::HeadlessApp& app, std::uint64_t seed);

    // Injects this frame's input (or nothing); what it did, for the failure message.
    std::string act();

    // The enabled buttons on the stage that a tap at their centre reaches.
    static std::vector<rt::Point> reachableButtons(rt::Stage& stage);
    // Other nodes that listen for touches (map nodes, the board, covers) and a tap at their centre reaches.
    static std::vector<rt::Point> reachableTouchTargets(rt::Stage& stage);

  private:
    void tap(rt::Point at);
    void drag(rt::Point from, rt::Point to, int frames);
    std::optional<std::pair<rt::Point, rt::Point>> boardMove() const;
    rt::Point anywhere();
    double uniform() { return std::uniform_real_distribution<double>(0, 1)(_random); }

    rt::test::HeadlessApp& _app;
    std::mt19937_64 _random;
    bool _portrait = false;
    // Frames left of a trip to the background, or of a slow drag.
    int _backgroundFrames = 0;
    std::vector<std::pair<rt::Point, rt::Point>> _pendingDrag;
};

}  // namespace bm::test
