#pragma once

#include "runtime/anim/Animatable.h"
#include "runtime/display/Image.h"
#include "runtime/display/Texture.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace rt {

// A frame animation: an image that shows one texture of a list at a time, each for one frame time.
//
//   auto clip = std::make_shared<MovieClip>(atlas.texturesWithPrefixAndDigits("jewel-break-"));
//   clip->addFrameAction(2, [] { ... });
//   clip->addEventListener(MovieClip::COMPLETE, [](Event&) { ... });
//   Juggler::shared().add(clip);
//
// Time, in seconds of whatever advances it (a juggler, on stage or not):
// - A new clip is playing but stands on frame 0 until something advances it. Frame k is reached k / fps
//   seconds after it started, so k steps of 1 / fps reach frame k exactly.
// - Reaching a frame shows its texture and runs its actions, in the order added; frame 0 is reached on the
//   first advance. An advance crossing several frames (or cycles) reaches each of them in turn, so the
//   result equals many small steps.
// - COMPLETE is dispatched one frame time after the last frame was reached (numFrames / fps after the
//   start). A looping clip then starts its next cycle at once (its frame 0 is reached in the same advance)
//   and completes again at the end of each cycle. A clip that does not loop stays on its last frame,
//   stops playing and reports isComplete(), so a juggler lets it go; play() starts it over (to be put on
//   the clock again).
// - An action or completion handler that pauses or stops the clip, disposes it or takes it off its
//   juggler ends the advance there: nothing further of that advance runs and its remaining time is
//   dropped.
// - Without textures (logged) the clip draws nothing, has just frame 0 and completes on its first advance
//   (a looping one on every advance).
// The textures are shared, never disposed by the clip: those of an atlas stay usable after it is disposed.
class MovieClip : public Image, public Animatable {
  public:
    static constexpr double defaultFrameRate = 30.0;
    // Event type of the completion report (a plain Event, not bubbling).
    static constexpr std::string_view COMPLETE = "complete";
    // Frames one advance may reach; past that (hours of a looping clip at once) the backlog is dropped with
    // a logged warning, so a long pause of the device cannot stall the frame.
    static constexpr int maxFramesPerAdvance = 10000;

    explicit MovieClip(std::vector<std::shared_ptr<Texture>> frames, double frameRate = defaultFrameRate,
                       bool loop = false);

    // Goes on from where it stands; a completed clip starts over from frame 0.
    void play();
    // Holds the current frame.
    void pause();
    // Holds and goes back to frame 0, whose actions run again once it plays.
    void stop();
    bool isPlaying() const { return _playing; }

    bool loop() const { return _loop; }
    // Takes effect at the end of the current cycle.
    void setLoop(bool loop) { _loop = loop; }

    // Runs each time frame `frame` (0 to numFrames - 1) is reached, on every cycle. Several actions of one
    // frame run in the order added; one added while its frame's actions run first runs the next time.
    void addFrameAction(int frame, std::function<void()> action);

    int numFrames() const { return static_cast<int>(_frames.size()); }
    // The frame shown now.
    int currentFrame() const { return _currentFrame; }
    double frameRate() const { return _frameRate; }
    // Length of one cycle: numFrames / frameRate.
    double totalTime() const { return _cycleDuration; }
    // Time into the current cycle.
    double currentTime() const { return _time; }
    const std::vector<std::shared_ptr<Texture>>& frames() const { return _frames; }

    void advanceTime(double seconds) override;
    bool isComplete() const override { return _complete; }
    bool isTargetGone() const override { return isDisposed(); }
    bool hasTarget(const Disposable* target) const override {
        return target == static_cast<const Disposable*>(this);
    }

  protected:
    // Releases the actions (they often capture the clip's owners), keeps the textures.
    void onDispose() override;

  private:
    using Action = std::shared_ptr<const std::function<void()>>;

    // Frames that can be reached: at least frame 0, even without textures.
    int frameSlots() const { return _frames.empty() ? 1 : numFrames(); }
    double frameStart(int frame) const { return frame / _frameRate; }
    void showFrame(int frame);
    void rewind();
    // Whether a callback of this advance ended it; `onJuggler` tells whether it began on a juggler.
    bool halted(bool onJuggler) const;
    // False when an action halted the advance.
    bool runActions(int frame, bool onJuggler);

    std::vector<std::shared_ptr<Texture>> _frames;
    double _frameRate = defaultFrameRate;
    double _cycleDuration = 0.0;
    bool _loop = false;
    // Per frame; empty until the first action is added.
    std::vector<std::vector<Action>> _actions;

    bool _playing = true;
    bool _complete = false;
    bool _advancing = false;
    int _currentFrame = 0;
    // The next frame to reach in this cycle; frameSlots() once all were reached.
    int _nextFrame = 0;
    double _time = 0.0;
};

}  // namespace rt
