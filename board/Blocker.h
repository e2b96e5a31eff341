#pragma once

#include <memory>
#include <string>

#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"

namespace bm {

class AnimationWithSound;

// Base of the obstacles that lie over a cell's piece: a container with a level and one centred picture of
// a named atlas, redrawn when the level changes. The cell places it and decides what hits do to it.
class Blocker : public rt::Sprite {
  public:
    int getLevel() const { return _level; }
    // Down by one; kinds that show their level redraw.
    virtual void decreaseLevel();
    void hideBody();
    const std::shared_ptr<rt::Image>& body() const { return _body; }
    // The running appear animation (fire and lightning), or null.
    std::shared_ptr<AnimationWithSound> appearAnimation() const { return _appearAnimation.lock(); }

  protected:
    Blocker(std::string atlas, int level);
    void setLevel(int level) { _level = level; }
    // Replaces the picture by `textureName` of the blocker's atlas, keeping its visibility.
    void setBody(const std::string& textureName);
    // The body is hidden while the animation `prefix` plays as a child; the current picture shows when it
    // ends. `sound`, when not empty, plays at frame index 2.
    void playAppear(const std::string& prefix, const std::string& sound);
    void onDispose() override;

  private:
    std::string _atlas;
    int _level = 0;
    std::shared_ptr<rt::Image> _body;
    std::weak_ptr<AnimationWithSound> _appearAnimation;
};

}  // namespace bm
