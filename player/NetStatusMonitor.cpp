/*
 * Turns network-change notices into single reachability answers. Construction only hooks up the
 * notifier, so the first probe waits for start() or a notice. The probe's answer passes through
 * onProbeStatus, which dispatches the event and then stops that probe, ending it with its first
 * answer.
 */
#include "player/NetStatusMonitor.h"

#include "Settings.h"
#include "player/NetStatusEvent.h"
#include "runtime/core/Log.h"

namespace bm {

std::string NetStatusMonitor::defaultUrl() {
    return probeUrlFor(settings::reachabilityUrl);
}

std::string NetStatusMonitor::probeUrlFor(std::string base) {
    // probePath brings its own leading slash: "host//" becomes "host/mping/", while a base of
    // slashes alone ends up empty and turns probing off.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    if (base.empty()) return {};
    return base + probePath;
}

rt::HttpClientOptions NetStatusMonitor::defaultHttpOptions() {
    rt::HttpClientOptions options;
    options.connectTimeout = std::chrono::seconds(5);
    options.totalTimeout = std::chrono::seconds(10);
    options.maxBodyBytes = 64 * 1024;
    return options;
}

NetStatusMonitor::NetStatusMonitor(std::unique_ptr<rt::NetworkChangeNotifier> networkChanges, std::string url,
                                   rt::HttpClientOptions http)
    : _url(std::move(url)), _networkChanges(std::move(networkChanges)), _client(std::move(http)) {
    if (_url.empty())
        rt::log().info("reachability: no probe address is configured; the network is never probed");
    if (_networkChanges) _networkChanges->setHandler([this] { start(); });
}

NetStatusMonitor::~NetStatusMonitor() {
    // The handler captures this, so it is cleared first; a notice can then no longer start a probe
    // during teardown.
    if (_networkChanges) _networkChanges->setHandler({});
    stop();
}

void NetStatusMonitor::start() {
    if (_url.empty()) return;
    stop();
    _probe = std::make_unique<rt::UrlAvailabilityMonitor>(_url, _client);
    _probe->setStatusHandler(
        [this, probe = _probe.get()](bool available) { onProbeStatus(probe, available); });
    _probe->start();
}

void NetStatusMonitor::stop() {
    if (!_probe) return;
    _probe->stop();
    _probe.reset();
}

void NetStatusMonitor::onProbeStatus(const rt::UrlAvailabilityMonitor* probe, bool available) {
    // A stopped probe never reports; this only guards against one that a listener replaced meanwhile.
    if (probe != _probe.get()) return;
    // A listener may call start() or stop(), which destroys this probe, so afterwards the pointer
    // is only compared, never dereferenced.
    NetStatusEvent event(NetStatusEvent::NETWORK_STATUS_CHANGED, available);
    dispatchEvent(event);
    // The listener may have started a newer probe; that one goes on.
    if (_probe.get() == probe) stop();
}

}  // namespace bm
