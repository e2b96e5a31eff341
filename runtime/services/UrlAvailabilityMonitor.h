#pragma once

#include "runtime/net/HttpClient.h"
#include "runtime/services/DeferredCalls.h"

#include <functional>
#include <string>

namespace rt {

// Checks whether one address answers: a GET through the client, available when the final status is 2xx.
// start() begins a check (unless one is under way) and leaves the monitor running; the status handler runs
// after each check while it runs. A stopped or destroyed monitor never reports, even when its check was
// already in flight. The client must outlive the monitor. Main thread only.
class UrlAvailabilityMonitor {
  public:
    using StatusHandler = std::function<void(bool available)>;

    UrlAvailabilityMonitor(std::string url, HttpClient& client);
    UrlAvailabilityMonitor(const UrlAvailabilityMonitor&) = delete;
    UrlAvailabilityMonitor& operator=(const UrlAvailabilityMonitor&) = delete;

    void setStatusHandler(StatusHandler handler) { _handler = std::move(handler); }

    void start();
    void stop();

    const std::string& url() const { return _url; }
    bool running() const { return _running; }
    // The outcome of the last check; false until one completed.
    bool available() const { return _available; }

  private:
    void finishCheck(bool available);

    std::string _url;
    HttpClient& _client;
    StatusHandler _handler;
    bool _running = false;
    bool _available = false;
    bool _checking = false;
    DeferredCalls _calls;
};

}  // namespace rt
