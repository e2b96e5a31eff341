#pragma once

#include <memory>
#include <span>
#include <utility>

#include "board/BombEffect.h"

namespace rt {
class Image;
}

namespace bm {

// A bomb that hits its own cell and then rings of cells around it at fixed frames of one animation.
// Made by a time bomb, it shows the time bomb's jewel until its first ring is hit.
class BombArea : public BombEffect {
  public:
    BombArea(const std::shared_ptr<Table>& table, const std::shared_ptr<Tile>& startTile, int colour);

    // Called by the board before the effect starts.
    void createdByTimeBomb() { _wasCreatedByTimeBomb = true; }
    bool wasCreatedByTimeBomb() const { return _wasCreatedByTimeBomb; }
    int bombMatchIndex() const { return _bombMatchIndex; }
    const std::shared_ptr<rt::Image>& body() const { return _body; }
    const std::shared_ptr<AnimationWithSound>& bombBody() const { return _bombBody; }

  protected:
    struct Clip {
        const char* atlas;
        const char* prefix;
        double scale;
        int soundFrame;  // the own cell is hit then, with the start sound
        int doneFrame;
        const char* className;
    };
    // Row and column offsets from the own cell, hit together at `frame`.
    struct Ring {
        int frame;
        std::span<const std::pair<int, int>> offsets;
    };

    // Builds and starts the animation once; `rings` must outlive the effect.
    void goOffWith(const Clip& clip, std::span<const Ring> rings);
    virtual void playStartSound() = 0;

  private:
    void removeBody();

    int _bombMatchIndex = 0;
    bool _wasCreatedByTimeBomb = false;
    std::shared_ptr<rt::Image> _body;
    std::shared_ptr<AnimationWithSound> _bombBody;
};

}  // namespace bm
