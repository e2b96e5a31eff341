/*
 * Polls a change source from the completion queue and calls the handler when it reports something.
 * A source that breaks is replaced once by the fallback's; when that breaks too, or there is no
 * fallback, no source is left and polling does nothing.
 */
#include "runtime/services/NetworkChangeNotifier.h"

#include "runtime/core/Log.h"
#include "runtime/services/InterfacePollingSource.h"
#include "runtime/services/NetlinkChangeSource.h"

namespace rt {

namespace {

std::unique_ptr<NetworkChangeSource> interfacePolling() {
    return std::make_unique<InterfacePollingSource>();
}

std::unique_ptr<NetworkChangeSource> deviceSource() {
    if (auto netlink = NetlinkChangeSource::open()) return netlink;
    log().info("Network changes: checking the interface list every few seconds instead");
    return interfacePolling();
}

}  // namespace

NetworkChangeNotifier::NetworkChangeNotifier(CompletionQueue& queue)
    : NetworkChangeNotifier(deviceSource(), &interfacePolling, queue) {}

NetworkChangeNotifier::NetworkChangeNotifier(std::unique_ptr<NetworkChangeSource> source,
                                             SourceFactory fallback, CompletionQueue& queue)
    : _source(std::move(source)), _fallback(std::move(fallback)), _queue(queue) {
    // The poller holds a bare this, so the destructor has to remove it, and the queue must outlive
    // the notifier.
    _pollerId = _queue.addPoller([this] { poll(); });
}

NetworkChangeNotifier::~NetworkChangeNotifier() {
    _queue.removePoller(_pollerId);
}

void NetworkChangeNotifier::poll() {
    if (!_source) return;
    switch (_source->poll()) {
        case NetworkChangeSource::Poll::Quiet:
            return;
        case NetworkChangeSource::Poll::Broken:
            // Logged before the replacement, while _source still names the one that broke.
            log().warn("Network changes: {} broke; switching to its fallback", _source->name());
            _source = _fallback ? _fallback() : nullptr;
            // Cleared so that a second break ends with no source instead of another replacement.
            _fallback = nullptr;
            // Changes may have been missed meanwhile: let the listener check again.
            break;
        case NetworkChangeSource::Poll::Changed:
            break;
    }
    // A copy, called last: the handler may destroy this notifier.
    Handler handler = _handler;
    if (handler) handler();
}

}  // namespace rt
