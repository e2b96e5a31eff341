#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "runtime/core/ListenerList.h"
#include "runtime/display/Event.h"

namespace rt {

// Listeners by event type. Adding or removing listeners while an event is being dispatched is safe: a
// listener removed during the dispatch does not run afterwards, one added during it runs from the next
// dispatch on.
class EventDispatcher {
  public:
    using ListenerId = rt::ListenerId;
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    ListenerId addEventListener(std::string_view type, Listener fn);
    void removeEventListener(std::string_view type, ListenerId id);
    void removeEventListeners(std::string_view type);
    void removeEventListeners();
    bool hasEventListener(std::string_view type) const;

    // Runs this object's listeners for the event (a display object also bubbles it to its parents).
    virtual void dispatchEvent(Event& event);
    // Convenience: dispatches a plain Event of that type.
    void dispatchEventWith(std::string_view type, bool bubbles = false);

  protected:
    // Runs the listeners of this object alone, with currentTarget set to it.
    void invokeListeners(Event& event);

  private:
    // By type. Each listener answers whether the event's immediate propagation stopped, which ends the
    // notify. A list, once made, stays in the map: it may be notifying while its listeners are removed.
    std::map<std::string, ListenerList<bool(Event&)>, std::less<>> _listeners;
};

}  // namespace rt
