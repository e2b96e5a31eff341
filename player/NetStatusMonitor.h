#pragma once

#include <memory>
#include <string>

#include "runtime/display/EventDispatcher.h"
#include "runtime/net/HttpClient.h"
#include "runtime/services/NetworkChangeNotifier.h"
#include "runtime/services/UrlAvailabilityMonitor.h"

namespace bm {

// Tells whether the internet can be reached: probes one address at start() and at every network-change
// notice of the device, and dispatches one NetStatusEvent "networkStatusChanged" per completed probe.
// A new probe replaces the one under way, whose answer is then never reported: every event carries the
// answer of the probe that produced it. It never polls. Main thread only.
class NetStatusMonitor : public rt::EventDispatcher {
  public:
    static constexpr const char* probePath = "/mping/";

    // The configured probe host with the probe path; empty while no host is configured.
    static std::string defaultUrl();
    // The configured host (a base address, with or without a closing "/") with the probe path.
    static std::string probeUrlFor(std::string base);
    // Short time-outs: a probe that hangs must not leave the answer open for long.
    static rt::HttpClientOptions defaultHttpOptions();

    // With an empty address nothing is ever probed and no event is dispatched (logged once).
    NetStatusMonitor(std::unique_ptr<rt::NetworkChangeNotifier> networkChanges,
                     std::string url = defaultUrl(), rt::HttpClientOptions http = defaultHttpOptions());
    ~NetStatusMonitor() override;

    const std::string& url() const { return _url; }
    // A probe is under way.
    bool probing() const { return _probe && _probe->running(); }

    // Begins a new probe, stopping the one under way.
    void start();
    // Stops the probe under way; its answer is never reported.
    void stop();

  private:
    void onProbeStatus(const rt::UrlAvailabilityMonitor* probe, bool available);

    std::string _url;
    std::unique_ptr<rt::NetworkChangeNotifier> _networkChanges;
    rt::HttpClient _client;
    std::unique_ptr<rt::UrlAvailabilityMonitor> _probe;
};

}  // namespace bm
