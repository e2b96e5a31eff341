#pragma once

namespace rt {

// Where the network-change notifier learns of changes; asked once per main-loop drain.
class NetworkChangeSource {
  public:
    enum class Poll { Quiet, Changed, Broken };

    virtual ~NetworkChangeSource() = default;
    // Changed at most once per call, however many changes happened since the last.
    virtual Poll poll() = 0;
    virtual const char* name() const = 0;
};

}  // namespace rt
