/*
 * Filters an event's touches by node and optional phase. The pointers returned refer to the
 * event's own list, so they must not be kept after the event is gone.
 */
#include "runtime/display/TouchEvent.h"

namespace rt {

const Touch* TouchEvent::getTouch(const DisplayObject& node, std::optional<TouchPhase> phase) const {
    for (const Touch& t : _touches)
        if ((!phase || t.phase() == *phase) && t.isTouching(node)) return &t;
    return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject& node,
                                                 std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> found;
    for (const Touch& t : _touches)
        if ((!phase || t.phase() == *phase) && t.isTouching(node)) found.push_back(&t);
    return found;
}

}  // namespace rt
