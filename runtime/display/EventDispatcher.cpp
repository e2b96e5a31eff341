#include "runtime/display/EventDispatcher.h"

#include <algorithm>

#include "runtime/core/Log.h"

namespace rt {

EventDispatcher::ListenerId EventDispatcher::addEventListener(std::string_view type, Listener fn) {
    if (!fn) {
        log().error("addEventListener('{}'): empty listener ignored", type);
        return 0;
    }
    ListenerId id = _nextId++;
    _listeners.push_back({std::string(type), id, std::make_shared<Listener>(std::move(fn))});
    return id;
}

void EventDispatcher::removeEventListener(std::string_view type, ListenerId id) {
    std::erase_if(_listeners, [&](const Entry& e) { return e.id == id && e.type == type; });
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    std::erase_if(_listeners, [&](const Entry& e) { return e.type == type; });
}

void EventDispatcher::removeEventListeners() {
    _listeners.clear();
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return std::any_of(_listeners.begin(), _listeners.end(), [&](const Entry& e) { return e.type == type; });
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
    if (_listeners.empty()) return;
    // Snapshot, so listeners may add or remove listeners (or dispose this object) while we run them.
    std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> snapshot;
    for (const Entry& e : _listeners)
        if (e.type == event.type()) snapshot.emplace_back(e.id, e.fn);
    event._currentTarget = this;
    for (auto& [id, fn] : snapshot) {
        if (event.stopsImmediatePropagation()) break;
        bool stillRegistered = std::any_of(_listeners.begin(), _listeners.end(),
                                           [id = id](const Entry& e) { return e.id == id; });
        if (stillRegistered) (*fn)(event);
    }
}

}  // namespace rt
