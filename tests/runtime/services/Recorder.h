#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace bm::test {

// Collects every value a service hands to a handler. Handlers share its state, so they stay safe whichever
// of service and recorder goes first.
template <typename T>
class Recorder {
  public:
    std::function<void(const T&)> handler() const {
        return [values = _values](const T& value) { values->push_back(value); };
    }

    const std::vector<T>& values() const { return *_values; }
    std::size_t count() const { return _values->size(); }
    bool any() const { return !_values->empty(); }
    // A copy: std::vector<bool> has no element to refer to.
    T last() const { return _values->back(); }

  private:
    std::shared_ptr<std::vector<T>> _values = std::make_shared<std::vector<T>>();
};

}  // namespace bm::test
