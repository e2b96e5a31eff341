#include "runtime/anim/FrameCall.h"

#include "runtime/core/Log.h"

#include <utility>

namespace rt {

FrameCall::FrameCall(std::function<void(double)> call, TargetRef target)
    : _call(std::move(call)), _target(std::move(target)) {
    if (!_call) {
        log().error("FrameCall: created without a function; it stops at once");
        _stopped = true;
    }
}

void FrameCall::advanceTime(double seconds) {
    if (_stopped || _target.isGone()) return;
    // The function may stop this call or drop the last reference to it.
    auto call = _call;
    call(seconds);
}

}  // namespace rt
