/*
 * Keeps listeners in lists by event type and runs the matching list on dispatch. dispatchEvent
 * records this object as the target, then invokeListeners sets the current target and notifies the
 * list until a listener stops immediate propagation.
 */
#include "runtime/display/EventDispatcher.h"

#include "runtime/core/Log.h"

namespace rt {

EventDispatcher::ListenerId EventDispatcher::addEventListener(std::string_view type, Listener fn) {
    // Calling an empty std::function throws, so it is refused here rather than failing in a later
    // dispatch.
    if (!fn) {
        log().error("addEventListener('{}'): empty listener ignored", type);
        return 0;
    }
    auto list = _listeners.find(type);
    // The map's transparent comparison finds a string_view directly; a string is built just for a
    // new type.
    if (list == _listeners.end()) list = _listeners.try_emplace(std::string(type)).first;
    return list->second.add([fn = std::move(fn)](Event& event) {
        fn(event);
        return event.stopsImmediatePropagation();
    });
}

void EventDispatcher::removeEventListener(std::string_view type, ListenerId id) {
    if (auto list = _listeners.find(type); list != _listeners.end()) list->second.remove(id);
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    if (auto list = _listeners.find(type); list != _listeners.end()) list->second.clear();
}

void EventDispatcher::removeEventListeners() {
    for (auto& [type, list] : _listeners)
        list.clear();
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    auto list = _listeners.find(type);
    return list != _listeners.end() && !list->second.empty();
}

void EventDispatcher::dispatchEvent(Event& event) {
    event._target = this;
    invokeListeners(event);
}

void EventDispatcher::dispatchEventWith(std::string_view type, bool bubbles) {
    Event event(type, bubbles);
    dispatchEvent(event);
}

void EventDispatcher::invokeListeners(Event& event) {
    auto list = _listeners.find(event.type());
    // Checked before currentTarget changes, so a stopped event keeps the last node it reached.
    if (list == _listeners.end() || event.stopsImmediatePropagation()) return;
    event._currentTarget = this;
    list->second.notifyUntilHandled(event);
}

}  // namespace rt
