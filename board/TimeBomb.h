#pragma once

#include <memory>
#include <optional>

#include "board/TileObject.h"
#include "runtime/display/EventDispatcher.h"
#include "runtime/display/Image.h"

namespace bm {

// What a nine-cell bomb leaves behind: falls but cannot be swapped or matched, and goes off once the board
// is still. While displayed it pulses: each displayed frame sets its picture's scales from a table (the
// piece's own scale, which the landing squash uses, is left alone).
class TimeBomb : public TileObject {
  public:
    struct PulseScale {
        double x;
        double y;
    };
    // The counter goes back to this after the last frame of the table.
    static constexpr int pulseRestart = 21;
    static constexpr int pulseFrames = 35;

    explicit TimeBomb(int colour);

    int getOreColour() const { return _oreColour; }
    // 2: goes off as a nine-cell bomb; 3: as a 5 x 5 bomb.
    int getRadius() const { return _radius; }
    void increaseRadius() { ++_radius; }

    int counterForAnimation() const { return _counterForAnimation; }
    // Picture "jewel-" + colour of atlas "jewels"; null without the art.
    const std::shared_ptr<rt::Image>& body() const { return _body; }

  protected:
    void onDispose() override;

  private:
    void pulse();

    int _oreColour;
    int _radius = 2;
    int _counterForAnimation = 0;
    std::shared_ptr<rt::Image> _body;
};

}  // namespace bm
