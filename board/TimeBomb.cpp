#include "board/TimeBomb.h"

#include <algorithm>
#include <array>
#include <string>

#include "runtime/display/Event.h"

namespace bm {

namespace {

using Scale = TimeBomb::PulseScale;

constexpr Scale rest{1, 1};
constexpr Scale wide{1.09375, 0.934375};
constexpr Scale wider{1.1859375, 0.86875};
constexpr Scale tall{0.946875, 1.0859375};
constexpr Scale taller{0.9296875, 1.1140625};
constexpr Scale slim{0.965625, 1.05625};

// Scales by counter value 1 to 35: a swell at 11 to 14 once, then 22 to 35 over and over.
// clang-format off
constexpr std::array<Scale, TimeBomb::pulseFrames> pulseTable{{
    rest,   wide,   wider, wide, rest,  tall, taller, rest, wider, rest,  // 1-10
    {1.40625, 1.40625}, {1.5421875, 1.5421875}, {1.3609375, 1.3609375}, {1.18125, 1.18125},  // 11-14
    rest,   rest,   rest,  rest, rest,  rest, rest,                        // 15-21
    slim,   taller, slim,  rest, wide,  wider, wide,  rest, slim,  taller, slim, rest, rest,  // 22-34
    rest,                                                                  // 35
}};
// clang-format on

}  // namespace

TimeBomb::TimeBomb(int colour) : _oreColour(colour) {
    setMovable(1);
    setSwappable(0);
    setMatchable(0);
    _body = addPicture("jewel-" + std::to_string(colour));
    // Held by the piece itself: gone with its listeners when it is disposed.
    addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { pulse(); });
}

void TimeBomb::pulse() {
    ++_counterForAnimation;
    Scale scale = pulseTable[static_cast<std::size_t>(std::min(_counterForAnimation, pulseFrames) - 1)];
    if (_counterForAnimation >= pulseFrames) _counterForAnimation = pulseRestart;
    if (!_body) return;
    _body->setScaleX(scale.x);
    _body->setScaleY(scale.y);
}

void TimeBomb::onDispose() {
    if (_body) _body->removeFromParent(true);
    _body.reset();
    TileObject::onDispose();
}

}  // namespace bm
