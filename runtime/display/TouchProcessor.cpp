/*
 * Routes pointer events by phase and keeps, for each pointer id, the last position and a weak
 * target in a pressed or a hovering map. A press looks up its target once and later moves and the
 * end reuse it, while each hover looks it up anew. Every touch sent travels in an event of its
 * own.
 */
#include "runtime/display/TouchProcessor.h"

#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Touch.h"
#include "runtime/display/TouchEvent.h"

namespace rt {

namespace {

// The shared pointer keeps the target alive while its listeners run, even if they remove it from
// the tree.
void send(const std::shared_ptr<DisplayObject>& target, const Touch& touch) {
    if (!target || target->isDisposed()) return;
    TouchEvent event({touch});
    target->dispatchEvent(event);
}

}  // namespace

void TouchProcessor::handle(const PointerEvent& event) {
    Point p{event.x, event.y};
    switch (event.phase) {
        case PointerPhase::Began:
            began(event.id, p);
            break;
        case PointerPhase::Moved:
            moved(event.id, p);
            break;
        case PointerPhase::Ended:
            ended(event.id, p, event.cancelled);
            break;
        case PointerPhase::Hover:
            hover(event.id, p);
            break;
    }
}

std::weak_ptr<DisplayObject> TouchProcessor::targetAt(Point global) {
    DisplayObject* hit = _stage.hitTest(_stage.globalToLocal(global));
    return hit ? hit->weak_from_this() : std::weak_ptr<DisplayObject>{};
}

// The old node receives a touch aimed at the new target, so getTouch on the old node finds
// nothing, unless the new target lies inside it and the pointer is in effect still there.
void TouchProcessor::leaveHover(int id, const std::weak_ptr<DisplayObject>& newTarget, const Touch& touch) {
    auto it = _hovering.find(id);
    if (it == _hovering.end()) return;
    std::shared_ptr<DisplayObject> old = it->second.target.lock();
    if (old && old != newTarget.lock()) send(old, touch);
}

void TouchProcessor::began(int id, Point p) {
    if (_pressed.contains(id)) {
        log().warn("touch {} began twice without ending; ending the first", id);
        // The position is passed by value, since ended() erases the entry it is read from.
        ended(id, _pressed[id].position);
    }
    auto target = targetAt(p);
    Touch touch(id, TouchPhase::Began, p, p, target);
    leaveHover(id, target, touch);
    _hovering.erase(id);
    _pressed[id] = {p, target};
    send(target.lock(), touch);
}

void TouchProcessor::moved(int id, Point p) {
    auto it = _pressed.find(id);
    if (it == _pressed.end()) {
        log().warn("touch {} moved without having begun; ignored", id);
        return;
    }
    Point previous = it->second.position;
    it->second.position = p;
    // Copied out of the map, so that nothing below depends on the entry once listeners run.
    std::weak_ptr<DisplayObject> target = it->second.target;
    send(target.lock(), Touch(id, TouchPhase::Moved, p, previous, target));
}

void TouchProcessor::ended(int id, Point p, bool cancelled) {
    auto it = _pressed.find(id);
    if (it == _pressed.end()) {
        log().warn("touch {} ended without having begun; ignored", id);
        return;
    }
    Point previous = it->second.position;
    std::weak_ptr<DisplayObject> target = it->second.target;
    // Removed before sending, so listeners already see activeTouchCount() without this touch.
    _pressed.erase(it);
    send(target.lock(), Touch(id, TouchPhase::Ended, p, previous, target, cancelled));
}

void TouchProcessor::hover(int id, Point p) {
    if (_pressed.contains(id)) {
        log().warn("pointer {} hovers while pressed; ignored", id);
        return;
    }
    auto target = targetAt(p);
    auto it = _hovering.find(id);
    // The first hover has no earlier position, so it reports no movement.
    Point previous = it == _hovering.end() ? p : it->second.position;
    Touch touch(id, TouchPhase::Hover, p, previous, target);
    leaveHover(id, target, touch);
    _hovering[id] = {p, target};
    send(target.lock(), touch);
}

}  // namespace rt
