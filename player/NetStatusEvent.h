#pragma once

#include <string_view>

#include "runtime/display/Event.h"

namespace bm {

// The reachability monitor's answer: whether the probe address could be reached.
class NetStatusEvent : public rt::Event {
  public:
    static constexpr std::string_view NETWORK_STATUS_CHANGED = "networkStatusChanged";

    NetStatusEvent(std::string_view type, bool status, bool bubbles = false, bool cancelable = false)
        : rt::Event(type, bubbles), _status(status), _cancelable(cancelable) {}

    bool status() const { return _status; }
    bool cancelable() const { return _cancelable; }

  private:
    bool _status;
    bool _cancelable;
};

}  // namespace bm
