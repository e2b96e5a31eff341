/*
 * Converts a touch's global positions into a node's space and tests whether its target belongs to
 * a node.
 */
#include "runtime/display/Touch.h"

#include "runtime/display/DisplayObject.h"

namespace rt {

Point Touch::location(const DisplayObject& space) const {
    return space.globalToLocal(_global);
}

Point Touch::previousLocation(const DisplayObject& space) const {
    return space.globalToLocal(_previousGlobal);
}

Point Touch::movement(const DisplayObject& space) const {
    // Both points use the node's present transform, so the difference reflects the pointer's
    // motion alone.
    Point now = location(space);
    Point before = previousLocation(space);
    return {now.x - before.x, now.y - before.y};
}

bool Touch::isTouching(const DisplayObject& node) const {
    auto target = _target.lock();
    return target && (target.get() == &node || node.contains(*target));
}

}  // namespace rt
