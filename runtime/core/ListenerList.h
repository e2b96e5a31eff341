#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace rt {

using ListenerId = std::uint64_t;

// Ids are unique across every list of the process, so one remove call can take an id of any kind.
inline ListenerId nextListenerId() {
    static std::atomic<ListenerId> next{1};
    return next++;
}

// Callbacks in the order they were added. A listener may add or remove listeners (itself included)
// while the list notifies: one added then first runs on the next notify, one removed does not run again.
template <typename Signature>
class ListenerList;

template <typename R, typename... Args>
class ListenerList<R(Args...)> {
  public:
    using Function = std::function<R(Args...)>;

    ListenerId add(Function fn) { return add(nextListenerId(), std::move(fn)); }

    ListenerId add(ListenerId id, Function fn) {
        _entries.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), false}));
        return id;
    }

    bool remove(ListenerId id) {
        auto it = std::find_if(_entries.begin(), _entries.end(), [id](const auto& e) { return e->id == id; });
        if (it == _entries.end()) return false;
        (*it)->removed = true;
        _entries.erase(it);
        return true;
    }

    bool contains(ListenerId id) const {
        return std::any_of(_entries.begin(), _entries.end(), [id](const auto& e) { return e->id == id; });
    }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    void clear() {
        for (auto& e : _entries)
            e->removed = true;
        _entries.clear();
    }

    void notify(Args... args) {
        auto snapshot = _entries;
        for (auto& e : snapshot) {
            if (!e->removed) e->fn(args...);
        }
    }

    // Stops at the first listener that answers true; returns whether one did.
    bool notifyUntilHandled(Args... args) requires std::is_same_v<R, bool> {
        auto snapshot = _entries;
        for (auto& e : snapshot) {
            if (!e->removed && e->fn(args...)) return true;
        }
        return false;
    }

  private:
    struct Entry {
        ListenerId id;
        Function fn;
        bool removed;
    };
    // Entries sit behind shared_ptr so that a snapshot stays valid while listeners change the list.
    std::vector<std::shared_ptr<Entry>> _entries;
};

}  // namespace rt
