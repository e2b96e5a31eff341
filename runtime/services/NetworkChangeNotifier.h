#pragma once

#include "runtime/core/CompletionQueue.h"
#include "runtime/services/NetworkChangeSource.h"

#include <functional>
#include <memory>

namespace rt {

// The device's notice that its network connection changed: one call of the handler per main-loop drain in
// which the source saw any change, so a burst of kernel messages makes one notice. Main thread only.
class NetworkChangeNotifier {
  public:
    using Handler = std::function<void()>;
    using SourceFactory = std::function<std::unique_ptr<NetworkChangeSource>()>;

    // Netlink, or periodic interface checks when netlink can't be opened or breaks.
    explicit NetworkChangeNotifier(CompletionQueue& queue = CompletionQueue::shared());
    // Tests: the given source, and what replaces it when it breaks (nothing: notices stop).
    NetworkChangeNotifier(std::unique_ptr<NetworkChangeSource> source, SourceFactory fallback,
                          CompletionQueue& queue = CompletionQueue::shared());
    ~NetworkChangeNotifier();
    NetworkChangeNotifier(const NetworkChangeNotifier&) = delete;
    NetworkChangeNotifier& operator=(const NetworkChangeNotifier&) = delete;

    void setHandler(Handler handler) { _handler = std::move(handler); }

    // "netlink", "interface polling", or "none".
    const char* sourceName() const { return _source ? _source->name() : "none"; }

  private:
    void poll();

    std::unique_ptr<NetworkChangeSource> _source;
    SourceFactory _fallback;
    Handler _handler;
    CompletionQueue& _queue;
    CompletionQueue::PollerId _pollerId = 0;
};

}  // namespace rt
