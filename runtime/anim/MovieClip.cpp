#include "runtime/anim/MovieClip.h"

#include "runtime/core/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rt {

namespace {

std::shared_ptr<Texture> firstOf(const std::vector<std::shared_ptr<Texture>>& frames) {
    return frames.empty() ? nullptr : frames.front();
}

}  // namespace

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> frames, double frameRate, bool loop)
    : Image(firstOf(frames)), _frames(std::move(frames)), _frameRate(frameRate), _loop(loop) {
    if (!std::isfinite(frameRate) || frameRate <= 0.0) {
        log().error("MovieClip: frame rate {} is not a positive number; using {}", frameRate,
                    defaultFrameRate);
        _frameRate = defaultFrameRate;
    }
    if (_frames.empty()) {
        log().error("MovieClip: made without textures; it draws nothing and completes at once");
    } else if (std::any_of(_frames.begin(), _frames.end(), [](const auto& texture) { return !texture; })) {
        log().warn("MovieClip: some of its {} frames have no texture; they draw nothing", _frames.size());
    }
    _cycleDuration = numFrames() / _frameRate;
}

void MovieClip::play() {
    if (_complete) {
        _complete = false;
        rewind();
    }
    _playing = true;
}

void MovieClip::pause() {
    _playing = false;
}

void MovieClip::stop() {
    _playing = false;
    _complete = false;
    rewind();
}

void MovieClip::addFrameAction(int frame, std::function<void()> action) {
    if (!action) {
        log().error("MovieClip: empty action for frame {} ignored", frame);
        return;
    }
    if (frame < 0 || frame >= frameSlots()) {
        log().error("MovieClip: action for frame {} ignored; the clip has frames 0 to {}", frame,
                    frameSlots() - 1);
        return;
    }
    if (isDisposed()) {
        // It would never run, and its captures would live as long as the clip.
        log().warn("MovieClip: action for frame {} added to a disposed clip ignored", frame);
        return;
    }
    if (_actions.empty()) _actions.resize(frameSlots());
    _actions[frame].push_back(std::make_shared<const std::function<void()>>(std::move(action)));
}

void MovieClip::advanceTime(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) {
        log().error("MovieClip: advanceTime({}) ignored; time must be finite and zero or more", seconds);
        return;
    }
    if (_advancing) {
        log().error("MovieClip: advanceTime called from inside its own advance; ignored");
        return;
    }
    if (!_playing || _complete || isDisposed()) return;
    _advancing = true;
    struct AdvancingFlag {
        bool& flag;
        ~AdvancingFlag() { flag = false; }
    } advancing{_advancing};
    // A handler may drop the last owner; the clip lives to the end of its advance.
    auto keepAlive = weak_from_this().lock();
    const bool onJuggler = isOnJuggler();

    // Walks from event to event (the next frame, else the end of the cycle), setting the time to each
    // event's exact time, so rounding never accumulates and a halted advance stops at its event.
    double pending = seconds;
    int reached = 0;
    for (;;) {
        const bool frameDue = _nextFrame < frameSlots();
        const double next = frameDue ? frameStart(_nextFrame) : _cycleDuration;
        if (_time + pending + timeTolerance < next) {
            _time += pending;
            return;
        }
        pending = std::max(0.0, pending - (next - _time));
        _time = next;
        if (frameDue) {
            if (reached == maxFramesPerAdvance) {
                log().warn("MovieClip: more than {} frames due in one advance; the backlog is dropped",
                           maxFramesPerAdvance);
                return;
            }
            ++reached;
            const int frame = _nextFrame++;
            showFrame(frame);
            if (!runActions(frame, onJuggler)) return;
            continue;
        }
        const bool looping = _loop;
        if (looping) {
            _time = 0.0;
            _nextFrame = 0;
        } else {
            _complete = true;
            _playing = false;
        }
        dispatchEventWith(COMPLETE);
        // A cycle of no time (no textures) completes once per advance.
        if (!looping || halted(onJuggler) || _cycleDuration <= 0.0) return;
    }
}

void MovieClip::onDispose() {
    _playing = false;
    _actions.clear();
    Image::onDispose();
}

void MovieClip::showFrame(int frame) {
    _currentFrame = frame;
    if (!_frames.empty()) setTexture(_frames[frame]);
}

void MovieClip::rewind() {
    _time = 0.0;
    _nextFrame = 0;
    showFrame(0);
}

bool MovieClip::halted(bool onJuggler) const {
    return isDisposed() || !_playing || (onJuggler && !isOnJuggler());
}

bool MovieClip::runActions(int frame, bool onJuggler) {
    if (_actions.empty()) return true;
    // Counted first: actions added meanwhile wait for the next time the frame is reached.
    const std::size_t count = _actions[frame].size();
    for (std::size_t i = 0; i < count; ++i) {
        // A local owner: the action may dispose the clip, which releases every action.
        Action action = _actions[frame][i];
        (*action)();
        if (halted(onJuggler)) return false;
    }
    return true;
}

}  // namespace rt
