#pragma once

namespace bm {

// What a level asks of the HUD, which lives above it (meta/); the director hands the HUD out as this.
class LevelHud {
  public:
    virtual void setInGamePlay(bool value) = 0;
    virtual void playHideEverything() = 0;
    virtual void playShowGoldTabOnlyTransition() = 0;
    // The top edge of the HUD's bottom-left row, in stage units.
    virtual double bottomCeil() const = 0;

  protected:
    ~LevelHud() = default;
};

}  // namespace bm
