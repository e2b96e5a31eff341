#include "runtime/services/UrlAvailabilityMonitor.h"

namespace rt {

UrlAvailabilityMonitor::UrlAvailabilityMonitor(std::string url, HttpClient& client)
    : _url(std::move(url)), _client(client) {}

void UrlAvailabilityMonitor::start() {
    _running = true;
    if (_checking) return;
    _checking = true;
    _client.get(_url, _calls.guard<const HttpResponse&>([this](const HttpResponse&) { finishCheck(true); }),
                _calls.guard<const HttpFailure&>([this](const HttpFailure&) { finishCheck(false); }));
}

void UrlAvailabilityMonitor::stop() {
    _running = false;
    _checking = false;
    // The check in flight must not report, nor block the next start().
    _calls.dropAll();
}

void UrlAvailabilityMonitor::finishCheck(bool available) {
    _checking = false;
    _available = available;
    // A copy, called last: the handler may stop, restart or destroy this monitor.
    StatusHandler handler = _handler;
    if (handler) handler(available);
}

}  // namespace rt
