#pragma once

#include "runtime/services/InterfaceSnapshot.h"
#include "runtime/services/NetworkChangeSource.h"

#include <chrono>
#include <functional>

namespace rt {

// Where netlink is not available: compares the interface list with the last one every interval.
class InterfacePollingSource : public NetworkChangeSource {
  public:
    using Reader = std::function<InterfaceSnapshot()>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::milliseconds defaultInterval{5'000};

    // Reads the first list at once, as the one later lists are compared with.
    explicit InterfacePollingSource(Reader reader = &InterfaceSnapshot::current,
                                    std::chrono::milliseconds interval = defaultInterval,
                                    Clock now = &std::chrono::steady_clock::now);

    Poll poll() override;
    const char* name() const override { return "interface polling"; }

  private:
    Reader _reader;
    std::chrono::milliseconds _interval;
    Clock _now;
    std::chrono::steady_clock::time_point _lastRead;
    InterfaceSnapshot _last;
};

}  // namespace rt
