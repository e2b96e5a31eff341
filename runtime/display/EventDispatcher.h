#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Event.h"

namespace rt {

// Listeners by event type. Adding or removing listeners while an event is being dispatched is safe: a
// listener removed during the dispatch does not run afterwards, one added during it runs from the next
// dispatch on.
class EventDispatcher {
  public:
    using ListenerId = std::uint64_t;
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
    struct Entry {
        std::string type;
        ListenerId id;
        std::shared_ptr<Listener> fn;
    };

    std::vector<Entry> _listeners;
    ListenerId _nextId = 1;
};

}  // namespace rt
