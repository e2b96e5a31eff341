#pragma once

#include <string>
#include <string_view>

namespace rt {

class EventDispatcher;

// An event travelling through the display tree. target() is where it was dispatched; currentTarget() is the
// node whose listeners run now. Both are valid for the duration of the dispatch.
class Event {
  public:
    static constexpr std::string_view ADDED = "added";                          // bubbles
    static constexpr std::string_view REMOVED = "removed";                      // bubbles
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";          // every node of the subtree
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";  // every node of the subtree
    static constexpr std::string_view ENTER_FRAME = "enterFrame";               // EnterFrameEvent
    static constexpr std::string_view TOUCH = "touch";                          // TouchEvent, bubbles
    static constexpr std::string_view TRIGGERED = "triggered";                  // bubbles

    explicit Event(std::string_view type, bool bubbles = false) : _type(type), _bubbles(bubbles) {}
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    virtual ~Event() = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }

    // No node further up receives the event; the current node's remaining listeners still run.
    void stopPropagation() { _stopsPropagation = true; }
    // Not even the current node's remaining listeners run.
    void stopImmediatePropagation() {
        _stopsPropagation = true;
        _stopsImmediatePropagation = true;
    }
    bool stopsPropagation() const { return _stopsPropagation; }
    bool stopsImmediatePropagation() const { return _stopsImmediatePropagation; }

    // The event as a subclass, or nullptr when it is of another kind.
    template <class T>
    T* as() {
        return dynamic_cast<T*>(this);
    }

  private:
    friend class EventDispatcher;
    friend class DisplayObject;

    std::string _type;
    bool _bubbles;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    bool _stopsPropagation = false;
    bool _stopsImmediatePropagation = false;
};

}  // namespace rt
