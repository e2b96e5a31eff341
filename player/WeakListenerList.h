#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace bm {

// Listeners in registration order, held without owning them: a listener that has been freed is skipped
// and forgotten. The same listener may be added more than once and is then told once per entry.
//
// Notification runs over a snapshot of the list: a listener may add or remove listeners (itself
// included) while it is told. An entry removed meanwhile is not told; one added is told from the next
// notification on.
template <class Listener>
class WeakListenerList {
  public:
    void add(const std::shared_ptr<Listener>& listener) {
        if (!listener) return;
        _entries.push_back(std::make_shared<Entry>(Entry{listener, listener.get(), false}));
    }

    // Removes the first entry of that listener; nothing when there is none.
    void remove(const Listener* listener) {
        prune();
        auto it = std::find_if(_entries.begin(), _entries.end(),
                               [listener](const auto& entry) { return entry->identity == listener; });
        if (it == _entries.end()) return;
        (*it)->removed = true;
        _entries.erase(it);
    }
    void remove(const std::shared_ptr<Listener>& listener) { remove(listener.get()); }

    void clear() {
        for (auto& entry : _entries)
            entry->removed = true;
        _entries.clear();
    }

    // Entries whose listener is still alive.
    std::size_t size() const {
        return static_cast<std::size_t>(std::count_if(
            _entries.begin(), _entries.end(), [](const auto& entry) { return !entry->ref.expired(); }));
    }
    bool empty() const { return size() == 0; }

    // Calls tell(listener) for every live entry, in order.
    template <class Tell>
    void notify(Tell&& tell) {
        prune();
        auto snapshot = _entries;
        for (auto& entry : snapshot) {
            if (entry->removed) continue;
            if (auto listener = entry->ref.lock()) tell(*listener);
        }
    }

  private:
    struct Entry {
        std::weak_ptr<Listener> ref;
        // Compared, never followed: expired entries are pruned first, so a reused address can't match.
        const Listener* identity;
        bool removed;
    };

    void prune() {
        std::erase_if(_entries, [](const auto& entry) { return entry->ref.expired(); });
    }

    std::vector<std::shared_ptr<Entry>> _entries;
};

}  // namespace bm
