/*
 * Rereads the interface list at most once per interval and reports a change when it differs from
 * the previous reading.
 */
#include "runtime/services/InterfacePollingSource.h"

namespace rt {

// _reader and _now are declared before _lastRead and _last, whose initialisers call them.
InterfacePollingSource::InterfacePollingSource(Reader reader, std::chrono::milliseconds interval, Clock now)
    : _reader(std::move(reader)),
      _interval(interval),
      _now(std::move(now)),
      _lastRead(_now()),
      _last(_reader()) {}

NetworkChangeSource::Poll InterfacePollingSource::poll() {
    auto now = _now();
    if (now - _lastRead < _interval) return Poll::Quiet;
    _lastRead = now;
    InterfaceSnapshot snapshot = _reader();
    if (snapshot == _last) return Poll::Quiet;
    _last = std::move(snapshot);
    return Poll::Changed;
}

}  // namespace rt
