#pragma once

#include <memory>

namespace rt {

// Guards callbacks that may outlive their owner. The owner holds the token and resets it first in its
// destructor, before anything else there runs, so a callback reached from the rest of the destructor already
// finds the owner gone. A callback captures a watch and returns at once when the watch says so. A watch may
// be copied and tested on any thread; the token stays on its owner's.
class LifeToken {
  public:
    class Watch {
      public:
        Watch() = default;
        bool alive() const { return !_flag.expired(); }
        explicit operator bool() const { return alive(); }

      private:
        friend class LifeToken;
        explicit Watch(std::weak_ptr<const int> flag) : _flag(std::move(flag)) {}
        std::weak_ptr<const int> _flag;
    };

    LifeToken() = default;
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

    Watch watch() const { return Watch(_flag); }
    bool alive() const { return _flag != nullptr; }
    // Every watch reports the owner gone from here on; a second call does nothing.
    void reset() { _flag.reset(); }

  private:
    std::shared_ptr<const int> _flag = std::make_shared<const int>(0);
};

}  // namespace rt
